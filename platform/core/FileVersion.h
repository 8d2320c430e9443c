#pragma once
// Which version of a file a path names: device, inode, size and modification
// time to the nanosecond. A file replaced whole (a new inode) or written
// again (a new time, mostly a new size) gives another version, so a reader
// that kept what it parsed can tell whether it must read the file again.

#include <QString>
#include <sys/types.h>
#include <optional>

struct FileVersion {
    bool Exists = false; // false: no file at the path; the rest is zero
    dev_t Device = 0;
    ino_t Inode = 0;
    qint64 Size = 0;
    qint64 ModifiedSeconds = 0;
    long ModifiedNanoseconds = 0;

    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// The version at path now; a missing file is a version of its own (Exists
// false). Nothing when the path cannot be looked at (no permission, say).
std::optional<FileVersion> FileVersionAt(const QString& path);
// The version of an open file.
std::optional<FileVersion> FileVersionOf(int fd);
