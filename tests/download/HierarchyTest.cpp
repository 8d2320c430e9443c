// The node tree: ownership, moves, order, text collection, and freeing
// trees deeper than any stack.

#include "HTMLParserNode.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Returns an owned node ready to hand to AddNode or InsertChild; the kind defaults to element.
std::unique_ptr<TTagNode> Node(const std::string& name, qint32 kind = kNodeElement)
{
    auto node = std::make_unique<TTagNode>();
    node->Name = name;
    node->Kind = kind;
    return node;
}

// A text node named "PCDATA": the only kind GetText collects.
std::unique_ptr<TTagNode> TextNode(const std::string& text)
{
    auto node = Node("PCDATA", kNodeText);
    node->Text = text;
    return node;
}

// Child names in order, joined by commas, e.g. "c,a,b".
std::string ChildNames(const THierarchyNode& node)
{
    std::string names;
    for (int i = 0; i < node.ChildCount(); ++i)
        names += (i ? "," : "") + node.GetChild(i)->Name;
    return names;
}

TEST(Hierarchy, ChildrenKnowTheirParentAndIndex)
{
    TTagNode root;
    TTagNode* a = root.AddNode(Node("a"));
    TTagNode* b = root.AddNode(Node("b"));
    // InsertChild returns a bool, so the inserted node is fetched back by its place.
    TTagNode* c = root.InsertChild(0, Node("c")) ? root.GetNode(0) : nullptr;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ChildNames(root), "c,a,b");
    EXPECT_EQ(a->GetParent(), &root);
    EXPECT_EQ(c->GetIndex(), 0);
    EXPECT_EQ(b->GetIndex(), 2);
    // A node without a parent has index -1, and an index outside 0..ChildCount()-1 throws.
    EXPECT_EQ(root.GetIndex(), -1);
    EXPECT_THROW(root.GetChild(3), std::out_of_range);
    EXPECT_THROW(root.GetChild(-1), std::out_of_range);

    // Moves b from place 2 to the front, so "c,a,b" becomes "b,c,a".
    b->SetIndex(0);
    EXPECT_EQ(ChildNames(root), "b,c,a");
    b->SetIndex(99); // limited to the last place
    EXPECT_EQ(ChildNames(root), "c,a,b");
}

// SetParent takes the node out of its old parent's list and appends it to the new one.
TEST(Hierarchy, SetParentMovesAndNeverMakesACycle)
{
    TTagNode root;
    TTagNode* a = root.AddNode(Node("a"));
    TTagNode* b = root.AddNode(Node("b"));
    TTagNode* inner = a->AddNode(Node("inner"));

    b->SetParent(a);
    EXPECT_EQ(ChildNames(root), "a");
    EXPECT_EQ(ChildNames(*a), "inner,b");
    EXPECT_EQ(b->GetParent(), a);

    // Both calls are ignored: the node keeps its parent and children, and inner stays empty.
    a->SetParent(inner); // under its own descendant: refused
    a->SetParent(a);
    EXPECT_EQ(a->GetParent(), &root);
    EXPECT_EQ(ChildNames(*a), "inner,b");
    EXPECT_EQ(inner->ChildCount(), 0);
}

// RemoveChild gives up ownership and clears the parent. It returns null for a node that is not a
// child of the receiver, including a node that has no parent.
TEST(Hierarchy, RemoveChildHandsOverTheNode)
{
    TTagNode root;
    TTagNode* a = root.AddNode(Node("a"));
    a->AddNode(Node("inner"));
    TTagNode other;

    std::unique_ptr<THierarchyNode> removed = root.RemoveChild(a);
    ASSERT_EQ(removed.get(), a);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(a->ChildCount(), 1);
    EXPECT_EQ(root.RemoveChild(a), nullptr); // not a child any more
    EXPECT_EQ(other.RemoveChild(&root), nullptr);

    // A node with a parent is owned there and cannot be added elsewhere.
    TTagNode* again = other.AddNode(std::unique_ptr<TTagNode>(static_cast<TTagNode*>(removed.release())));
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->GetParent(), &other);
}

// AddTextChild makes a plain THierarchyNode, not a TTagNode, so GetNode returns null for it while
// GetChild would not.
TEST(Hierarchy, AddTextChildMakesAPlainNode)
{
    TTagNode root;
    THierarchyNode* child = root.AddTextChild("caption", 42);
    EXPECT_EQ(child->Text, "caption");
    EXPECT_EQ(child->Data, 42);
    EXPECT_EQ(child->Kind, kNodePlain);
    EXPECT_EQ(dynamic_cast<TTagNode*>(child), nullptr);
    EXPECT_EQ(root.GetNode(0), nullptr);
}

// Clear resets the text, kind, data and parameters and frees the children, but keeps the name.
TEST(Hierarchy, ClearKeepsTheName)
{
    TTagNode root;
    root.Name = "root";
    root.Text = "t";
    root.Kind = kNodeElement;
    root.Data = 7;
    root.Params.Add("a=b");
    root.AddNode(Node("a"))->AddNode(Node("b"));
    root.Clear();
    EXPECT_EQ(root.Name, "root");
    EXPECT_EQ(root.Text, "");
    EXPECT_EQ(root.Kind, kNodePlain);
    EXPECT_EQ(root.Data, 0);
    EXPECT_TRUE(root.Params.IsEmpty());
    EXPECT_EQ(root.ChildCount(), 0);
}

// Only text nodes count, depth-first in document order and without separators: the comment's text
// is skipped, and b's "maps" comes between a's two texts.
TEST(TagNode, GetTextJoinsTextNodesAsWritten)
{
    TTagNode a;
    a.AddNode(TextNode("Europe &amp; Asia"));
    auto comment = Node("!", kNodeComment);
    comment->Text = "not text";
    a.AddNode(std::move(comment));
    TTagNode* b = a.AddNode(Node("b"));
    b->AddNode(TextNode("maps"));
    a.AddNode(TextNode("\r\n x"));
    EXPECT_EQ(a.GetText(), "Europe &amp; Asiamaps\r\n x");
    EXPECT_EQ(b->GetText(), "maps");
}

// 200,000 levels: recursion would run out of stack (far sooner
// under the address sanitizer).
TEST(Hierarchy, DeepTreesAreReadAndFreedWithoutRecursion)
{
    // GetText on the root and the destruction in reset() both have to walk all 200,000 levels.
    constexpr int depth = 200000;
    auto root = std::make_unique<TTagNode>();
    TTagNode* deepest = root.get();
    for (int i = 0; i < depth; ++i)
        deepest = deepest->AddNode(Node("b"));
    deepest->AddNode(TextNode("end"));
    EXPECT_EQ(root->GetText(), "end");
    root.reset();
}

} // namespace
