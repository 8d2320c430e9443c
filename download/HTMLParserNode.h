#pragma once
// The node of a parsed HTML document: an element (its attributes in
// Params), a text, a comment, a declaration or processing instruction, or
// a CDATA section; the document's root is a plain node.

#include "hierarchy.h"

#include <memory>
#include <string>

// The values of Kind.
enum : qint32 {
    kNodePlain = 0,       // the root, AddTextChild's nodes, an empty declaration
    kNodeElement = 1,     // Name: the tag name as written
    kNodeText = 2,        // Name "PCDATA", Text: the raw text
    kNodeComment = 3,     // Name "!", Text: the body without its "--" marks
    kNodeDeclaration = 4, // Name "!" and the first word, Text: the rest
    kNodeCData = 5,       // Name "CDATA", Text: the content
};

class TTagNode : public THierarchyNode {
public:
    // The element ended at its start tag: an empty element or "/>".
    bool Empty = false;

    TTagNode* AddNode(std::unique_ptr<TTagNode> node);
    // The child at index when it is a TTagNode, else null; throws
    // std::out_of_range for an index outside the children.
    TTagNode* GetNode(int index) const;
    // Appends the Text of every text node at or below this one, in
    // document order, as written (entities and white space untouched).
    void AppendText(std::string& s) const;
    std::string GetText() const;
};
