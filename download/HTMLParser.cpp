/*
 * THTMLParser owns the tag tree, blocks nested runs with FParsing and hands the parse to
 * THTMLParseRun, which reports through DoHTMLTag and DoSyntaxWarning.
 */
#include "HTMLParser.h"

#include "HTMLParserRun.h"

THTMLParser::THTMLParser() : FTree(std::make_unique<TTagNode>())
{
}

THTMLParser::~THTMLParser() = default;

void THTMLParser::Clear()
{
    // This is ignored during a run, so an event handler cannot empty the tree being filled.
    if (!FParsing)
        FTree->Clear();
}

void THTMLParser::DoHTMLTag(TTagNode& node)
{
    if (OnHTMLTag)
        OnHTMLTag(*this, node);
}

void THTMLParser::DoSyntaxWarning(const QString& text)
{
    if (OnSyntaxWarning)
        OnSyntaxWarning(*this, text);
}

bool THTMLParser::Parse(std::string_view document)
{
    // A Parse called from inside an event returns false.
    if (FParsing)
        return false;
    FTree->Clear();
    // Cleared again however the run ends, an event's exception included.
    struct ParsingFlag {
        bool& Flag;
        explicit ParsingFlag(bool& flag) : Flag(flag) { Flag = true; }
        ~ParsingFlag() { Flag = false; }
    } parsing(FParsing);

    // A document over the limit leaves an empty tree and a warning.
    if (static_cast<qint64>(document.size()) > FLimits.MaxDocumentBytes) {
        DoSyntaxWarning(QStringLiteral("Document too large"));
        return false;
    }
    THTMLParseRun run(*this, document);
    return run.Run();
}
