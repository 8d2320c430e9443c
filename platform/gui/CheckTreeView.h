#pragma once
// A tree view whose nodes carry an icon pair (normal and selected), a data
// part and a check state each, with the node walks the map-file trees need:
// next and previous in tree order, count and node by absolute index.
//
// Check boxes show only while CheckBoxes is on, and never on a node in
// csNone. A click on a box (or Space on the selected node) toggles it:
// checked becomes unchecked, unchecked and grayed become checked, and
// OnClickCheck runs. Check states set from code run no event. While the
// view's signals are blocked (QSignalBlocker) no event runs at all.

#include "ImageList.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QTreeWidget>
#include <functional>
#include <vector>

enum class TCheckState { csUnchecked, csChecked, csGrayed, csNone };

class TCheckTreeView;

class TTreeNode : public QTreeWidgetItem {
public:
    static constexpr int NodeType = QTreeWidgetItem::UserType + 1;

    explicit TTreeNode(const QString& text = QString());

    QString Text() const { return text(0); }
    void SetText(const QString& value) { setText(0, value); }

    // The node's data: the path it was made for, and an object a window may
    // hang on it later (the object is not owned; it reads as null once
    // destroyed). Setting one keeps the other.
    const QString& Path() const { return FPath; }
    void SetPath(const QString& path) { FPath = path; }
    QObject* Object() const { return FObject.data(); }
    void SetObject(QObject* object) { FObject = object; }
    template <class T>
    T* ObjectAs() const
    {
        return qobject_cast<T*>(FObject.data());
    }
    bool HasData() const { return !FPath.isEmpty() || FObject; }

    // -1: no icon.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int index);

    TCheckState CheckState() const { return FCheckState; }
    // From code: repaints, runs no event.
    void SetCheckState(TCheckState state);

    bool HasChildren() const { return childCount() > 0; }
    TTreeNode* Parent() const;
    TTreeNode* Child(int index) const;
    // Tree order: a node, then its whole sub-tree, then its next sibling.
    // Null past either end or for a node outside any tree.
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    TCheckTreeView* TreeView() const;

    // Only TTreeNode lives in a TCheckTreeView; anything else reads as null.
    static TTreeNode* Of(QTreeWidgetItem* item)
    {
        return item && item->type() == NodeType ? static_cast<TTreeNode*>(item) : nullptr;
    }

    QVariant data(int column, int role) const override;
    // The view writes the check state only when the user toggles a box.
    void setData(int column, int role, const QVariant& value) override;

private:
    // The node's neighbours among its parent's children (or the top level).
    TTreeNode* Sibling(int offset) const;
    // The node's place among them; -1 outside any tree.
    int IndexInParent() const;
    QTreeWidgetItem* SiblingAt(int index) const;

    QString FPath;
    QPointer<QObject> FObject;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
    TCheckState FCheckState = TCheckState::csUnchecked;
    // Position in the tree's order cache; checked before use.
    mutable int FOrderHint = -1;
    // Last known place among its siblings; checked before use.
    mutable int FIndexHint = -1;
    friend class TCheckTreeView;
};

class TCheckTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TCheckTreeView(QWidget* owner = nullptr);
    ~TCheckTreeView() override;

    // A new last child of parent (a new last top-level node when parent is
    // null), with or without a path as its data.
    TTreeNode* AddChild(TTreeNode* parent, const QString& text, const QString& path = QString());
    // Deletes the node with its sub-tree.
    void DeleteNode(TTreeNode* node);
    void DeleteAll();

    // Every node, whatever its depth.
    int Count() const;
    // The node at an absolute index in tree order; null outside 0..Count-1.
    TTreeNode* Item(int absoluteIndex) const;
    // -1 for a node that is not in this tree.
    int AbsoluteIndex(const TTreeNode* node) const;
    TTreeNode* FirstNode() const;
    TTreeNode* LastNode() const;

    // The selected (current) node. Selecting one from code makes it visible
    // (in a hidden view, when the view is shown: scrolling lays out every
    // node) and runs OnChange like a click does.
    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* node);
    // The first node visible at the top of the view.
    TTreeNode* TopItem() const;
    void SetTopItem(TTreeNode* node);
    // Scrolls as little as it takes for the node to be in view (in a hidden
    // view, when the view is shown).
    void MakeVisible(TTreeNode* node);

    // Not owned; nodes without a list show no icon.
    TImageList* Images() const { return FImages.data(); }
    void SetImages(TImageList* images);
    // True: node texts cannot be edited in place.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    // True: the selection is not marked while the view lacks the focus.
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    bool CheckBoxes() const { return FCheckBoxes; }
    void SetCheckBoxes(bool value);

    // Another node became the selected one (node may be null).
    std::function<void(QObject* sender, TTreeNode* node)> OnChange;
    // The user toggled a check box. As in the native tree, a click on a box
    // leaves the selection where it was.
    std::function<void(QObject* sender)> OnClickCheck;

    // The icon of a node: the normal image and the one shown while selected.
    QIcon NodeIcon(int imageIndex, int selectedIndex) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UserToggledCheck(TTreeNode* node);
    void NodesInserted(const QModelIndex& parent, int first, int last);
    void NodesAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void OrderChanged();
    TTreeNode* ModelNode(const QModelIndex& parent, int row) const;
    // Extends the order cache until it holds index (or the tree ends).
    bool CacheUpTo(int index) const;
    bool Cached(const TTreeNode* node) const;
    void ApplySelectionPalette();

    QPointer<TImageList> FImages;
    bool FReadOnly = true;
    bool FHideSelection = true;
    bool FCheckBoxes = false;
    bool FScrollOnShow = false;
    int FCount = 0;
    // Nodes in tree order; the first FValid entries are known to be right.
    mutable std::vector<TTreeNode*> FOrder;
    mutable int FValid = 0;
    mutable QHash<qint64, QIcon> FIcons;
    mutable quint64 FIconsVersion = 0;
    mutable const TImageList* FIconsList = nullptr;
    friend class TTreeNode;
};
