#include "HTMLParserNode.h"

#include <vector>

TTagNode* TTagNode::AddNode(std::unique_ptr<TTagNode> node)
{
    TTagNode* added = node.get();
    return AddChild(std::move(node)) ? added : nullptr;
}

TTagNode* TTagNode::GetNode(int index) const
{
    return dynamic_cast<TTagNode*>(GetChild(index));
}

void TTagNode::AppendText(std::string& s) const
{
    // Depth first with a work list (children pushed last first), so a deep
    // tree needs no deep stack.
    std::vector<const THierarchyNode*> pending{this};
    while (!pending.empty()) {
        const THierarchyNode* node = pending.back();
        pending.pop_back();
        if (node->Kind == kNodeText) {
            s += node->Text;
            continue;
        }
        for (int i = node->ChildCount() - 1; i >= 0; --i)
            pending.push_back(node->GetChild(i));
    }
}

std::string TTagNode::GetText() const
{
    std::string s;
    AppendText(s);
    return s;
}
