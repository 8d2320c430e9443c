/*
 * Provides the base for folder-and-file trees. The constructor loads one folder icon as images 0
 * and 1, and nodes are told apart by their image index. The walks take the neighbouring node
 * before each call, so a callback may delete the node it gets. DeleteEmptyFolders walks backward
 * through the virtual DeleteIfEmptyFolder, so subclasses see each deletion.
 */
#include "trees/uSimpleBrowseTreeView.h"

#include "core/Exceptions.h"
#include "core/ProgramFolder.h"
#include "graphics/GraphicLoader.h"

namespace {

constexpr int kFolderImage = 0;
constexpr int kOpenFolderImage = 1;
constexpr int kFirstFileImage = 2;
constexpr TColor kRed = 0x0000FF; // transparent in the folder icon

} // namespace

TDCSimpleBrowseTreeView::TDCSimpleBrowseTreeView(QWidget* owner)
    : TCheckTreeView(owner), FImageList(new TImageList(this))
{
    SetReadOnly(true);
    SetImages(FImageList);
    try {
        // One picture serves both the closed and the open folder, and any std::exception while
        // loading becomes the Exception below.
        const QImage folder = LoadGraphicFile(ProgramFolder() + QStringLiteral("Components/map.bmp")).Image;
        FImageList->AddMasked(folder, TColorToQColor(kRed));
        FImageList->AddMasked(folder, TColorToQColor(kRed));
    } catch (const std::exception&) {
        throw Exception(QStringLiteral("Missing files. Please Reinstall"));
    }
}

TTreeNode* TDCSimpleBrowseTreeView::RootNode() const
{
    // The persistent index follows the node as rows move and becomes invalid when the node is
    // deleted.
    return TTreeNode::Of(itemFromIndex(FRootNode));
}

void TDCSimpleBrowseTreeView::SetRootNode(TTreeNode* node)
{
    FRootNode = node ? QPersistentModelIndex(indexFromItem(node)) : QPersistentModelIndex();
}

bool TDCSimpleBrowseTreeView::IsFolder(const TTreeNode* node)
{
    // Being a folder rests only on the image: a node whose image index is set to 0 counts as a
    // folder in every walk and check.
    return node && node->ImageIndex() == kFolderImage;
}

std::unique_ptr<TTreeNode> TDCSimpleBrowseTreeView::NewFolderNode(const QString& name)
{
    auto node = std::make_unique<TTreeNode>(name);
    node->SetImageIndex(kFolderImage);
    node->SetSelectedIndex(kOpenFolderImage);
    return node;
}

TTreeNode* TDCSimpleBrowseTreeView::AddFolder(const QString& name, TTreeNode* parent)
{
    std::unique_ptr<TTreeNode> node = NewFolderNode(name);
    // Taken before release, which hands ownership to the tree.
    TTreeNode* added = node.get();
    if (parent)
        parent->addChild(node.release());
    else
        addTopLevelItem(node.release());
    SetSelected(added);
    return added;
}

TTreeNode* TDCSimpleBrowseTreeView::AddFile(const QString& name, const QString& data, TTreeNode* parent, int kind)
{
    TTreeNode* node = AddChild(parent, name, data);
    node->SetImageIndex(kind + kFirstFileImage);
    node->SetSelectedIndex(kind + kFirstFileImage);
    return node;
}

void TDCSimpleBrowseTreeView::ForEachNode(const TNodeProc& proc)
{
    for (TTreeNode* node = FirstNode(); node;) {
        // Taken first, because once proc deletes node, its GetNext can no longer be asked.
        TTreeNode* next = node->GetNext();
        proc(node);
        node = next;
    }
}

void TDCSimpleBrowseTreeView::ForEachNodeOf(TCheckTreeView* tree, const TNodeOfProc& proc)
{
    if (!tree)
        return;
    for (TTreeNode* node = tree->FirstNode(); node;) {
        TTreeNode* next = node->GetNext();
        proc(node, tree);
        node = next;
    }
}

void TDCSimpleBrowseTreeView::ForEachNodeBackward(const TNodeProc& proc)
{
    for (TTreeNode* node = LastNode(); node;) {
        TTreeNode* previous = node->GetPrev();
        proc(node);
        node = previous;
    }
}

void TDCSimpleBrowseTreeView::CheckFile(TTreeNode* node)
{
    // With csNone a folder is never among the nodes GetCheckedFiles collects, since that takes
    // only csChecked.
    node->SetCheckState(IsFolder(node) ? TCheckState::csNone : TCheckState::csChecked);
}

void TDCSimpleBrowseTreeView::UncheckFile(TTreeNode* node)
{
    node->SetCheckState(IsFolder(node) ? TCheckState::csNone : TCheckState::csUnchecked);
}

void TDCSimpleBrowseTreeView::CheckAll()
{
    ForEachNode(&CheckFile);
}

void TDCSimpleBrowseTreeView::UncheckAll()
{
    ForEachNode(&UncheckFile);
}

bool TDCSimpleBrowseTreeView::DeleteIfEmptyFolder(TTreeNode* node)
{
    // A null node fails IsFolder and returns false without being touched.
    if (!IsFolder(node) || node->HasChildren())
        return false;
    DeleteNode(node);
    return true;
}

void TDCSimpleBrowseTreeView::DeleteEmptyFolders()
{
    ForEachNodeBackward([this](TTreeNode* node) { DeleteIfEmptyFolder(node); });
}
