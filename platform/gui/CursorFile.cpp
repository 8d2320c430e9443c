/*
 * Turns a Windows cursor file into a QCursor: the header gives the hot spot, Qt's "cur" image
 * reader decodes the picture, and the hot spot is then clamped to the picture's bounds.
 */
#include "CursorFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

std::optional<QCursor> LoadCursorFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 1 << 20 bytes (1 MiB) are read; a longer file is decoded from this prefix only.
    const QByteArray bytes = file.read(1 << 20);
    // Header: reserved 0, type 2 (cursor), count; then the first entry,
    // whose planes and bit-count fields hold the hot spot.
    if (bytes.size() < 22 || qFromLittleEndian<quint16>(bytes.constData() + 2) != 2)
        return std::nullopt;
    const int hotX = qFromLittleEndian<quint16>(bytes.constData() + 10);
    const int hotY = qFromLittleEndian<quint16>(bytes.constData() + 12);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "cur");
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // A hot spot past the picture is pulled to its last pixel: hotX 40 on a 32-wide image gives
    // 31.
    return QCursor(QPixmap::fromImage(image), std::min(hotX, image.width() - 1), std::min(hotY, image.height() - 1));
}
