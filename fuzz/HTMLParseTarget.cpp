// THTMLParser on any page: the tree hangs together (each child knows its
// parent and place, no deeper than the bound, with no more attributes than
// the bound), every element reported is an element of the tree and is
// reported once, the texts of the text nodes stand in the page in document
// order, warnings carry a row and a column in range, and a second parse of
// the same page gives the same tree. The map links found as the elements
// close have captions of at most kMaxCaptionLength characters (the
// element's text when it is short) and addresses of at most
// kMaxLocationBytes.

#include "CatalogueLinks.h"
#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "HTMLParser.h"
#include "PageText.h"

#include <QRegularExpression>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxAttributes = 16;

struct Walk {
    std::vector<const THierarchyNode*> Nodes; // document order
    std::string Dump;
};

// Depth first without recursion; checks the links on the way.
Walk WalkTree(const TTagNode& root)
{
    Walk walk;
    struct Item {
        const THierarchyNode* Node;
        int Depth;
    };
    std::vector<Item> pending{{&root, 0}};
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        const THierarchyNode* node = item.Node;
        FUZZ_CHECK(item.Depth <= kMaxDepth + 2);
        walk.Nodes.push_back(node);
        walk.Dump += std::to_string(node->Kind) + '|' + node->Name + '|' + node->Text + '|' + std::to_string(node->ChildCount()) + ';';
        for (int i = node->ChildCount() - 1; i >= 0; --i) {
            const THierarchyNode* child = node->GetChild(i);
            FUZZ_CHECK(child->GetParent() == node);
            FUZZ_CHECK(child->GetIndex() == i);
            FUZZ_CHECK(child->Kind >= kNodePlain && child->Kind <= kNodeCData);
            FUZZ_CHECK(child->Params.Count() <= kMaxAttributes);
            pending.push_back({child, item.Depth + 1});
        }
    }
    return walk;
}

// The element's text as GetText gives it, but no more than limit + 1
// bytes: enough to tell whether it is longer than limit.
std::string TextUpTo(const THierarchyNode& element, std::size_t limit)
{
    std::string text;
    std::vector<const THierarchyNode*> pending{&element};
    while (!pending.empty() && text.size() <= limit) {
        const THierarchyNode* node = pending.back();
        pending.pop_back();
        if (node->Kind == kNodeText) {
            text.append(node->Text, 0, limit + 1 - text.size());
            continue;
        }
        for (int i = node->ChildCount() - 1; i >= 0; --i)
            pending.push_back(node->GetChild(i));
    }
    return text;
}

} // namespace

int FuzzHTMLParse(const std::uint8_t* data, std::size_t size)
{
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    THTMLParser parser;
    parser.SetLimits({.MaxDocumentBytes = 1 << 20, .MaxDepth = kMaxDepth, .MaxNodes = 200000, .MaxTreeBytes = 16 << 20,
                      .MaxAttributes = kMaxAttributes});
    std::vector<const TTagNode*> reported;
    std::vector<QString> warnings;
    TMapLinkFinder links;
    parser.OnHTMLTag = [&](THTMLParser& sender, TTagNode& node) {
        FUZZ_CHECK(sender.Parsing());
        FUZZ_CHECK(node.Kind == kNodeElement);
        reported.push_back(&node);
        if (const std::optional<TMapLink> link = links.Find(node)) {
            FUZZ_CHECK(link->Caption.size() <= kMaxCaptionLength);
            FUZZ_CHECK(node.Params.Values("href").size() <= kMaxLocationBytes);
            // Up to four bytes a character are read before the cut.
            constexpr std::size_t kBytes = 4 * kMaxCaptionLength;
            const std::string text = TextUpTo(node, kBytes);
            if (text.size() <= kBytes) {
                QString whole = DecodePageText(text);
                if (whole.size() > kMaxCaptionLength)
                    whole.truncate(whole[kMaxCaptionLength - 1].isHighSurrogate() ? kMaxCaptionLength - 1 : kMaxCaptionLength);
                FUZZ_CHECK(link->Caption == whole);
            } else {
                FUZZ_CHECK(link->Caption.size() >= kMaxCaptionLength - 1);
            }
        }
    };
    parser.OnSyntaxWarning = [&](THTMLParser&, const QString& text) { warnings.push_back(text); };
    parser.Parse(page);
    FUZZ_CHECK(!parser.Parsing());

    const Walk walk = WalkTree(parser.Tree());
    const std::set<const THierarchyNode*> inTree(walk.Nodes.begin(), walk.Nodes.end());
    std::set<const TTagNode*> seen;
    for (const TTagNode* node : reported) {
        FUZZ_CHECK(inTree.count(node) == 1);
        FUZZ_CHECK(seen.insert(node).second);
    }

    std::size_t from = 0;
    for (const THierarchyNode* node : walk.Nodes) {
        if (node->Kind != kNodeText)
            continue;
        FUZZ_CHECK(!node->Text.empty());
        const std::size_t at = page.find(node->Text, from);
        FUZZ_CHECK(at != std::string_view::npos);
        from = at + node->Text.size();
    }

    static const QRegularExpression where(QStringLiteral("\\[Row:(\\d+),Col:(\\d+)\\]$"));
    for (const QString& warning : warnings) {
        if (warning == QLatin1String("Document too large"))
            continue;
        const QRegularExpressionMatch match = where.match(warning);
        FUZZ_CHECK(match.hasMatch());
        const qint64 row = match.captured(1).toLongLong();
        const int col = match.captured(2).toInt();
        FUZZ_CHECK(row >= 1 && row <= static_cast<qint64>(size) + 1);
        FUZZ_CHECK(col >= 1 && col <= 257);
    }

    THTMLParser again;
    again.SetLimits(parser.Limits());
    again.Parse(page);
    FUZZ_CHECK(WalkTree(again.Tree()).Dump == walk.Dump);
    return 0;
}
