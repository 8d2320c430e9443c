#pragma once
// One run of THTMLParser::Parse over one document: the tokenizer state,
// the open elements and the node making.

#include "HTMLParserStack.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class THTMLParser;
class TTagNode;

class THTMLParseRun {
public:
    THTMLParseRun(THTMLParser& parser, std::string_view document);
    // False when reading stopped at the node bound.
    bool Run();

private:
    enum State : std::uint8_t {
        sText = 0,
        sStartTag = 1,
        sEndTag = 3,
        sComment = 4,
        sDeclaration = 5,
        sDeclarationComment = 6,
        sBracketed = 7,
    };

    void Act(char c);
    std::string_view TakeToken();
    void StartToken();
    char PeekAhead(std::size_t n) const; // the n-th character after Pos, NUL past the end

    void StartTagComplete();
    void EndTagComplete();
    void AppendText(std::string_view token);
    void AppendComment(std::string_view token);
    void AppendDeclaration(std::string_view token);
    // Appends to the open element on top, or to the root; null, and the
    // node dropped, once the document has as many nodes as it may, or they
    // would hold more than they may.
    TTagNode* AppendToCurrent(std::unique_ptr<TTagNode> node);

    // "<text> [Row:R,Col:C]" for the character at Pos.
    void Warn(const QString& text);
    void WhereIs(std::size_t pos, int& row, int& col);

    THTMLParser& FParser;
    std::string_view S;
    std::size_t Pos = 0;
    char PrevChar = '\0';
    State FState = sText;
    std::size_t TokenStart = 0;
    std::size_t TokenLen = 0;
    TStack FStack;
    qint64 FNodes = 0;
    qint64 FTreeBytes = 0;
    bool FStopped = false;
    // Rows and columns are counted only up to where a warning needs them.
    std::size_t FRowColPos = 0;
    int FRow = 1;
    int FCol = 1;
};
