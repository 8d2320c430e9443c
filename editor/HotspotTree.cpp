/*
 * Keeps the explorer tree as owned nodes below a hidden holder, FTop, and shows it to Qt views as
 * a one-column item model whose internal pointers are the nodes. Each node stores its position
 * among its siblings and the size of its sub-tree. AddChild, DeleteNode, Clear and SortChildren
 * keep both up to date, adjusting every ancestor up to FTop, so AbsoluteIndex and Item can turn
 * nodes into tree-order numbers and back by summing sizes. The free functions build the tree from
 * the sorted lines, map hotspot nodes to line positions and set the picture icons.
 */
#include "HotspotTree.h"

#include "HotspotLines.h"

#include <algorithm>

// --- THSTreeNode -------------------------------------------------------------

THSTreeNode* THSTreeNode::Parent() const
{
    // The model's holder of the top nodes is no node of the tree.
    return FParent && FParent->FParent ? FParent : nullptr;
}

// Null for a position out of range, which index() turns into an invalid index.
THSTreeNode* THSTreeNode::Child(int index) const
{
    return index >= 0 && index < Count() ? FChildren[static_cast<size_t>(index)].get() : nullptr;
}

// --- THSTreeModel ------------------------------------------------------------

THSTreeModel::THSTreeModel(QObject* owner) : QAbstractItemModel(owner) {}

THSTreeModel::~THSTreeModel() = default;

// The new row is the end of the holder's children, so only the new node's FIndex needs setting;
// each ancestor up to FTop grows by one, which keeps Count and the tree-order numbers right.
THSTreeNode* THSTreeModel::AddChild(THSTreeNode* parent, const QString& text)
{
    THSTreeNode* holder = Holder(parent);
    const int row = holder->Count();
    beginInsertRows(parent ? IndexOf(parent) : QModelIndex(), row, row);
    auto node = std::make_unique<THSTreeNode>();
    node->FText = text;
    node->FParent = holder;
    node->FIndex = row;
    THSTreeNode* added = node.get();
    holder->FChildren.push_back(std::move(node));
    for (THSTreeNode* n = holder; n; n = n->FParent)
        ++n->FSubtree;
    endInsertRows();
    return added;
}

// Calls OnDeletion for the node first and then for each descendant, while the tree is still whole.
void THSTreeModel::Deleting(THSTreeNode* node)
{
    if (OnDeletion)
        OnDeletion(node);
    for (const auto& child : node->FChildren)
        Deleting(child.get());
}

void THSTreeModel::DeleteNode(THSTreeNode* node)
{
    if (!node)
        return;
    // The handlers run before any row is removed, so they can still read the node, its place and
    // its sub-tree.
    Deleting(node);
    THSTreeNode* holder = node->FParent;
    const int row = node->FIndex;
    const int size = node->FSubtree;
    beginRemoveRows(node->Parent() ? IndexOf(node->Parent()) : QModelIndex(), row, row);
    // Erasing the owning pointer frees the node and its whole sub-tree. The later siblings move up
    // one, so their FIndex is renumbered, and every ancestor shrinks by the size of the removed
    // sub-tree.
    holder->FChildren.erase(holder->FChildren.begin() + row);
    for (int i = row; i < holder->Count(); ++i)
        holder->FChildren[static_cast<size_t>(i)]->FIndex = i;
    for (THSTreeNode* n = holder; n; n = n->FParent)
        n->FSubtree -= size;
    endRemoveRows();
}

// Runs OnDeletion for every node, then empties the model in one reset. An FSubtree of 1 counts
// only FTop, so Count becomes 0.
void THSTreeModel::Clear()
{
    for (const auto& node : FTop.FChildren)
        Deleting(node.get());
    beginResetModel();
    FTop.FChildren.clear();
    FTop.FSubtree = 1;
    endResetModel();
}

