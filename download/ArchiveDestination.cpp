/*
 * Creates folders and files beneath one destination folder while recording what it made, so the
 * work can be undone or listed. Each folder is opened relative to a held descriptor of its parent,
 * and becomes a node holding its parent's index, its name, whether it was made here, and its
 * device and inode; node 0 is the destination itself. EnterFolders walks or creates a path of
 * folders and returns an open handle with its node, which CreateFile uses to make a new file and
 * record its identity. RollBack removes only recorded files and made folders whose device and
 * inode still match, and Created lists the topmost made folders and every made file as relative
 * paths.
 */
#include "ArchiveDestination.h"

#include "ShownText.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// O_DIRECTORY makes the open fail on anything but a folder, and O_NOFOLLOW refuses a symbolic link
// as the last component.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

TArchiveDestination::TArchiveDestination(const QString& folder) : FFolder(folder)
{
    // The trailing slash lets messages append a relative path directly.
    if (!FFolder.endsWith(u'/'))
        FFolder += u'/';
    FRoot = TFileDescriptor(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!FRoot.Valid() || ::fstat(FRoot.Get(), &st) != 0)
        throw EArchiveRefused(QStringLiteral("Cannot open the folder %1: %2").arg(ShownText(folder), SystemError(errno)));
    // The root is node 0, with parent -1 and Made false, so RollBack never removes it.
    FNodes.push_back(TNode{-1, QByteArray(), false, st.st_dev, st.st_ino});
}

// The message names the first count parts, e.g. parts {a, b, c} with count 2 give the destination
// followed by "a/b".
EArchiveRefused TArchiveDestination::FolderRefusal(const QStringList& parts, qsizetype count, int error) const
{
    return EArchiveRefused(
        QStringLiteral("Cannot create the folder %1: %2").arg(ShownText(FFolder + parts.mid(0, count).join(u'/')), SystemError(error)));
}

TArchiveDestination::TFolder TArchiveDestination::EnterFolders(const QStringList& parts, qsizetype count)
{
    // The walk starts from a duplicate so FRoot stays open; each step replaces the handle with the
    // next level's.
    TFolder folder{TFileDescriptor(::dup(FRoot.Get())), 0};
    if (!folder.Handle.Valid())
        throw EArchiveRefused(QStringLiteral("Cannot open the folder %1: %2").arg(ShownText(FFolder), SystemError(errno)));
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray name = QFile::encodeName(parts[i]);
        // A (parent node, name) pair already recorded is reopened and keeps its node number, so
        // repeated paths add no nodes.
        const auto known = FChildren.constFind({folder.Node, name});
        if (known != FChildren.cend()) {
            TFileDescriptor next(::openat(folder.Handle.Get(), name.constData(), kFolderFlags));
            if (!next.Valid())
                throw FolderRefusal(parts, i + 1, errno);
            folder = TFolder{std::move(next), *known};
            continue;
        }
        // EEXIST is accepted: an existing folder is entered and recorded with Made false, so
        // RollBack leaves it in place.
        const bool made = ::mkdirat(folder.Handle.Get(), name.constData(), 0777) == 0;
        if (!made && errno != EEXIST)
            throw FolderRefusal(parts, i + 1, errno);
        // Never through a symbolic link: the folder must be a real one.
        TFileDescriptor next(::openat(folder.Handle.Get(), name.constData(), kFolderFlags));
        struct stat st;
        if (!next.Valid() || ::fstat(next.Get(), &st) != 0) {
            const int error = errno;
            // Only a folder made by this call is removed, so a failed open leaves no empty folder
            // behind.
            if (made)
                ::unlinkat(folder.Handle.Get(), name.constData(), AT_REMOVEDIR);
            throw FolderRefusal(parts, i + 1, error);
        }
        const qsizetype node = static_cast<qsizetype>(FNodes.size());
        FNodes.push_back(TNode{folder.Node, name, made, st.st_dev, st.st_ino});
        FChildren.insert({folder.Node, name}, node);
        folder = TFolder{std::move(next), node};
    }
    return folder;
}

