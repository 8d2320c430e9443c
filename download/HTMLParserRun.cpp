/*
 * Tokenizes one document in a single forward pass. Run skips each run of characters that have no
 * meaning in the current state, counting them into the current token, and hands every other
 * character to Act. Act changes state and, at a closing ">" or a new "<", turns the token into a
 * node. Each node goes under the top open element of FStack, or under the root, and is counted and
 * weighed against the limits; once a limit is reached, FStopped ends the pass.
 */
#include "HTMLParserRun.h"

#include "HTMLParser.h"
#include "HTMLParserElements.h"
#include "PageText.h"
#include "htmlmisc.h"

#include <algorithm>
#include <bit>

namespace {

// Per state, the characters that may do more than count: the rest are
// skipped in runs.
struct SpecialTable {
    // One row per State value, indexed by that value. A character not marked for the current state
    // can only extend the token.
    std::array<std::array<bool, 256>, 8> Special{};
    constexpr SpecialTable()
    {
        const auto mark = [this](int state, std::string_view chars) {
            for (const char c : chars)
                Special[static_cast<std::size_t>(state)][static_cast<unsigned char>(c)] = true;
        };
        mark(0, "<>");
        // Inside a start tag, "!", "?" and "/" matter too, but only right after "<", where they
        // turn the tag into a comment, a declaration or an end tag; the exception is a "/" just
        // before ">".
        mark(1, "<>!?/");
        mark(3, "<>");
        mark(4, ">");
        // In a declaration, "-" can open a comment within it and "[" a bracketed part. Within
        // those, ">" is not a stop: state 6 watches only for ">" and "-", and state 7 only for
        // "]".
        mark(5, "<>-[");
        mark(6, ">-");
        mark(7, "]");
    }
};
constexpr SpecialTable kSpecial;

bool IsBlankOrBreak(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Trimming as the old string routines do: every character up to and
// including the blank goes.
bool IsTrimmed(char c)
{
    // Every control character counts as blank here, not only space, tab and line breaks.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && IsTrimmed(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view Trim(std::string_view s)
{
    s = TrimRight(s);
    while (!s.empty() && IsTrimmed(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string LowerAscii(std::string_view s)
{
    std::string lower(s);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// A heap block as glibc's malloc lays it out: a header, 16-byte steps, at
// least 32 bytes.
std::size_t HeapBlock(std::size_t bytes)
{
    // Adds an 8-byte header and rounds up to 16, with 32 as the least. For example, 100 bytes
    // gives (100 + 23) & ~15 = 112, and 10 bytes gives 32.
    return std::max<std::size_t>(32, (bytes + 8 + 15) & ~std::size_t(15));
}

std::size_t HeapOf(const std::string& s)
{
    // A capacity up to 15 fits inside the string object itself and costs no heap block. A capacity
    // of 30 costs HeapBlock(31) = 48.
    return s.capacity() > 15 ? HeapBlock(s.capacity() + 1) : 0;
}

// What a node holds: itself, its texts, its attributes (a vector grown by
// doubling), and its place among its parent's children (grown alike).
qint64 Weight(const TTagNode& node)
{
    // The two pointers stand for the node's slot in its parent's child list, which can be up to
    // twice its share once that list has grown by doubling.
    std::size_t bytes = HeapBlock(sizeof(TTagNode)) + HeapOf(node.Name) + HeapOf(node.Text) + 2 * sizeof(void*);
    if (const auto count = static_cast<std::size_t>(node.Params.Count()); count > 0)
        bytes += HeapBlock(std::bit_ceil(count) * sizeof(std::string));
    for (const std::string& param : node.Params)
        bytes += HeapOf(param);
    return static_cast<qint64>(bytes);
}

std::unique_ptr<TTagNode> MakeNode(qint32 kind)
{
    auto node = std::make_unique<TTagNode>();
    node->Kind = kind;
    return node;
}

} // namespace

// S only views the document, so the document must outlive the run.
THTMLParseRun::THTMLParseRun(THTMLParser& parser, std::string_view document) : FParser(parser), S(document)
{
}

// Returns true also when the document ends inside a tag, a comment or a declaration.
bool THTMLParseRun::Run()
{
    const std::size_t n = S.size();
    while (Pos < n && !FStopped) {
        const auto& special = kSpecial.Special[FState];
        std::size_t end = Pos;
        while (end < n && !special[static_cast<unsigned char>(S[end])])
            ++end;
        if (end > Pos) {
            // A skipped run still sets PrevChar to its last character, so Act always sees the true
            // previous character.
            TokenLen += end - Pos;
            PrevChar = S[end - 1];
            Pos = end;
            continue;
        }
        const char c = S[Pos];
        Act(c);
        PrevChar = c;
        ++Pos;
    }
    // Elements still open get no event; an unfinished token is dropped.
    return !FStopped;
}

char THTMLParseRun::PeekAhead(std::size_t n) const
{
    return Pos + n < S.size() ? S[Pos + n] : '\0';
}

void THTMLParseRun::StartToken()
{
    // The token begins after the character being handled, so the "<", "!" or "/" that opened it is
    // never part of it.
    TokenStart = Pos + 1;
    TokenLen = 0;
}

std::string_view THTMLParseRun::TakeToken()
{
    const std::string_view token = S.substr(TokenStart, TokenLen);
    StartToken();
    return token;
}

void THTMLParseRun::Act(char c)
{
    // Act runs with PrevChar holding the character before c; Run updates it only afterwards.
    switch (c) {
    case '<':
        if (FState == sStartTag) {
            // Stays in the tag's text.
            Warn(QStringLiteral("Unexpected \"<\" encountered"));
            ++TokenLen;
        } else if (FState == sText || FState == sEndTag || FState == sDeclaration) {
            // Text up to the "<" becomes a text node. After an end tag or a declaration cut short
            // by "<", that unfinished token goes in as text too.
            if (TokenLen > 0)
                AppendText(TakeToken());
            else
                TokenStart = Pos + 1;
            FState = sStartTag;
        } else {
            ++TokenLen;
        }
        return;
    case '>':
        switch (FState) {
        case sStartTag:
            // StartTagComplete still finds the "/" of "/>" in PrevChar, though that "/" was left
            // out of the token.
            StartTagComplete();
            FState = sText;
            return;
        case sEndTag:
            EndTagComplete();
            FState = sText;
            return;
        case sComment: {
            // The comment ends only when the text so far ends in "--", trailing blanks aside. In
            // "<!-- a > b -->", the first ">" stays in the body.
            const std::string_view token = TrimRight(S.substr(TokenStart, TokenLen));
            if (token.size() >= 2 && token.substr(token.size() - 2) == "--") {
                AppendComment(TakeToken());
                FState = sText;
            } else {
                ++TokenLen;
            }
            return;
        }
        case sDeclaration:
            AppendDeclaration(TakeToken());
            FState = sText;
            return;
        case sBracketed:
            ++TokenLen;
            return;
        default: // text, comment inside a declaration: stays in the token
            Warn(QStringLiteral("Unexpected \">\" encountered"));
            ++TokenLen;
            return;
        }
    case '!':
        if (FState == sStartTag && PrevChar == '<') {
            // PeekAhead(1) is the character right after "!", so "<!--" opens a comment and any
            // other "<!" opens a declaration.
            FState = (PeekAhead(1) == '-' && PeekAhead(2) == '-') ? sComment : sDeclaration;
            StartToken();
        } else {
            ++TokenLen;
        }
        return;
    case '?':
        if (FState == sStartTag && PrevChar == '<') {
            // "<?xml version="1.0"?>" gives the token "xml version="1.0"?", which becomes Name
            // "!xml" with Text "version="1.0"?".
            FState = sDeclaration;
            StartToken();
        } else {
            ++TokenLen;
        }
        return;
    case '/':
        if (FState == sStartTag && PrevChar == '<') {
            FState = sEndTag;
            StartToken();
        } else if (FState == sStartTag && PeekAhead(1) == '>') {
            // The "/" of "/>" stays out of the tag's text.
        } else {
            ++TokenLen;
        }
        return;
    case '-':
        // "--" after a blank opens a comment within a declaration, where ">" no longer ends it;
        // the next "--" closes it again. The second dash of each pair leaves the state as it is,
        // because its next character is not "-".
        if (FState == sDeclaration && IsBlankOrBreak(PrevChar) && PeekAhead(1) == '-')
            FState = sDeclarationComment;
        else if (FState == sDeclarationComment && PeekAhead(1) == '-')
            FState = sDeclaration;
        ++TokenLen;
        return;
    case '[':
        if (FState == sDeclaration)
            FState = sBracketed;
        ++TokenLen;
        return;
    case ']':
        // "<![CDATA[x]]>" stays bracketed up to "]]", and only the ">" after it ends the
        // declaration. The token is "[CDATA[x]]".
        if (FState == sBracketed && PeekAhead(1) == '>')
            FState = sDeclaration;
        ++TokenLen;
        return;
    default:
        ++TokenLen;
        return;
    }
}

TTagNode* THTMLParseRun::AppendToCurrent(std::unique_ptr<TTagNode> node)
{
    const qint64 weight = Weight(*node);
    // The limit is tested before counting. Subtracting from the limit, instead of adding the
    // weight to the total, keeps the sum from overflowing. Only the first refusal warns.
    if (FNodes >= FParser.FLimits.MaxNodes || weight > FParser.FLimits.MaxTreeBytes - FTreeBytes) {
        if (!FStopped)
            Warn(QStringLiteral("Document too large"));
        FStopped = true;
        return nullptr;
    }
    ++FNodes;
    FTreeBytes += weight;
    TTagNode* current = FStack.PeekNode();
    return (current ? current : FParser.FTree.get())->AddNode(std::move(node));
}

void THTMLParseRun::StartTagComplete()
{
    auto node = MakeNode(kNodeElement);
    SplitTag(TakeToken(), node->Params, node->Name, FParser.FLimits.MaxAttributes);
    std::string lower = LowerAscii(node->Name);

    // Only the top open element is checked, and at most one is popped. A repeated "li" closes the
    // open "li", and a block start tag closes an open "p". An element closed this way gets no
    // OnHTMLTag event.
    const std::string_view top = FStack.PeekName();
    if (lower == top && IsOptionalEndElement(top))
        FStack.Pop();
    else if (top == "p" && IsBlockElement(lower))
        FStack.Pop();

    TTagNode* element = AppendToCurrent(std::move(node));
    if (!element)
        return;
    // An empty element is reported at once and never opened. Past MaxDepth, the element stays in
    // the tree but is not pushed, so what follows it goes to its parent.
    if (IsEmptyElement(lower) || PrevChar == '/') {
        element->Empty = true;
        FParser.DoHTMLTag(*element);
    } else if (FStack.Count() >= FParser.FLimits.MaxDepth) {
        if (FParser.HasWarningHandler())
            Warn(QStringLiteral("Elements nested too deeply: ") + DecodePageText(lower));
    } else {
        FStack.Push(std::move(lower), element);
    }
}

void THTMLParseRun::EndTagComplete()
{
    const std::string lower = LowerAscii(TakeToken());
    // An end tag that matches no open element changes nothing.
    if (!FStack.Contains(lower)) {
        if (FParser.HasWarningHandler())
            Warn(QStringLiteral("End tag found without matching start tag: ") + DecodePageText(lower));
        return;
    }
    bool finished = false;
    while (!finished) {
        // Pops down to the nearest element of that name, reporting each one on the way, innermost
        // first. With html, body, p and b open, "</p>" reports b, then p. The test on Count ends
        // the loop at the bottom entry.
        finished = FStack.PeekName() == lower || FStack.Count() <= 1;
        if (TTagNode* node = FStack.PeekNode())
            FParser.DoHTMLTag(*node);
        FStack.Pop();
    }
}

void THTMLParseRun::AppendText(std::string_view token)
{
    auto node = MakeNode(kNodeText);
    node->Name = "PCDATA";
    node->Text.assign(token);
    AppendToCurrent(std::move(node));
}

void THTMLParseRun::AppendComment(std::string_view token)
{
    auto node = MakeNode(kNodeComment);
    std::string_view t = Trim(token);
    // The token starts after "!", so "<!-- hi -->" gives "-- hi --" and then the Text "hi".
    if (t.substr(0, 2) == "--") {
        node->Name = "!";
        t.remove_prefix(2);
        if (t.size() >= 2 && t.substr(t.size() - 2) == "--")
            t.remove_suffix(2);
        node->Text.assign(Trim(t));
    }
    AppendToCurrent(std::move(node));
}

void THTMLParseRun::AppendDeclaration(std::string_view token)
{
    auto node = MakeNode(kNodePlain);
    std::string_view t = Trim(token);
    if (t.empty()) {
        // An empty declaration stays a plain node.
    } else if (t.substr(0, 6) == "[CDATA") {
        node->Kind = kNodeCData;
        node->Name = "CDATA";
        t.remove_prefix(6);
        // From "[CDATA[x]]", removing "[CDATA" and the last two characters leaves "[x", and then
        // Text is "x".
        t.remove_suffix(std::min<std::size_t>(2, t.size()));
        t = Trim(t);
        if (!t.empty())
            node->Text.assign(t.substr(1)); // without the "[" that opened the content
    } else {
        node->Kind = kNodeDeclaration;
        // Only a space splits the first word from the rest: "DOCTYPE html" gives Name "!DOCTYPE"
        // with Text "html".
        const std::size_t blank = t.find(' ');
        node->Name = "!";
        if (blank == std::string_view::npos) {
            node->Name.append(t);
        } else {
            node->Name.append(t.substr(0, blank));
            node->Text.assign(t.substr(blank + 1));
        }
    }
    AppendToCurrent(std::move(node));
}

void THTMLParseRun::WhereIs(std::size_t pos, int& row, int& col)
{
    // Warnings come in document order, so the count only moves forward.
    for (; FRowColPos < pos; ++FRowColPos) {
        // The characters before pos are counted. A newline starts the next row at column 1, and so
        // does any character once the column has passed 256.
        if (S[FRowColPos] == '\n' || FCol > 256) {
            ++FRow;
            FCol = 1;
        } else {
            ++FCol;
        }
    }
    row = FRow;
    col = FCol;
}

void THTMLParseRun::Warn(const QString& text)
{
    if (!FParser.HasWarningHandler())
        return;
    int row = 0;
    int col = 0;
    // Pos only grows, which keeps the forward-only count in WhereIs right.
    WhereIs(Pos, row, col);
    FParser.DoSyntaxWarning(text + QStringLiteral(" [Row:%1,Col:%2]").arg(row).arg(col));
}
