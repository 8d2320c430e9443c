#pragma once
// A program folder holding the three tree icons, builders of folder trees
// on disk, and a dump of a whole tree (texts, images, check states, data)
// for comparing against expected tables.

#include "QtPrinters.h"
#include "TestFiles.h"
#include "core/ProgramFolder.h"
#include "gui/CheckTreeView.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <vector>

// Pixels of the test icons: the folder icon has a red frame (its
// transparent colour), the file icons a black one.
inline const QColor kFolderFace(255, 200, 0);
inline const QColor kHsfFace(0, 0, 200);
inline const QColor kJpgFace(0, 160, 0);

inline void WriteIcon(const QString& path, const QColor& face, const QColor& frame, int size = 16)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(frame);
    for (int y = 2; y < size - 2; ++y)
        for (int x = 2; x < size - 2; ++x)
            image.setPixelColor(x, y, face);
    if (!image.save(path, "BMP"))
        qFatal("cannot write icon %s", qPrintable(path));
}

enum Icons : unsigned { kMapIcon = 1, kHsfIcon = 2, kJpgIcon = 4, kAllIcons = 7 };

// The program folder of a test: "Components/" with the icons asked for.
class IconFolder {
public:
    explicit IconFolder(unsigned icons = kAllIcons) : FScope(FDir.path())
    {
        QDir().mkpath(FDir.filePath("Components"));
        if (icons & kMapIcon)
            WriteIcon(FDir.filePath("Components/map.bmp"), kFolderFace, Qt::red);
        if (icons & kHsfIcon)
            WriteIcon(FDir.filePath("Components/hsf2.bmp"), kHsfFace, Qt::black);
        if (icons & kJpgIcon)
            WriteIcon(FDir.filePath("Components/jpg.bmp"), kJpgFace, Qt::black);
    }
    QString FilePath(const QString& name) const { return FDir.filePath(name); }

private:
    QTemporaryDir FDir;
    ScopedProgramFolder FScope;
};

// A folder tree below a temporary folder: entries ending with "/" are
// folders, the others files holding one line.
class MapFolder {
public:
    MapFolder() = default;
    explicit MapFolder(const std::vector<const char*>& entries) { Add(entries); }

    void Add(const std::vector<const char*>& entries)
    {
        for (const char* entry : entries) {
            const QString path = FDir.filePath(QString::fromUtf8(entry));
            if (path.endsWith(u'/')) {
                QDir().mkpath(path);
            } else {
                QDir().mkpath(QFileInfo(path).path());
                WriteBytes(path, "x\r\n");
            }
        }
    }
    // Ends with "/".
    QString Root() const { return FDir.path() + u'/'; }
    QString Path(const QString& relative) const { return Root() + relative; }

private:
    QTemporaryDir FDir;
};

inline QString StateCode(TCheckState state)
{
    switch (state) {
    case TCheckState::csUnchecked:
        return QStringLiteral("u");
    case TCheckState::csChecked:
        return QStringLiteral("c");
    case TCheckState::csGrayed:
        return QStringLiteral("g");
    case TCheckState::csNone:
        return QStringLiteral("-");
    }
    return QStringLiteral("?");
}

// One row per node in Qt's own pre-order: two blanks per level, the text,
// image/selected image, check state, then the path with root shown as "~/".
inline QStringList Dump(TCheckTreeView& tree, const QString& root)
{
    QStringList rows;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        const TTreeNode* node = TTreeNode::Of(*it);
        int depth = 0;
        for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            ++depth;
        QString path = node->Path();
        if (path.startsWith(root))
            path = QStringLiteral("~/") + path.mid(root.size());
        QString row = QString(depth * 2, u' ') + node->Text() + QStringLiteral(" %1/%2 ")
                                                                       .arg(node->ImageIndex())
                                                                       .arg(node->SelectedIndex()) +
                      StateCode(node->CheckState());
        if (!path.isEmpty())
            row += u' ' + path;
        rows << row;
    }
    return rows;
}

// The root shown as "~/" in each path.
inline QStringList Relative(const QStringList& paths, const QString& root)
{
    QStringList result;
    for (const QString& path : paths)
        result << (path.startsWith(root) ? QStringLiteral("~/") + path.mid(root.size()) : path);
    return result;
}