TFileDescriptor TArchiveDestination::CreateFile(const TFolder& folder, const QString& name, const QString& path)
{
    const QByteArray bytes = QFile::encodeName(name);
    TFileDescriptor file(::openat(folder.Handle.Get(), bytes.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.Valid()) {
        // O_EXCL means an existing file is never overwritten or recorded; the caller gets an
        // invalid descriptor instead.
        if (errno == EEXIST)
            return file;
        throw EArchiveRefused(QStringLiteral("Cannot create the file %1: %2").arg(ShownText(FFolder + path), SystemError(errno)));
    }
    struct stat st;
    // Without its device and inode the file could not be taken back later, so it is removed at
    // once.
    if (::fstat(file.Get(), &st) != 0) {
        const int error = errno;
        ::unlinkat(folder.Handle.Get(), bytes.constData(), 0);
        throw EArchiveRefused(QStringLiteral("Cannot create the file %1: %2").arg(ShownText(FFolder + path), SystemError(error)));
    }
    FFiles.push_back(TMadeFile{folder.Node, bytes, st.st_dev, st.st_ino});
    return file;
}

bool TArchiveDestination::IsNode(const TFileDescriptor& handle, qsizetype node) const
{
    struct stat st;
    // False for an invalid handle; otherwise the device and inode must equal those recorded for
    // the node.
    return handle.Valid() && ::fstat(handle.Get(), &st) == 0 && st.st_dev == FNodes[node].Device && st.st_ino == FNodes[node].Inode;
}

TFileDescriptor TArchiveDestination::Reopen(qsizetype node) const
{
    std::vector<qsizetype> chain;
    // Parents are followed up to node 0, and the chain is then opened from the root downwards; for
    // node 0 the chain is empty and the result is a duplicate of the root.
    for (qsizetype at = node; at > 0; at = FNodes[at].Parent)
        chain.push_back(at);
    TFileDescriptor handle(::dup(FRoot.Get()));
    for (auto it = chain.rbegin(); it != chain.rend() && handle.Valid(); ++it) {
        TFileDescriptor next(::openat(handle.Get(), FNodes[*it].Name.constData(), kFolderFlags));
        handle = IsNode(next, *it) ? std::move(next) : TFileDescriptor();
    }
    return handle;
}

void TArchiveDestination::RollBack()
{
    const std::size_t count = FNodes.size();
    // Only folders that were made or hold something made are entered.
    std::vector<std::vector<qsizetype>> children(count);
    std::vector<std::vector<std::size_t>> files(count);
    std::vector<bool> wanted(count, false);
    for (std::size_t i = 0; i < FFiles.size(); ++i) {
        files[static_cast<std::size_t>(FFiles[i].Folder)].push_back(i);
        wanted[static_cast<std::size_t>(FFiles[i].Folder)] = true;
    }
    // A child is always recorded after its parent, so walking indices downwards carries the wanted
    // mark up a whole chain in one pass.
    for (std::size_t i = count; i-- > 1;) {
        if (FNodes[i].Made)
            wanted[i] = true;
        if (wanted[i]) {
            const auto parent = static_cast<std::size_t>(FNodes[i].Parent);
            wanted[parent] = true;
            children[parent].push_back(static_cast<qsizetype>(i));
        }
    }

    // Depth first without recursion, holding one folder open at a time:
    // down by name, up by "..", each step checked against what was made.
    std::vector<std::size_t> visited(count, 0);
    qsizetype node = 0;
    TFileDescriptor current(::dup(FRoot.Get()));
    while (current.Valid()) {
        const auto at = static_cast<std::size_t>(node);
        // The next unvisited child is entered only if it is still the recorded folder; otherwise
        // it and everything below it are skipped.
        if (visited[at] < children[at].size()) {
            const qsizetype child = children[at][visited[at]++];
            TFileDescriptor down(::openat(current.Get(), FNodes[static_cast<std::size_t>(child)].Name.constData(), kFolderFlags));
            // Gone or replaced: not ours to take back.
            if (IsNode(down, child)) {
                current = std::move(down);
                node = child;
            }
            continue;
        }
        // Once every child is done, recorded files here are unlinked only if their identity still
        // matches, checked without following links.
        for (const std::size_t i : files[at]) {
            const TMadeFile& file = FFiles[i];
            struct stat st;
            if (::fstatat(current.Get(), file.Name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == file.Device &&
                st.st_ino == file.Inode)
                ::unlinkat(current.Get(), file.Name.constData(), 0);
        }
        if (node == 0)
            break;
        const qsizetype parent = FNodes[at].Parent;
        // ".." is checked against the recorded parent; if the folder was moved, the parent is
        // reopened from the root instead.
        TFileDescriptor up(parent == 0 ? ::dup(FRoot.Get()) : ::openat(current.Get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!IsNode(up, parent))
            up = Reopen(parent); // moved meanwhile
        // AT_REMOVEDIR fails on a folder that is not empty, so a made folder still holding other
        // content stays. An invalid handle ends the loop.
        if (up.Valid() && FNodes[at].Made)
            ::unlinkat(up.Get(), FNodes[at].Name.constData(), AT_REMOVEDIR);
        current = std::move(up);
        node = parent;
    }
    // Node 0 is kept so the object can be used again.
    FNodes.resize(1);
    FChildren.clear();
    FFiles.clear();
}

QString TArchiveDestination::PathOf(qsizetype node) const
{
    QStringList parts;
    for (qsizetype at = node; at > 0; at = FNodes[static_cast<std::size_t>(at)].Parent)
        parts.prepend(QFile::decodeName(FNodes[static_cast<std::size_t>(at)].Name));
    // Node 0 gives an empty string.
    return parts.join(u'/');
}

QStringList TArchiveDestination::Created() const
{
    QStringList created;
    // A made folder is listed only when its parent was not made: after making a/b in an existing
    // destination, only "a" is listed; a file x in b gives "a/b/x".
    for (std::size_t i = 1; i < FNodes.size(); ++i)
        if (FNodes[i].Made && !FNodes[static_cast<std::size_t>(FNodes[i].Parent)].Made)
            created << PathOf(static_cast<qsizetype>(i));
    for (const TMadeFile& file : FFiles) {
        const QString folder = PathOf(file.Folder);
        created << (folder.isEmpty() ? QString() : folder + u'/') + QFile::decodeName(file.Name);
    }
    return created;
}
