/*
 * Reads a file's identity and modification time from stat or fstat into a FileVersion. A path that
 * names nothing gives a version with Exists false, while any other failure to look gives nothing.
 */
#include "FileVersion.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace {

FileVersion VersionOf(const struct stat& status)
{
    FileVersion version;
    version.Exists = true;
    version.Device = status.st_dev;
    version.Inode = status.st_ino;
    version.Size = status.st_size;
    version.ModifiedSeconds = status.st_mtim.tv_sec;
    version.ModifiedNanoseconds = status.st_mtim.tv_nsec;
    return version;
}

} // namespace

std::optional<FileVersion> FileVersionAt(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return VersionOf(status);
    // ENOTDIR means a part of the path is not a folder, so nothing can exist at the path.
    if (errno == ENOENT || errno == ENOTDIR)
        return FileVersion{};
    return std::nullopt;
}

std::optional<FileVersion> FileVersionOf(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return VersionOf(status);
}
