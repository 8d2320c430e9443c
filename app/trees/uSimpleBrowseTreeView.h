#pragma once
// A tree of folder and file nodes with icons: folders show image 0 (1 when
// selected), a file of the tree's extension number k shows image 2 + k.
// Walks over all nodes, check-all and uncheck-all (folders carry no check
// box), and removal of empty folders.

#include "PictozUtils.h"
#include "gui/CheckTreeView.h"

#include <QPersistentModelIndex>
#include <functional>
#include <memory>

// Raised after a scan added a file node: the folder scanned (ending with
// "/"), the file's name with its extension, and the new node.
using TTVAddedEvent = std::function<void(QObject* sender, const QString& dir, const QString& name, TTreeNode* node)>;

class TDCSimpleBrowseTreeView : public TCheckTreeView {
    Q_OBJECT
public:
    // Loads the folder icon "Components/map.bmp" of the program folder
    // (red transparent) as images 0 and 1. Throws Exception "Missing
    // files. Please Reinstall" when it cannot.
    explicit TDCSimpleBrowseTreeView(QWidget* owner = nullptr);

    // Transparent colour of the file-type icons; black unless set.
    TColor MaskColor() const { return FMaskColor; }
    void SetMaskColor(TColor color) { FMaskColor = color; }
    TTVAddedEvent OnAddedNode;
    // The "Maps" node of the last scan; null once it was deleted.
    TTreeNode* RootNode() const;

    // True when the node exists and shows the folder image.
    static bool IsFolder(const TTreeNode* node);
    // A new last child of parent (top-level when null) with the folder
    // images; it becomes the selected node.
    TTreeNode* AddFolder(const QString& name, TTreeNode* parent);
    // A new last child of parent carrying data as its path, with image and
    // selected image kind + 2.
    virtual TTreeNode* AddFile(const QString& name, const QString& data, TTreeNode* parent, int kind);

    using TNodeProc = std::function<void(TTreeNode* node)>;
    using TNodeOfProc = std::function<void(TTreeNode* node, TCheckTreeView* tree)>;
    // Every node, first to last; the next node is taken before each call,
    // so proc may delete the node it is given.
    void ForEachNode(const TNodeProc& proc);
    static void ForEachNodeOf(TCheckTreeView* tree, const TNodeOfProc& proc);
    // Last to first, the previous node taken before each call.
    void ForEachNodeBackward(const TNodeProc& proc);

    // Folders get csNone; files csChecked, or csUnchecked.
    static void CheckFile(TTreeNode* node);
    static void UncheckFile(TTreeNode* node);
    void CheckAll();
    void UncheckAll();

    // Deletes a folder node without children: true. Any other node stays.
    virtual bool DeleteIfEmptyFolder(TTreeNode* node);
    // Last to first, so a folder emptied during the walk goes too.
    void DeleteEmptyFolders();

protected:
    TImageList& ImageList() const { return *FImageList; }
    void SetRootNode(TTreeNode* node);
    // A folder node not yet in any tree.
    static std::unique_ptr<TTreeNode> NewFolderNode(const QString& name);

private:
    TImageList* FImageList; // a child of the tree
    TColor FMaskColor = 0; // black
    QPersistentModelIndex FRootNode;
};

