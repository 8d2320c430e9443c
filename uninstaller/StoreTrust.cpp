/*
 * FirstPathOthersCanChange checks the folders from the root down, first along the absolute path as
 * written, then along the path with links resolved, and only then the file itself. It returns the
 * first path that OthersCanChangeFolder or the file check reports as changeable.
 */
#include "StoreTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

bool TrustedOwner(const struct stat& info, uid_t trustedUser)
{
    return info.st_uid == 0 || info.st_uid == trustedUser;
}

// The folders from the root down to the one holding path.
QStringList FoldersAbove(const QString& path)
{
    QStringList folders;
    QString folder = QFileInfo(path).absolutePath();
    for (;;) {
        // Prepending gives root-first order. The loop stops when a folder's absolutePath is the
        // folder itself, as for "/".
        folders.prepend(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    return folders;
}

bool OthersCanChangeFolder(const QString& folder, uid_t trustedUser)
{
    struct stat info {};
    if (stat(QFile::encodeName(folder).constData(), &info) != 0)
        return true; // cannot tell: do not trust
    const bool othersWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    // A group- or world-writable folder with the sticky bit, such as /tmp, still passes only when
    // root or trustedUser owns it.
    return !TrustedOwner(info, trustedUser) || (othersWrite && (info.st_mode & S_ISVTX) == 0);
}

} // namespace

QString FirstPathOthersCanChange(const QString& filePath, uid_t trustedUser)
{
    struct stat info {};
    if (stat(QFile::encodeName(filePath).constData(), &info) != 0)
        return {};
    const QString asWritten = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
    const QString resolved = QFileInfo(filePath).canonicalFilePath();
    for (const QString& path : {asWritten, resolved}) {
        for (const QString& folder : FoldersAbove(path)) {
            if (OthersCanChangeFolder(folder, trustedUser))
                return folder;
        }
    }
    if (!TrustedOwner(info, trustedUser) || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return resolved;
    return {};
}
