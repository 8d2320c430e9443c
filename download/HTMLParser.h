#pragma once
// A tolerant HTML reader: one pass, character by character, building a
// tree of TTagNode under a root it owns and reporting each element when it
// is closed. Markup it cannot place is reported with its row and column,
// and reading goes on. Nothing is validated, no entity decoded, no white
// space changed. Pages come from the web: their size, nesting depth, node
// count, the memory their nodes hold and the attributes of a tag are
// bounded, and nothing here recurses.

#include "HTMLParserNode.h"

#include <QString>
#include <functional>
#include <memory>
#include <string_view>

struct THTMLParserLimits {
    // The getter keeps at most this much of a page in memory too.
    qint64 MaxDocumentBytes = qint64(16) * 1024 * 1024;
    // Open elements; a start tag deeper than this is kept as a node but
    // not opened, so what follows it goes to its parent.
    int MaxDepth = 1000;
    // Nodes of one document; reading stops there.
    qint64 MaxNodes = 1000 * 1000;
    // The memory the nodes of one document hold, weighed as the heap lays
    // them out (the smallest nodes some 160 bytes each, attributes and
    // texts on top); reading stops there too. Far beyond any catalogue,
    // it keeps a hostile page of 16 MB within a few hundred MB in all.
    qint64 MaxTreeBytes = qint64(128) * 1024 * 1024;
    // Attributes kept of one start tag; the rest of the tag is not read.
    int MaxAttributes = 1000;
};

class THTMLParser;
using THTMLTagNotifyEvent = std::function<void(THTMLParser& sender, TTagNode& node)>;
using TSyntaxNotifyEvent = std::function<void(THTMLParser& sender, const QString& text)>;

class THTMLParser {
public:
    THTMLParser();
    ~THTMLParser();
    THTMLParser(const THTMLParser&) = delete;
    THTMLParser& operator=(const THTMLParser&) = delete;

    // Fired for each element as it is closed by its end tag, or at once for
    // an empty element and a start tag ending in "/>". The node belongs to
    // Tree: valid until the next Parse or Clear, or the parser's end.
    THTMLTagNotifyEvent OnHTMLTag;
    TSyntaxNotifyEvent OnSyntaxWarning;

    bool Parsing() const { return FParsing; }
    // The root of the last document: a plain node without a name.
    TTagNode& Tree() { return *FTree; }
    const TTagNode& Tree() const { return *FTree; }

    const THTMLParserLimits& Limits() const { return FLimits; }
    void SetLimits(const THTMLParserLimits& limits) { FLimits = limits; }

    // Reads a document (bytes as received) into Tree, firing the events on
    // the way. Returns at once, false, when called from one of the events.
    // A document beyond the limits gives the warning "Document too large":
    // false, with nothing read when it is too long, or with the nodes so
    // far when it has too many or they hold too much. True otherwise.
    bool Parse(std::string_view document);
    // Frees every node of the last document. Nothing while Parse runs: the
    // open elements are in use.
    void Clear();

private:
    friend class THTMLParseRun;
    void DoHTMLTag(TTagNode& node);
    void DoSyntaxWarning(const QString& text);
    // Warning texts are made only when someone listens.
    bool HasWarningHandler() const { return static_cast<bool>(OnSyntaxWarning); }

    std::unique_ptr<TTagNode> FTree;
    THTMLParserLimits FLimits;
    bool FParsing = false;
};
