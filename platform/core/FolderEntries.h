#pragma once
// The entries of one folder as the map scans need them: sub-folders and
// files, sorted by name ignoring letter case (names equal but for case in
// code-point order), hidden ones included, "." and ".." left out.
// A symbolic link counts as the file it points to; a link to a folder, a
// dangling link and special files (sockets, pipes, devices) are left out,
// so a scan never leaves the tree it was given or runs in circles.

#include <QString>
#include <optional>
#include <vector>

struct TFolderEntry {
    QString Name;
    bool IsFolder = false;
};

// Nothing when the folder cannot be read.
std::optional<std::vector<TFolderEntry>> ListFolder(const QString& folder);

// folder with a trailing '/'; the empty text stays empty.
QString WithSlash(const QString& folder);

// True when name's part from its last dot is extension (".hsf"), in any
// letter case.
bool HasExtension(QStringView name, QStringView extension);
