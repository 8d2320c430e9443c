#pragma once
// Small file builders for tests.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(path));
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A picture of the given size in one colour, saved in the format its
// extension names (bmp, jpg).
inline void WritePicture(const QString& path, int width, int height, QColor color = Qt::white)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    if (!image.save(path))
        qFatal("cannot save test picture %s", qPrintable(path));
}

// A seed file of a fuzzing corpus: fuzz/corpus/<target>/<name>.
inline QString CorpusFile(const QString& target, const QString& name)
{
    return QStringLiteral(ZARN_CORPUS_DIR "/") + target + u'/' + name;
}
