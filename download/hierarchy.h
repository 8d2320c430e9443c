#pragma once
// A tree node that owns its children and knows its parent. Freeing a node
// frees its whole subtree without recursion, so a tree of any depth is
// freed in constant stack space.

#include "hierarchyParams.h"

#include <QtGlobal>
#include <memory>
#include <string>
#include <vector>

class THierarchyNode {
public:
    THierarchyNode() = default;
    // Frees the subtree. A child is freed by its parent (FreeChildren,
    // Clear) or by whoever took it out with RemoveChild.
    virtual ~THierarchyNode();
    THierarchyNode(const THierarchyNode&) = delete;
    THierarchyNode& operator=(const THierarchyNode&) = delete;

    std::string Name;
    std::string Text;
    qint32 Data = 0;
    TParamList Params;
    qint32 Kind = 0;

    THierarchyNode* GetParent() const { return FParent; }
    // Moves this node, owned by its present parent, to the end of
    // newParent's children. Nothing when newParent is the present parent,
    // the node itself or one of its descendants (a tree never owns itself),
    // or when the node has no parent to take it from: a free node joins a
    // tree through AddChild, and leaves one through RemoveChild.
    void SetParent(THierarchyNode* newParent);

    int ChildCount() const { return static_cast<int>(FChildren.size()); }
    // Throws std::out_of_range for an index outside 0 .. ChildCount() - 1.
    THierarchyNode* GetChild(int index) const { return FChildren.at(static_cast<std::size_t>(index)).get(); }

    // Appends a free node as the last child and returns it. A node that
    // already has a parent cannot be handed over this way (it is owned
    // there); null is returned and nothing changes.
    THierarchyNode* AddChild(std::unique_ptr<THierarchyNode> node);
    // AddChild, then moved to position index (limited to the children).
    THierarchyNode* InsertChild(int index, std::unique_ptr<THierarchyNode> node);
    // A plain node with text and data, appended as the last child.
    THierarchyNode* AddTextChild(const std::string& text, qint32 data);
    // Detaches a child without freeing it: the caller owns it now. Null,
    // and nothing changed, when node is not a child of this node.
    std::unique_ptr<THierarchyNode> RemoveChild(THierarchyNode* node);

    // Frees every child, the last first.
    void FreeChildren();
    // FreeChildren and reset to a plain node; the name stays. For roots:
    // it does not take the node out of a parent's list.
    void Clear();
    // Position in the parent's children, -1 without a parent.
    int GetIndex() const;
    // Moves the node within its parent's children; nothing without a
    // parent. The index is limited to the children.
    void SetIndex(int newIndex);

private:
    // The list position of child, or -1.
    int IndexOfChild(const THierarchyNode* child) const;
    std::unique_ptr<THierarchyNode> DetachChild(int index);
    void AttachChild(std::unique_ptr<THierarchyNode> node);

    std::vector<std::unique_ptr<THierarchyNode>> FChildren;
    THierarchyNode* FParent = nullptr;
};
