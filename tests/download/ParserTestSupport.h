#pragma once
// Reading a parse back as text: the tree in a compact notation, the
// elements reported and the warnings, in order.
//
//   element   name(param,param)/{children}   "/": ended at its start tag
//   text      "text"
//   comment   <!--text-->
//   declaration  !name:text
//   CDATA     CDATA[text]
//   plain     @text

#include "HTMLParser.h"

#include <string>
#include <vector>

inline std::string DumpNode(const THierarchyNode& node);

inline std::string DumpChildren(const THierarchyNode& node)
{
    std::string out;
    for (int i = 0; i < node.ChildCount(); ++i)
        out += (i ? " " : "") + DumpNode(*node.GetChild(i));
    return out;
}

inline std::string DumpNode(const THierarchyNode& node)
{
    switch (node.Kind) {
    case kNodeText:
        return '"' + node.Text + '"';
    case kNodeComment:
        return "<!--" + node.Text + "-->";
    case kNodeDeclaration:
        return node.Name + ':' + node.Text;
    case kNodeCData:
        return "CDATA[" + node.Text + ']';
    case kNodePlain:
        return '@' + node.Text;
    default:
        break;
    }
    std::string out = node.Name;
    if (!node.Params.IsEmpty()) {
        out += '(';
        for (int i = 0; i < node.Params.Count(); ++i)
            out += (i ? "," : "") + node.Params[i];
        out += ')';
    }
    const auto* tag = dynamic_cast<const TTagNode*>(&node);
    if (tag && tag->Empty)
        out += '/';
    if (node.ChildCount() > 0)
        out += '{' + DumpChildren(node) + '}';
    return out;
}

struct ParseRecord {
    std::string Tree;
    std::vector<std::string> Tags;     // names of the reported elements
    std::vector<std::string> Warnings; // as UTF-8
    bool Result = false;
};

inline ParseRecord ParseAndRecord(THTMLParser& parser, std::string_view page)
{
    ParseRecord record;
    parser.OnHTMLTag = [&](THTMLParser&, TTagNode& node) { record.Tags.push_back(node.Name); };
    parser.OnSyntaxWarning = [&](THTMLParser&, const QString& text) { record.Warnings.push_back(text.toStdString()); };
    record.Result = parser.Parse(page);
    record.Tree = DumpChildren(parser.Tree());
    parser.OnHTMLTag = nullptr;
    parser.OnSyntaxWarning = nullptr;
    return record;
}

inline ParseRecord ParseAndRecord(std::string_view page)
{
    THTMLParser parser;
    return ParseAndRecord(parser, page);
}
