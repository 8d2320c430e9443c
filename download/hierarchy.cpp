/*
 * Each node owns its children as unique pointers in a list and keeps a plain pointer to its
 * parent. Adding, removing and reparenting go through AttachChild and DetachChild, which set that
 * pointer with each change to the list, and a node taken out is handed back as a unique pointer.
 * Positions and lookups are linear scans of the parent's list, and SetIndex reorders that list in
 * place.
 */
#include "hierarchy.h"

#include <algorithm>

THierarchyNode::~THierarchyNode()
{
    // A listed child is owned by its parent's list, which takes it out
    // before freeing it: every node destroyed here is already detached.
    FreeChildren();
}

void THierarchyNode::FreeChildren()
{
    // Every node below goes to one work list, its own children taken from
    // it first, so each is destroyed childless: no recursion. The last
    // child goes first.
    std::vector<std::unique_ptr<THierarchyNode>> pending;
    // Swapping first leaves this node childless before anything is destroyed; each node freed
    // below then runs FreeChildren on an empty list.
    pending.swap(FChildren);
    while (!pending.empty()) {
        std::unique_ptr<THierarchyNode> node = std::move(pending.back());
        pending.pop_back();
        node->FParent = nullptr;
        // Grandchildren are moved out before the node is destroyed at the end of the turn; the
        // cleared list held only the empty pointers they left.
        for (auto& child : node->FChildren)
            pending.push_back(std::move(child));
        node->FChildren.clear();
    }
}

void THierarchyNode::Clear()
{
    FreeChildren();
    Params.Clear();
    Text.clear();
    Kind = 0;
    Data = 0;
    FParent = nullptr;
}

int THierarchyNode::IndexOfChild(const THierarchyNode* child) const
{
    for (std::size_t i = 0; i < FChildren.size(); ++i)
        if (FChildren[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

std::unique_ptr<THierarchyNode> THierarchyNode::DetachChild(int index)
{
    std::unique_ptr<THierarchyNode> node = std::move(FChildren[static_cast<std::size_t>(index)]);
    FChildren.erase(FChildren.begin() + index);
    node->FParent = nullptr;
    return node;
}

void THierarchyNode::AttachChild(std::unique_ptr<THierarchyNode> node)
{
    node->FParent = this;
    FChildren.push_back(std::move(node));
}

void THierarchyNode::SetParent(THierarchyNode* newParent)
{
    if (newParent == FParent || newParent == this || !newParent || !FParent)
        return;
    // The walk starts above newParent, since newParent == this was refused already; meeting this
    // node means newParent lies in its subtree, and the move would make the node its own ancestor.
    for (const THierarchyNode* above = newParent->FParent; above; above = above->FParent)
        if (above == this)
            return;
    THierarchyNode* oldParent = FParent;
    const int index = oldParent->IndexOfChild(this);
    if (index < 0) {
        // Not listed by its parent, so not owned there either.
        FParent = nullptr;
        return;
    }
    // Detaching hands the owning pointer straight to the new parent, so the node never lacks an
    // owner.
    newParent->AttachChild(oldParent->DetachChild(index));
}

THierarchyNode* THierarchyNode::AddChild(std::unique_ptr<THierarchyNode> node)
{
    if (!node || node->FParent || node.get() == this)
        return nullptr;
    THierarchyNode* added = node.get();
    AttachChild(std::move(node));
    return added;
}

THierarchyNode* THierarchyNode::InsertChild(int index, std::unique_ptr<THierarchyNode> node)
{
    THierarchyNode* added = AddChild(std::move(node));
    if (added)
        added->SetIndex(index);
    return added;
}

THierarchyNode* THierarchyNode::AddTextChild(const std::string& text, qint32 data)
{
    auto node = std::make_unique<THierarchyNode>();
    node->Text = text;
    node->Data = data;
    return AddChild(std::move(node));
}

std::unique_ptr<THierarchyNode> THierarchyNode::RemoveChild(THierarchyNode* node)
{
    const int index = IndexOfChild(node);
    if (index < 0)
        return nullptr;
    return DetachChild(index);
}

int THierarchyNode::GetIndex() const
{
    return FParent ? FParent->IndexOfChild(this) : -1;
}

void THierarchyNode::SetIndex(int newIndex)
{
    const int current = GetIndex();
    if (current < 0)
        return;
    auto& list = FParent->FChildren;
    // The list holds at least this node, so the clamp's range is never empty. For children A B C
    // D, moving D (3) to 1 rotates to A D B C; moving A (0) to 2 gives B C A D; an index of 9
    // becomes 3.
    const int target = std::clamp(newIndex, 0, static_cast<int>(list.size()) - 1);
    if (target == current)
        return;
    auto first = list.begin();
    if (target < current)
        std::rotate(first + target, first + current, first + current + 1);
    else
        std::rotate(first + current, first + current + 1, first + target + 1);
}
