#pragma once
// Which elements of the catalogue page offer a map set: links ("a" in any
// letter case) whose href, found by the name=value lookup of the element's
// attributes, contains "map" (letter case significant).

#include "HTMLParserNode.h"

#include <QString>
#include <optional>
#include <string>
#include <unordered_map>

struct TMapLink {
    QString Caption;  // the raw link text: entities and white space as written
    QString Location; // the href as written, not resolved against the page
};

// A caption is the text below its link, which on a hostile page can be
// megabytes, under a thousand nested links: each is cut to this many
// characters.
inline constexpr qsizetype kMaxCaptionLength = 1000;

// A longer href is no map set: more than any server takes in a request
// line, and a text of megabytes costs seconds at every repaint of a list.
inline constexpr std::size_t kMaxLocationBytes = 8000;

// Finds the map sets of one parsed page, element by element as the parser
// closes them. The text of a link already found is kept (cut), so a link
// around it takes that instead of walking and copying the same text again:
// the work of a page is bounded by its nodes, whatever its nesting.
class TMapLinkFinder {
public:
    // The map set the element offers, or nothing (also when its href is
    // longer than kMaxLocationBytes). Elements are handed over
    // as the parser closes them: inner ones first.
    std::optional<TMapLink> Find(const TTagNode& element);
    // Forgets the links found: before every parse, since the nodes of the
    // last one are gone.
    void Clear() { FFound.clear(); }

private:
    struct Text {
        std::string Bytes; // at most kMaxCaptionBytes
        bool Full = false; // more text may have been left out
    };
    Text CaptionBytes(const TTagNode& element);

    // Links found whose text no enclosing link has taken yet.
    std::unordered_map<const THierarchyNode*, Text> FFound;
};