void THSTreeModel::SetText(THSTreeNode* node, const QString& text)
{
    if (!node || node->FText == text)
        return;
    node->FText = text;
    const QModelIndex at = IndexOf(node);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

void THSTreeModel::SetNodeIcon(THSTreeNode* node, int imageIndex)
{
    // The image and the selected image always get the same index here; the signal goes out only
    // when either of them differs.
    if (!node || (node->FImageIndex == imageIndex && node->FSelectedIndex == imageIndex))
        return;
    node->FImageIndex = imageIndex;
    node->FSelectedIndex = imageIndex;
    const QModelIndex at = IndexOf(node);
    emit dataChanged(at, at, {Qt::DecorationRole});
}

void THSTreeModel::SortChildren(THSTreeNode* node, int level)
{
    if (!node || node->Count() < 2)
        return;
    const QModelIndex parent = IndexOf(node);
    emit layoutAboutToBeChanged({QPersistentModelIndex(parent)}, QAbstractItemModel::VerticalSortHint);
    // Equal texts keep their order, as they were appended.
    std::stable_sort(node->FChildren.begin(), node->FChildren.end(),
                     [level](const std::unique_ptr<THSTreeNode>& a, const std::unique_ptr<THSTreeNode>& b) {
                         return CompareTreeNodes(*a, *b, level) < 0;
                     });
    // Sorting changes only the order of this node's children and not any sub-tree size. So only
    // their FIndex is renumbered, and only persistent indexes whose node is a direct child are
    // moved; deeper nodes keep their rows under their own parents.
    for (int i = 0; i < node->Count(); ++i)
        node->FChildren[static_cast<size_t>(i)]->FIndex = i;
    const QModelIndexList persistent = persistentIndexList();
    for (const QModelIndex& old : persistent) {
        auto* moved = static_cast<THSTreeNode*>(old.internalPointer());
        if (moved && moved->FParent == node)
            changePersistentIndex(old, createIndex(moved->FIndex, old.column(), moved));
    }
    emit layoutChanged({QPersistentModelIndex(parent)}, QAbstractItemModel::VerticalSortHint);
}

THSTreeNode* THSTreeModel::FirstNode() const
{
    return FTop.Child(0);
}

// At each level from the node upward, adds the sub-tree sizes of the earlier siblings, plus one
// for each ancestor below FTop because a parent comes before its children. Take root R with
// pictures A (hotspots a1, a2) and B (b1): b1 gets 0 + 1 under B, then A's 3 + 1 under R, so 5.
int THSTreeModel::AbsoluteIndex(const THSTreeNode* node) const
{
    if (!node || !node->FParent)
        return -1;
    int number = 0;
    for (const THSTreeNode* n = node; n->FParent; n = n->FParent) {
        const THSTreeNode* holder = n->FParent;
        for (int i = 0; i < n->FIndex; ++i)
            number += holder->FChildren[static_cast<size_t>(i)]->FSubtree;
        if (holder != &FTop)
            ++number; // the parent itself comes first
    }
    return number;
}

// Descends from FTop. At each level it skips earlier children by their sub-tree sizes and returns
// the child when nothing is left; otherwise it counts the child itself and goes into it. When a
// holder's size is its child count plus one, every child is a leaf. In the tree above, 5 passes R
// (4 left), skips A's 3, enters B with 0 left and gives b1.
THSTreeNode* THSTreeModel::Item(int absoluteIndex) const
{
    if (absoluteIndex < 0 || absoluteIndex >= Count())
        return nullptr;
    const THSTreeNode* holder = &FTop;
    int remaining = absoluteIndex;
    for (;;) {
        // Leaves only: the number is a position.
        if (holder->FSubtree - 1 == holder->Count() && holder->Count() > 0)
            return holder->Child(remaining);
        THSTreeNode* descend = nullptr;
        for (const auto& child : holder->FChildren) {
            if (remaining < child->FSubtree) {
                descend = child.get();
                break;
            }
            remaining -= child->FSubtree;
        }
        if (!descend)
            return nullptr;
        if (remaining == 0)
            return descend;
        --remaining;
        holder = descend;
    }
}

// FTop and null get the invalid index, the view's invisible root; the column is always 0.
QModelIndex THSTreeModel::IndexOf(const THSTreeNode* node) const
{
    if (!node || !node->FParent)
        return QModelIndex();
    return createIndex(node->FIndex, 0, const_cast<THSTreeNode*>(node));
}

THSTreeNode* THSTreeModel::NodeOf(const QModelIndex& index) const
{
    // An index from another model gives null, so its internal pointer is never read as a node.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<THSTreeNode*>(index.internalPointer());
}

void THSTreeModel::SetImages(TImageList* images)
{
    FImages = images;
    FIcons.clear();
    if (FTop.Count() > 0)
        emit dataChanged(index(0, 0), index(FTop.Count() - 1, 0), {Qt::DecorationRole});
}

// Icons are cached by image index and rebuilt whenever the list's Version changes. There is no
// icon without a list or for an index outside it.
QIcon THSTreeModel::Icon(int imageIndex) const
{
    const TImageList* images = FImages.data();
    if (!images || imageIndex < 0 || imageIndex >= images->Count())
        return QIcon();
    if (images->Version() != FIconsVersion) {
        FIcons.clear();
        FIconsVersion = images->Version();
    }
    auto found = FIcons.constFind(imageIndex);
    if (found == FIcons.constEnd())
        found = FIcons.insert(imageIndex, QIcon(images->Pixmap(imageIndex)));
    return *found;
}

QModelIndex THSTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0)
        return QModelIndex();
    const THSTreeNode* holder = parent.isValid() ? NodeOf(parent) : &FTop;
    THSTreeNode* child = holder ? holder->Child(row) : nullptr;
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex THSTreeModel::parent(const QModelIndex& child) const
{
    const THSTreeNode* node = NodeOf(child);
    // Parent() is null for top nodes, which gives the invalid index that views expect for them.
    return node ? IndexOf(node->Parent()) : QModelIndex();
}

int THSTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const THSTreeNode* holder = parent.isValid() ? NodeOf(parent) : &FTop;
    return holder ? holder->Count() : 0;
}

int THSTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant THSTreeModel::data(const QModelIndex& index, int role) const
{
    const THSTreeNode* node = NodeOf(index);
    if (!node)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->FText;
    case Qt::DecorationRole: {
        const QIcon icon = Icon(node->FImageIndex);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    default:
        return QVariant();
    }
}

bool THSTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    THSTreeNode* node = NodeOf(index);
    if (!node || role != Qt::EditRole)
        return false;
    QString text = value.toString();
    // Without OnEdited the edit is refused and the text stays. The handler gets the text by
    // reference and may change it; SetText then stores the result and signals only if it differs.
    if (!OnEdited)
        return false;
    OnEdited(node, text);
    SetText(node, text);
    return true;
}

Qt::ItemFlags THSTreeModel::flags(const QModelIndex& index) const
{
    if (!NodeOf(index))
        return Qt::NoItemFlags;
    // Whether a label can be edited is the view's choice (its triggers).
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// --- Operations on the tree ----------------------------------------------------

int CompareTreeNodes(const THSTreeNode& node1, const THSTreeNode& node2, int level)
{
    // Appending the separator that follows the text in a line makes siblings compare as their
    // lines do in the sorted list, for instance when one name is the start of another.
    const QChar separator = level == 0 ? u'/' : u'=';
    return TStringList::Compare(node1.Text() + separator, node2.Text() + separator);
}

void SetNodeIcon(THSTreeModel& tree, THSTreeNode* node, int imageIndex)
{
    tree.SetNodeIcon(node, imageIndex);
}

// Only the root's children are searched; the first exact, case-sensitive match wins.
int FindPictureNode(const QString& name, const THSTreeModel& tree, bool absolute)
{
    const THSTreeNode* root = tree.FirstNode();
    if (!root)
        return -1;
    for (int i = 0; i < root->Count(); ++i) {
        const THSTreeNode* picture = root->Child(i);
        if (picture->Text() == name)
            return absolute ? tree.AbsoluteIndex(picture) : i;
    }
    return -1;
}

int NodeToLineIndex(const THSTreeModel& tree, const THSTreeNode* node)
{
    if (!node || !node->IsHotspot() || !node->Parent())
        return -1;
    // In the shape FillTree builds, the number is 1 for the root, plus each earlier picture's node
    // and its hotspots, plus 1 for this picture, plus the position. Taking away the picture's
    // Index and 2 leaves the count of hotspots before this one: b1 gives 5 - 1 - 2 = 2.
    return tree.AbsoluteIndex(node) - node->Parent()->Index() - 2;
}

THSTreeNode* LineIndexToNode(const THSTreeModel& tree, const TStringList& lines, int lineIndex)
{
    if (lines.IsEmpty() || lineIndex < 0 || lineIndex >= lines.Count())
        return nullptr;
    const THSTreeNode* root = tree.FirstNode();
    if (!root)
        return nullptr;
    // The k-th hotspot node in tree order. Counted over the pictures, this
    // also finds the lines of a picture whose runs are apart (names that
    // differ only in letter case) and of lines without "/".
    int remaining = lineIndex;
    for (int i = 0; i < root->Count(); ++i) {
        const THSTreeNode* picture = root->Child(i);
        if (remaining < picture->Count())
            return picture->Child(remaining);
        remaining -= picture->Count();
    }
    return nullptr;
}

bool IsPicturesFolderLine(const QString& line)
{
    // A hotspot line always has its "="; a folder ends with its separator.
    return !line.contains(u'=') && line.endsWith(u'/');
}

void SplitTreeKey(const QString& line, QString& picture, QString& target)
{
    if (IsPicturesFolderLine(line)) {
        picture = line;
        target.clear();
        return;
    }
    SplitKey(line, picture, target);
}

bool FillTree(THSTreeModel& tree, THSTreeNode* root, const TStringList& lines, const QString& pictureFilename,
              const std::function<bool(int line, int count)>& step)
{
    const int count = lines.Count();
    THSTreeNode* picture = nullptr;
    QString previous;
    QString pictureText;
    QString targetText;
    for (int i = 0; i < count; ++i) {
        SplitTreeKey(lines[i], pictureText, targetText);
        // A new picture node is made at the first line and whenever the picture differs from the
        // line before. A picture whose lines are not adjacent therefore gets one node per run.
        if (!picture || pictureText != previous) {
            picture = tree.AddChild(root, pictureText);
            tree.SetNodeIcon(picture, pictureText == pictureFilename ? tiLoadedPicture : tiPicture);
            previous = pictureText;
        }
        tree.SetNodeIcon(tree.AddChild(picture, targetText), tiHotspot);
        // A stop leaves the nodes already added in the tree.
        if (step && !step(i, count))
            return false;
    }
    return true;
}

THSTreeNode* AddHotspotNode(THSTreeModel& tree, const QString& pictureFilename, const QString& targetName)
{
    THSTreeNode* root = tree.FirstNode();
    if (!root)
        return nullptr;
    // A missing picture makes FindPictureNode give -1, and Item returns null for it, so the
    // picture node is made here.
    THSTreeNode* picture = tree.Item(FindPictureNode(pictureFilename, tree, true));
    if (!picture) {
        picture = tree.AddChild(root, pictureFilename);
        tree.SetNodeIcon(picture, tiPicture);
        // The stable sort puts the new node in its sorted place, after any older siblings that
        // compare equal, since it was appended last.
        tree.SortChildren(root, 0);
    }
    THSTreeNode* node = tree.AddChild(picture, targetName);
    tree.SortChildren(picture, 1);
    tree.SetNodeIcon(node, tiHotspot);
    return node;
}

THSTreeNode* RefreshPictureIcons(THSTreeModel& tree, const QString& pictureFilename)
{
    THSTreeNode* root = tree.FirstNode();
    if (!root)
        return nullptr;
    THSTreeNode* marked = nullptr;
    // Every picture node is set, so a picture marked as loaded before loses its mark. When several
    // nodes match, the last one is returned.
    for (int i = 0; i < root->Count(); ++i) {
        THSTreeNode* picture = root->Child(i);
        const bool loaded = picture->Text() == pictureFilename;
        tree.SetNodeIcon(picture, loaded ? tiLoadedPicture : tiPicture);
        if (loaded)
            marked = picture;
    }
    return marked;
}
