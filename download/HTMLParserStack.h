#pragma once
// The open elements of a parse, bottom first: each entry is the element's
// lower-case name with its node. Contains() answers from a count per name,
// so closing tags cost the same however deep the page nests.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TTagNode;

class TStack {
public:
    int Count() const { return static_cast<int>(FEntries.size()); }
    bool IsEmpty() const { return FEntries.empty(); }
    void Push(std::string lowerName, TTagNode* node);
    bool Contains(const std::string& lowerName) const;
    // Null / empty text when the stack is empty.
    TTagNode* PeekNode() const { return FEntries.empty() ? nullptr : FEntries.back().Node; }
    std::string_view PeekName() const { return FEntries.empty() ? std::string_view() : FEntries.back().Name; }
    // Removes the top entry; nothing when the stack is empty.
    void Pop();

private:
    struct Entry {
        std::string Name;
        TTagNode* Node;
    };
    std::vector<Entry> FEntries;
    std::unordered_map<std::string, int> FOpenCount;
};
