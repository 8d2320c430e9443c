/*
 * Lists one folder with opendir and readdir and sorts what it finds. Each entry is classified by
 * its directory type, or by fstatat relative to the open folder where that type is unknown or a
 * link. Entries that are neither folders nor files are dropped. So are names whose decoded text
 * does not encode back to the same bytes. WithSlash and HasExtension are text helpers for building
 * paths and matching file types.
 */
#include "FolderEntries.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

enum class Kind { Folder, File, Other };

Kind KindOf(int folderFd, const char* name, unsigned char type)
{
    struct stat info {};
    switch (type) {
    case DT_DIR:
        return Kind::Folder;
    case DT_REG:
        return Kind::File;
    case DT_LNK:
        // Followed only to see whether it names a file.
        return fstatat(folderFd, name, &info, 0) == 0 && S_ISREG(info.st_mode) ? Kind::File : Kind::Other;
    // Some file systems leave d_type unfilled; a non-following fstatat decides, and a link found
    // this way goes back through the DT_LNK case.
    case DT_UNKNOWN:
        if (fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return Kind::Other;
        if (S_ISDIR(info.st_mode))
            return Kind::Folder;
        if (S_ISREG(info.st_mode))
            return Kind::File;
        if (S_ISLNK(info.st_mode))
            return KindOf(folderFd, name, DT_LNK);
        return Kind::Other;
    default:
        return Kind::Other;
    }
}

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

} // namespace

std::optional<std::vector<TFolderEntry>> ListFolder(const QString& folder)
{
    if (folder.isEmpty())
        return std::nullopt;
    const QByteArray path = QFile::encodeName(folder);
    const std::unique_ptr<DIR, FolderCloser> handle(opendir(path.constData()));
    if (!handle)
        return std::nullopt;
    const int fd = dirfd(handle.get());
    std::vector<TFolderEntry> entries;
    while (const dirent* entry = readdir(handle.get())) {
        const char* raw = entry->d_name;
        // Skips exactly "." and ".."; other names starting with a dot are kept.
        if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
            continue;
        const Kind kind = KindOf(fd, raw, entry->d_type);
        if (kind == Kind::Other)
            continue;
        const QByteArray bytes(raw);
        QString name = QFile::decodeName(bytes);
        // A name that does not survive decoding could never be opened again.
        if (QFile::encodeName(name) != bytes)
            continue;
        entries.push_back({std::move(name), kind == Kind::Folder});
    }
    std::sort(entries.begin(), entries.end(), [](const TFolderEntry& a, const TFolderEntry& b) {
        // Case-insensitive order first; names equal but for case fall back to exact code-unit
        // order, so "A" sorts before "a".
        const int c = a.Name.compare(b.Name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.Name < b.Name;
    });
    return entries;
}

QString WithSlash(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

bool HasExtension(QStringView name, QStringView extension)
{
    // The compared part starts at the dot, so extension must include it; a name with no dot never
    // matches.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && name.mid(dot).compare(extension, Qt::CaseInsensitive) == 0;
}
