#pragma once
// The folder an archive is unpacked into, and what the unpacking made in
// it. Every folder is entered relative to the handle of the one above it,
// never by a whole path and never through a symbolic link, so neither a
// link nor the length of a path can take a write elsewhere. What was made
// is kept as a tree of single names (memory follows the names, not the
// lengths of the paths) and taken back the same way, relative to folder
// handles, however deep it lies.

#include "core/FileDescriptor.h"
#include "core/Exceptions.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <vector>

// Ends an unpacking with a message for the user.
class EArchiveRefused : public Exception {
public:
    using Exception::Exception;
};

class TArchiveDestination {
public:
    // folder: an existing folder (with or without a trailing "/"). Throws
    // EArchiveRefused when it cannot be opened.
    explicit TArchiveDestination(const QString& folder);
    TArchiveDestination(const TArchiveDestination&) = delete;
    TArchiveDestination& operator=(const TArchiveDestination&) = delete;

    // The destination's name as messages show it, ending with "/".
    const QString& Folder() const { return FFolder; }

    // A folder below the destination, opened.
    struct TFolder {
        TFileDescriptor Handle;
        qsizetype Node = 0;
    };
    // Enters the folder made of the first count parts (single names),
    // making those that are missing. Throws EArchiveRefused when a part
    // cannot be made or is no folder (a symbolic link, say).
    TFolder EnterFolders(const QStringList& parts, qsizetype count);
    // Creates name in folder exclusively: an invalid descriptor when
    // something of that name is there already. path: the file's path below
    // the destination, for messages. Throws EArchiveRefused otherwise.
    TFileDescriptor CreateFile(const TFolder& folder, const QString& name, const QString& path);

    // Takes back what was made, files first, folders deepest first. A file
    // or folder is removed only while it is still the one made (same
    // device and inode); a folder that holds something else stays.
    void RollBack();

    // The files made, after the folders made in a folder that was there
    // before (everything else made lies below those); relative, "/"
    // between parts.
    QStringList Created() const;

private:
    struct TNode {
        qsizetype Parent = -1;
        QByteArray Name;
        bool Made = false;
        dev_t Device = 0;
        ino_t Inode = 0;
    };
    struct TMadeFile {
        qsizetype Folder = 0;
        QByteArray Name;
        dev_t Device = 0;
        ino_t Inode = 0;
    };

    QString PathOf(qsizetype node) const;
    bool IsNode(const TFileDescriptor& handle, qsizetype node) const;
    // The node's folder opened from the destination down, each step checked.
    TFileDescriptor Reopen(qsizetype node) const;
    EArchiveRefused FolderRefusal(const QStringList& parts, qsizetype count, int error) const;

    QString FFolder;
    TFileDescriptor FRoot;
    // Folders entered, each after the one that holds it; [0] is the
    // destination.
    std::vector<TNode> FNodes;
    QHash<QPair<qsizetype, QByteArray>, qsizetype> FChildren;
    std::vector<TMadeFile> FFiles;
};
