#pragma once
// The explorer tree as a model: a root for the map set, a node per picture
// below it and a node per hotspot line below its picture. The tree holds no
// data of its own: the k-th hotspot node in tree order stands for line k of
// the working copy's sorted lines, and its place alone tells which line. A
// node's kind is told by its image index: 0 root, 1 picture, 2 hotspot, 3
// the picture loaded in the editor.

#include "core/StringList.h"
#include "gui/ImageList.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

enum TTreeImage : int { tiRoot = 0, tiPicture = 1, tiHotspot = 2, tiLoadedPicture = 3 };

class THSTreeNode {
public:
    const QString& Text() const { return FText; }
    int ImageIndex() const { return FImageIndex; }
    int SelectedIndex() const { return FSelectedIndex; }
    // Null for a node at the top.
    THSTreeNode* Parent() const;
    // Position among its siblings.
    int Index() const { return FIndex; }
    int Count() const { return static_cast<int>(FChildren.size()); }
    bool HasChildren() const { return !FChildren.empty(); }
    THSTreeNode* Child(int index) const;
    bool IsHotspot() const { return FImageIndex == tiHotspot; }
    bool IsPicture() const { return FImageIndex == tiPicture || FImageIndex == tiLoadedPicture; }

private:
    friend class THSTreeModel;
    QString FText;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
    THSTreeNode* FParent = nullptr;
    int FIndex = 0;
    int FSubtree = 1; // nodes of the sub-tree, this one included
    std::vector<std::unique_ptr<THSTreeNode>> FChildren;
};

class THSTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit THSTreeModel(QObject* owner = nullptr);
    ~THSTreeModel() override;

    // A new last child of parent (a new last top node for null).
    THSTreeNode* AddChild(THSTreeNode* parent, const QString& text);
    // The node with its sub-tree; OnDeletion runs for each node first.
    void DeleteNode(THSTreeNode* node);
    void Clear();
    void SetText(THSTreeNode* node, const QString& text);
    // The image and selected image both.
    void SetNodeIcon(THSTreeNode* node, int imageIndex);
    // Sorts the children of node by CompareTreeNodes at level (0 for the
    // pictures under the root, 1 for the hotspots under a picture).
    void SortChildren(THSTreeNode* node, int level);

    // The first node (the root), null for an empty tree.
    THSTreeNode* FirstNode() const;
    // Every node, whatever its depth.
    int Count() const { return FTop.FSubtree - 1; }
    // A node's number in tree order (a node, then its sub-tree, then its
    // next sibling) from 0; -1 for null.
    int AbsoluteIndex(const THSTreeNode* node) const;
    // The node with that number; null outside the tree.
    THSTreeNode* Item(int absoluteIndex) const;

    QModelIndex IndexOf(const THSTreeNode* node) const;
    THSTreeNode* NodeOf(const QModelIndex& index) const;

    // Not owned; no icons without one.
    void SetImages(TImageList* images);

    // A node is about to go (each one of a deleted sub-tree).
    std::function<void(THSTreeNode* node)> OnDeletion;
    // An edit in place ended with text; the handler may change it (back)
    // before it becomes the node's text. Without a handler edits are
    // refused.
    std::function<void(THSTreeNode* node, QString& text)> OnEdited;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    THSTreeNode* Holder(THSTreeNode* parent) { return parent ? parent : &FTop; }
    void Deleting(THSTreeNode* node);
    QIcon Icon(int imageIndex) const;

    THSTreeNode FTop; // holds the top nodes; never shown
    QPointer<TImageList> FImages;
    mutable QHash<int, QIcon> FIcons;
    mutable quint64 FIconsVersion = 0;
};

// The sort of siblings: each text followed by the separator that follows
// it in a line ("/" at level 0, "=" at level 1), compared as the sorted
// lines are; negative, zero or positive.
int CompareTreeNodes(const THSTreeNode& node1, const THSTreeNode& node2, int level);

void SetNodeIcon(THSTreeModel& tree, THSTreeNode* node, int imageIndex);

// The first child of the root whose text is name exactly: its number in
// tree order (absolute) or among the root's children; -1 for none.
int FindPictureNode(const QString& name, const THSTreeModel& tree, bool absolute);

// The line a hotspot node stands for: its number in tree order less its
// picture's position and 2; -1 for a node that is not a hotspot.
int NodeToLineIndex(const THSTreeModel& tree, const THSTreeNode* node);
// The hotspot node of line lineIndex (the node numbered lineIndex + the
// position of its picture's node + 2 while the lines of a picture are
// adjacent). Null for -1 and a line outside the list or the tree.
THSTreeNode* LineIndexToNode(const THSTreeModel& tree, const TStringList& lines, int lineIndex);

// The pictures-folder line a hotspots file starts with, as this system
// writes it ("/home/ann/maps/"): no "=" and a trailing "/".
bool IsPicturesFolderLine(const QString& line);
// A line's picture and target parts as the tree shows them: those of
// SplitKey, except that a pictures-folder line is a picture of its own
// with an unnamed hotspot, as a folder written with "\" is.
void SplitTreeKey(const QString& line, QString& picture, QString& target);

// Builds the picture and hotspot nodes under root from all lines in order:
// a picture node for each run of lines of one picture (3 when it is the
// loaded picture, else 1), a hotspot node per line. step runs after each
// line with its position and the number of lines; false stops the fill
// there. True when every line got its node.
bool FillTree(THSTreeModel& tree, THSTreeNode* root, const TStringList& lines, const QString& pictureFilename,
              const std::function<bool(int line, int count)>& step = {});

// The node of a hotspot just added to the lines, among its picture's
// nodes in sorted place; the picture's node is made (in sorted place) when
// there is none. Null without a root.
THSTreeNode* AddHotspotNode(THSTreeModel& tree, const QString& pictureFilename, const QString& targetName);

// Marks the loaded picture's node (3) and every other picture node (1);
// gives the last node marked 3, if any.
THSTreeNode* RefreshPictureIcons(THSTreeModel& tree, const QString& pictureFilename);
