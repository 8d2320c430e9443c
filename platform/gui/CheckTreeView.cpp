/*
 * Tree nodes with an optional three-state check box and icons from an image list, shown in a
 * single-column tree widget. TTreeNode answers the check-state and decoration roles from its own
 * fields and the view's settings, and reports a user's click on its box back to the view. The view
 * keeps a node count and FOrder, a prefix of the nodes in depth-first order valid up to FValid.
 * The model's signals adjust both on every insertion, removal, move or reset, whoever causes it.
 * OnChange and OnClickCheck are the callbacks for selection and check clicks.
 */
#include "CheckTreeView.h"

#include "EventGuard.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <memory>

namespace {

// csNone falls to the default here; data() shows no box for it and never calls this with it.
Qt::CheckState ToQt(TCheckState state)
{
    switch (state) {
    case TCheckState::csChecked:
        return Qt::Checked;
    case TCheckState::csGrayed:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

// Qt hands the new state over as an int; anything other than Checked or PartiallyChecked becomes
// csUnchecked.
TCheckState FromQt(const QVariant& value)
{
    switch (static_cast<Qt::CheckState>(value.toInt())) {
    case Qt::Checked:
        return TCheckState::csChecked;
    case Qt::PartiallyChecked:
        return TCheckState::csGrayed;
    default:
        return TCheckState::csUnchecked;
    }
}

// The item plus all its descendants: a node with two children, one of which has three children,
// gives 1 + 1 + (1 + 3) = 6.
int SubtreeSize(const QTreeWidgetItem* item)
{
    int size = 1;
    for (int i = 0; i < item->childCount(); ++i)
        size += SubtreeSize(item->child(i));
    return size;
}

} // namespace

// --- TTreeNode -------------------------------------------------------------

TTreeNode::TTreeNode(const QString& text) : QTreeWidgetItem(NodeType)
{
    // Editing in place is governed by the view's ReadOnly (its edit
    // triggers), so every node may be edited.
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    if (!text.isEmpty())
        setText(0, text);
}

// An unchanged value returns early; otherwise emitDataChanged makes the view query data() again.
void TTreeNode::SetImageIndex(int index)
{
    if (index == FImageIndex)
        return;
    FImageIndex = index;
    emitDataChanged();
}

void TTreeNode::SetSelectedIndex(int index)
{
    if (index == FSelectedIndex)
        return;
    FSelectedIndex = index;
    emitDataChanged();
}

void TTreeNode::SetCheckState(TCheckState state)
{
    if (state == FCheckState)
        return;
    FCheckState = state;
    emitDataChanged();
}

TTreeNode* TTreeNode::Parent() const
{
    return Of(parent());
}

TTreeNode* TTreeNode::Child(int index) const
{
    return Of(child(index));
}

TCheckTreeView* TTreeNode::TreeView() const
{
    return qobject_cast<TCheckTreeView*>(treeWidget());
}

// Siblings are the parent's children, or the tree's top-level items for a top-level node; null
// when out of range or when the node is in no tree.
QTreeWidgetItem* TTreeNode::SiblingAt(int index) const
{
    if (index < 0)
        return nullptr;
    if (QTreeWidgetItem* p = parent())
        return index < p->childCount() ? p->child(index) : nullptr;
    if (QTreeWidget* tree = treeWidget())
        return index < tree->topLevelItemCount() ? tree->topLevelItem(index) : nullptr;
    return nullptr;
}

// The hint and its two neighbours are tried first, then a full scan; -1 when the node is not among
// its siblings, e.g. when it is in no tree.
int TTreeNode::IndexInParent() const
{
    // A search among a thousand siblings for every step of a walk would
    // make walks quadratic: the place is remembered, and a deletion or an
    // insertion before the node moves it by one.
    for (const int guess : {FIndexHint, FIndexHint - 1, FIndexHint + 1})
        if (SiblingAt(guess) == this)
            return FIndexHint = guess;
    // Every sibling learns its place in the one pass.
    int found = -1;
    for (int i = 0;; ++i) {
        QTreeWidgetItem* sibling = SiblingAt(i);
        if (!sibling)
            break;
        if (TTreeNode* node = Of(sibling))
            node->FIndexHint = i;
        if (sibling == this)
            found = i;
    }
    return found;
}

// The neighbour's hint is set as it is found, so walking from sibling to sibling hits the first
// guess each time.
TTreeNode* TTreeNode::Sibling(int offset) const
{
    const int index = IndexInParent();
    if (index < 0)
        return nullptr;
    TTreeNode* sibling = Of(SiblingAt(index + offset));
    if (sibling)
        sibling->FIndexHint = index + offset;
    return sibling;
}

// Preorder successor: the first child, else the next sibling of this node or of its nearest
// ancestor that has one; null after the last node.
TTreeNode* TTreeNode::GetNext() const
{
    if (childCount() > 0)
        return Of(child(0));
    for (const TTreeNode* node = this; node; node = node->Parent())
        if (TTreeNode* next = node->Sibling(1))
            return next;
    return nullptr;
}

// Preorder predecessor: the deepest last descendant of the previous sibling, or the parent when
// there is none (null for the first top-level node).
TTreeNode* TTreeNode::GetPrev() const
{
    TTreeNode* previous = Sibling(-1);
    if (!previous)
        return Parent();
    while (previous->childCount() > 0)
        previous = Of(previous->child(previous->childCount() - 1));
    return previous;
}

QVariant TTreeNode::data(int column, int role) const
{
    // An empty QVariant makes Qt draw no box: this happens unless the view has CheckBoxes on and
    // the state is not csNone.
    if (column == 0 && role == Qt::CheckStateRole) {
        const TCheckTreeView* tree = TreeView();
        if (!tree || !tree->CheckBoxes() || FCheckState == TCheckState::csNone)
            return {};
        return static_cast<int>(ToQt(FCheckState));
    }
    if (column == 0 && role == Qt::DecorationRole) {
        const TCheckTreeView* tree = TreeView();
        if (!tree)
            return {};
        const QIcon icon = tree->NodeIcon(FImageIndex, FSelectedIndex);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    return QTreeWidgetItem::data(column, role);
}

// Qt sets the check-state role when the user clicks the box. A csNone node ignores it, so it never
// gains a box; otherwise the view is told so that OnClickCheck can run.
void TTreeNode::setData(int column, int role, const QVariant& value)
{
    if (role != Qt::CheckStateRole) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    if (column != 0 || FCheckState == TCheckState::csNone)
        return;
    FCheckState = FromQt(value);
    emitDataChanged();
    if (TCheckTreeView* tree = TreeView())
        tree->UserToggledCheck(this);
}

// --- TCheckTreeView --------------------------------------------------------

TCheckTreeView::TCheckTreeView(QWidget* owner) : QTreeWidget(owner)
{
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    ApplySelectionPalette();

    connect(this, &QTreeWidget::currentItemChanged, this,
            Guarded([this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                const auto handler = OnChange; // may be reassigned while it runs
                if (handler)
                    handler(this, TTreeNode::Of(current));
            }));

    // The node count and the order cache follow every change of the nodes,
    // whoever makes it.
    const QAbstractItemModel* nodes = model();
    connect(nodes, &QAbstractItemModel::rowsInserted, this, &TCheckTreeView::NodesInserted);
    // Removal is handled before it happens, while the rows can still be counted and their
    // positions read.
    connect(nodes, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TCheckTreeView::NodesAboutToBeRemoved);
    // After a reset, a sort or a move any node may have shifted, so the whole cache is dropped.
    connect(nodes, &QAbstractItemModel::modelReset, this, &TCheckTreeView::OrderChanged);
    connect(nodes, &QAbstractItemModel::layoutChanged, this, &TCheckTreeView::OrderChanged);
    connect(nodes, &QAbstractItemModel::rowsMoved, this, &TCheckTreeView::OrderChanged);
}

TCheckTreeView::~TCheckTreeView()
{
    // The base class tears the nodes down after this class is gone: none
    // of its signals may reach this class then.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
    // The signals are cut by now, so clearing here leaves the count and cache untouched.
    clear();
}

// The unique_ptr holds the node until the tree takes it; the insertion emits rowsInserted, which
// updates the count and the cache.
TTreeNode* TCheckTreeView::AddChild(TTreeNode* parent, const QString& text, const QString& path)
{
    auto node = std::make_unique<TTreeNode>(text);
    node->SetPath(path);
    TTreeNode* added = node.get();
    if (parent)
        parent->addChild(node.release());
    else
        addTopLevelItem(node.release());
    return added;
}

void TCheckTreeView::DeleteNode(TTreeNode* node)
{
    if (!node)
        return;
    // Qt moves the selection to a neighbour only when the selected node
    // itself goes, not when one of its ancestors does: so the node to be
    // deleted is selected first, quietly.
    const TTreeNode* current = Selected();
    const QTreeWidgetItem* above = current ? current->parent() : nullptr;
    // above ends up equal to node only when node is a proper ancestor of the selected node.
    while (above && above != node)
        above = above->parent();
    if (above == node) {
        const QSignalBlocker quiet(this);
        setCurrentItem(node);
    }
    delete node;
}

void TCheckTreeView::DeleteAll()
{
    clear();
}

// Kept up to date by the model's signals, so no walk is needed.
int TCheckTreeView::Count() const
{
    return FCount;
}

// Extends the prefix one GetNext step at a time; asking for 5 with FValid 3 appends the nodes at
// 3, 4 and 5. The result is false when the tree has no node at index.
bool TCheckTreeView::CacheUpTo(int index) const
{
    if (index < 0)
        return false;
    while (FValid <= index) {
        TTreeNode* next = FValid == 0 ? TTreeNode::Of(topLevelItem(0)) : FOrder[static_cast<size_t>(FValid - 1)]->GetNext();
        if (!next)
            return false;
        // Entries past FValid are stale after an invalidation and are cut off before the append.
        FOrder.resize(static_cast<size_t>(FValid));
        FOrder.push_back(next);
        next->FOrderHint = FValid++;
    }
    return true;
}

// A hint counts only inside the valid prefix and while that slot still holds this node.
bool TCheckTreeView::Cached(const TTreeNode* node) const
{
    return node->FOrderHint >= 0 && node->FOrderHint < FValid && FOrder[static_cast<size_t>(node->FOrderHint)] == node;
}

TTreeNode* TCheckTreeView::Item(int absoluteIndex) const
{
    return CacheUpTo(absoluteIndex) ? FOrder[static_cast<size_t>(absoluteIndex)] : nullptr;
}

// Grows the cache node by node until this node appears; -1 for null, for a node of another tree,
// or when the walk runs out.
int TCheckTreeView::AbsoluteIndex(const TTreeNode* node) const
{
    if (!node || node->treeWidget() != this)
        return -1;
    while (!Cached(node))
        if (!CacheUpTo(FValid))
            return -1;
    return node->FOrderHint;
}

TTreeNode* TCheckTreeView::FirstNode() const
{
    return TTreeNode::Of(topLevelItem(0));
}

TTreeNode* TCheckTreeView::LastNode() const
{
    // On an empty tree there is no top-level item and the result is null.
    TTreeNode* node = TTreeNode::Of(topLevelItem(topLevelItemCount() - 1));
    while (node && node->childCount() > 0)
        node = node->Child(node->childCount() - 1);
    return node;
}

TTreeNode* TCheckTreeView::ModelNode(const QModelIndex& parent, int row) const
{
    return TTreeNode::Of(itemFromIndex(model()->index(row, 0, parent)));
}

void TCheckTreeView::NodesInserted(const QModelIndex& parent, int first, int last)
{
    for (int row = first; row <= last; ++row)
        if (const QTreeWidgetItem* item = itemFromIndex(model()->index(row, 0, parent)))
            FCount += SubtreeSize(item);
    // Nodes before the new ones keep their places.
    const TTreeNode* added = ModelNode(parent, first);
    // Places stay valid up to the preorder predecessor of the first new node: with the predecessor
    // cached at 9, FValid becomes 10. With no predecessor the cache is dropped whole.
    const TTreeNode* before = added ? added->GetPrev() : nullptr;
    if (!before)
        FValid = 0;
    else if (Cached(before))
        FValid = before->FOrderHint + 1;
}

// The first removed node's cached place and everything after it are invalidated; with no such node
// the cache is dropped.
void TCheckTreeView::NodesAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    for (int row = first; row <= last; ++row)
        if (const QTreeWidgetItem* item = itemFromIndex(model()->index(row, 0, parent)))
            FCount -= SubtreeSize(item);
    const TTreeNode* removed = ModelNode(parent, first);
    if (removed && Cached(removed))
        FValid = removed->FOrderHint;
    else if (!removed)
        FValid = 0;
}

void TCheckTreeView::OrderChanged()
{
    FValid = 0;
    FCount = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        FCount += SubtreeSize(topLevelItem(i));
}

TTreeNode* TCheckTreeView::Selected() const
{
    return TTreeNode::Of(currentItem());
}

// A hidden view is not scrolled: auto-scroll is off around setCurrentItem, and FScrollOnShow lets
// showEvent scroll once the view is shown.
void TCheckTreeView::SetSelected(TTreeNode* node)
{
    if (isVisible()) {
        setCurrentItem(node);
        if (node)
            scrollToItem(node);
        return;
    }
    const bool autoScrolls = hasAutoScroll();
    setAutoScroll(false);
    setCurrentItem(node);
    setAutoScroll(autoScrolls);
    // Its folders open now, as scrolling to it would open them.
    for (QTreeWidgetItem* above = node ? node->parent() : nullptr; above; above = above->parent())
        above->setExpanded(true);
    FScrollOnShow = node != nullptr;
}

void TCheckTreeView::showEvent(QShowEvent* event)
{
    QTreeWidget::showEvent(event);
    // The pending scroll runs once, after the base class has shown the view.
    if (FScrollOnShow) {
        FScrollOnShow = false;
        if (QTreeWidgetItem* current = currentItem())
            scrollToItem(current);
    }
}

TTreeNode* TCheckTreeView::TopItem() const
{
    // The item under the viewport's top-left corner, the first row on screen.
    return TTreeNode::Of(itemAt(0, 0));
}

void TCheckTreeView::SetTopItem(TTreeNode* node)
{
    if (node)
        scrollToItem(node, QAbstractItemView::PositionAtTop);
}

void TCheckTreeView::MakeVisible(TTreeNode* node)
{
    if (!node)
        return;
    // A hidden view can scroll later only to the current item, since showEvent scrolls to
    // currentItem; any other node is not scrolled to.
    if (isVisible())
        scrollToItem(node);
    else if (node == currentItem())
        FScrollOnShow = true; // the selected node is scrolled to when shown
}

void TCheckTreeView::SetImages(TImageList* images)
{
    FImages = images;
    viewport()->update();
}

void TCheckTreeView::SetReadOnly(bool value)
{
    FReadOnly = value;
    // Every node is editable, so these triggers alone decide whether editing starts, by clicking
    // the selected node or pressing the edit key.
    setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                          : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void TCheckTreeView::SetHideSelection(bool value)
{
    FHideSelection = value;
    ApplySelectionPalette();
}

// Only the Inactive group changes: with HideSelection the unfocused highlight takes the base
// colours, so the selection vanishes; otherwise it copies the active colours.
void TCheckTreeView::ApplySelectionPalette()
{
    QPalette colours = palette();
    if (FHideSelection) {
        colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Inactive, QPalette::Base));
        colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         colours.color(QPalette::Inactive, QPalette::Text));
    } else {
        colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
        colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         colours.color(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(colours);
}

void TCheckTreeView::SetCheckBoxes(bool value)
{
    if (value == FCheckBoxes)
        return;
    FCheckBoxes = value;
    // data() reads FCheckBoxes on every query, so a relayout and a repaint make the boxes appear
    // or vanish.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

QIcon TCheckTreeView::NodeIcon(int imageIndex, int selectedIndex) const
{
    const TImageList* images = FImages.data();
    if (!images || imageIndex < 0 || imageIndex >= images->Count())
        return {};
    // Cached icons are discarded when another image list is set or the list's Version changes.
    if (images != FIconsList || images->Version() != FIconsVersion) {
        FIcons.clear();
        FIconsList = images;
        FIconsVersion = images->Version();
    }
    // Image 2 with selected 5 gives (2 << 32) | 5 = 8589934597; a negative selectedIndex keeps its
    // 32-bit pattern.
    const qint64 key = (static_cast<qint64>(imageIndex) << 32) | static_cast<quint32>(selectedIndex);
    auto found = FIcons.constFind(key);
    if (found != FIcons.constEnd())
        return *found;
    const QPixmap normal = images->Pixmap(imageIndex);
    const QPixmap selected = images->Pixmap(selectedIndex);
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    // With a null selected pixmap the icon keeps its normal pixmap when selected.
    icon.addPixmap(selected.isNull() ? normal : selected, QIcon::Selected);
    FIcons.insert(key, icon);
    return icon;
}

void TCheckTreeView::UserToggledCheck(TTreeNode*)
{
    // Reached from TTreeNode::setData on a user's click; the handler is copied so that reassigning
    // OnClickCheck inside it leaves the running call intact.
    if (signalsBlocked()) // blocked like the events that come by signal
        return;
    GuardEvent([this] {
        const auto handler = OnClickCheck;
        if (handler)
            handler(this);
    });
}
