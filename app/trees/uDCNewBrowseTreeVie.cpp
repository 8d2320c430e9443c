/*
 * Fills the tree from disk below a "Maps" root and records the found paths in FFiles and FFolders.
 * ScanDirectory builds the nodes depth first through ScanInto under a detached holder node, moves
 * them into the view in one step, then reports each file to OnAddedNode. Deleted empty folders are
 * only queued in FDeletedFolders. They leave FFolders when ForgetDeletedFolders runs, either on
 * reading Folders or before a scan.
 */
#include "trees/uDCNewBrowseTreeVie.h"

#include "core/FolderEntries.h"

#include <QHash>
#include <QSet>
#include <memory>

namespace {

// Everything up to and including the last "/": "Maps/a/x.hsf" gives "Maps/a/", and a path without
// "/" gives an empty string (lastIndexOf -1 plus 1 is 0).
QString FolderPart(const QString& path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

} // namespace

TDCNewBrowseTreeView::TDCNewBrowseTreeView(QWidget* owner) : TDCSimpleBrowseTreeView(owner) {}

const QStringList& TDCNewBrowseTreeView::Folders() const
{
    ForgetDeletedFolders();
    return FFolders;
}

void TDCNewBrowseTreeView::ForgetDeletedFolders() const
{
    if (FDeletedFolders.isEmpty())
        return;
    // Counts repeats, so two queued "a/" remove two entries. With FFolders ["a/", "b/", "a/"] and
    // one queued "a/", only the first "a/" goes.
    QHash<QString, int> pending;
    for (const QString& path : std::as_const(FDeletedFolders))
        ++pending[path];
    FDeletedFolders.clear();
    QStringList kept;
    kept.reserve(FFolders.size());
    for (QString& path : FFolders) {
        const auto it = pending.find(path);
        if (it != pending.end() && *it > 0)
            --*it;
        else
            kept.push_back(std::move(path));
    }
    FFolders = std::move(kept);
}

void TDCNewBrowseTreeView::SetAcceptedFiles(const TAcceptedFiles& list)
{
    FAcceptedFiles = list;
    LoadFileImages();
}

void TDCNewBrowseTreeView::LoadFileImages()
{
    // The base class puts two folder images in, so three or more means the type icons are in
    // already, and a repeated call adds nothing.
    if (ImageList().Count() >= 3)
        return;
    for (const TAcceptedFile& type : FAcceptedFiles)
        ImageList().AddMasked(type.Bitmap, TColorToQColor(MaskColor()));
}

void TDCNewBrowseTreeView::SetDirectory(const QString& dir)
{
    SetRootNode(AddFolder(QStringLiteral("Maps"), nullptr));
    FDirectory = WithSlash(dir);
    if (FAcceptedFiles.empty())
        return;
    LoadFileImages();
    if (ImageList().Count() >= 2)
        ScanDirectory(FDirectory, RootNode());
}

int TDCNewBrowseTreeView::AcceptedIndex(const QString& name) const
{
    for (size_t i = 0; i < FAcceptedFiles.size(); ++i)
        if (HasExtension(name, FAcceptedFiles[i].Extension))
            return static_cast<int>(i);
    return -1;
}

void TDCNewBrowseTreeView::ScanDirectory(const QString& dir, TTreeNode* parent)
{
    // The nodes are built outside the tree and go in at once: one insertion
    // for the view instead of one per node.
    ForgetDeletedFolders(); // before the new paths go after the old
    // The holder owns the new nodes only until takeChildren hands them over, and it is destroyed
    // empty at the end.
    const auto holder = std::make_unique<TTreeNode>();
    TTreeNode* lastFolder = nullptr;
    std::vector<AddedFile> added;
    ScanInto(WithSlash(dir), holder.get(), lastFolder, added);
    const QList<QTreeWidgetItem*> nodes = holder->takeChildren();
    if (parent)
        parent->addChildren(nodes);
    else
        addTopLevelItems(nodes);
    // Selects the last folder only once it really sits in this view.
    if (lastFolder && lastFolder->treeWidget() == this)
        SetSelected(lastFolder);
    // A copy, so a handler that reassigns OnAddedNode does not destroy the function that is
    // running.
    const auto handler = OnAddedNode;
    if (handler)
        for (const AddedFile& file : added)
            handler(this, file.Dir, file.Name, file.Node);
}

void TDCNewBrowseTreeView::ScanInto(const QString& dir, TTreeNode* parent, TTreeNode*& lastFolder,
                                    std::vector<AddedFile>& added)
{
    const auto entries = ListFolder(dir);
    if (!entries)
        return;
    for (const TFolderEntry& entry : *entries) {
        if (entry.IsFolder) {
            const QString path = dir + entry.Name + u'/';
            TTreeNode* folder = NewFolderNode(entry.Name).release();
            parent->addChild(folder);
            folder->SetPath(path);
            FFolders.push_back(path);
            // Set before recursing, so after the whole walk it is the folder that came last in
            // depth-first order.
            lastFolder = folder;
            ScanInto(path, folder, lastFolder, added);
            continue;
        }
        const int kind = AcceptedIndex(entry.Name);
        if (kind < 0)
            continue;
        const QString path = dir + entry.Name;
        // The caption drops the extension: "x.hsf" with ".hsf" (4 characters) shows "x".
        const qsizetype extension = FAcceptedFiles[static_cast<size_t>(kind)].Extension.size();
        TTreeNode* file = AddFile(entry.Name.chopped(extension), path, parent, kind);
        FFiles.push_back(path);
        added.push_back({dir, entry.Name, file});
    }
}

void TDCNewBrowseTreeView::KeepDirectories(const QStringList& list)
{
    // A copy: list may be one of this tree's own lists.
    const QSet<QString> keep(list.begin(), list.end());
    // Keeping {"Maps/a/"} deletes the node "Maps/b/y.hsf" here. DeleteEmptyFolders then removes
    // the emptied folder b.
    ForEachNodeBackward([&](TTreeNode* node) {
        if (!IsFolder(node) && !keep.contains(FolderPart(node->Path())))
            DeleteNode(node);
    });
    DeleteEmptyFolders();
}

void TDCNewBrowseTreeView::SetCheckedFiles(const QStringList& list)
{
    // Linux tells apart names that differ only in case: an entry naming one
    // file exactly never ticks its differently cased sibling.
    const QSet<QString> exact(list.begin(), list.end());
    QSet<QString> present;
    ForEachNode([&](TTreeNode* node) {
        if (!IsFolder(node))
            present.insert(node->Path());
    });
    // Case-folds only the entries that match no file exactly. With the list ["Maps/B.hsf"] and a
    // single node "Maps/b.hsf", "maps/b.hsf" lands here and that node is ticked.
    QSet<QString> loose;
    for (const QString& path : list)
        if (!present.contains(path))
            loose.insert(path.toCaseFolded());
    ForEachNode([&](TTreeNode* node) {
        if (IsFolder(node))
            return;
        const bool checked = exact.contains(node->Path()) || loose.contains(node->Path().toCaseFolded());
        node->SetCheckState(checked ? TCheckState::csChecked : TCheckState::csUnchecked);
    });
}

QStringList TDCNewBrowseTreeView::GetCheckedFiles()
{
    QStringList checked;
    ForEachNode([&checked](TTreeNode* node) {
        if (node->CheckState() == TCheckState::csChecked && !node->Path().isEmpty())
            checked.push_back(node->Path());
    });
    return checked;
}

bool TDCNewBrowseTreeView::DeleteIfEmptyFolder(TTreeNode* node)
{
    // Read before the base call, which deletes the node.
    const QString path = node ? node->Path() : QString();
    if (!TDCSimpleBrowseTreeView::DeleteIfEmptyFolder(node))
        return false;
    // Exactly: on Linux "Maps/a/" and "Maps/A/" are two folders.
    if (!path.isEmpty())
        FDeletedFolders.push_back(path);
    return true;
}
