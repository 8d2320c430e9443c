#include "registry/RegistryError.h"
#include "registry/RegistryLines.h"
#include "registry/RegistryNames.h"
#include "registry/RegistryText.h"

#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

void SkipBlanks(QStringView s, qsizetype& pos)
{
    while (pos < s.size() && IsBlank(s[pos]))
        ++pos;
}

// A backslash that escapes the next character: only \\ and \" do.
bool IsEscape(QStringView s, qsizetype pos)
{
    return s[pos] == u'\\' && pos + 1 < s.size() && (s[pos + 1] == u'\\' || s[pos + 1] == u'"');
}

// A quoted text starting at s[pos]; pos ends after the closing quote.
// Quotes and backslashes are found with indexOf, which is fast, and the
// text is copied in runs between escapes: a character at a time makes a
// big file slow to read.
std::optional<QString> ReadQuoted(QStringView s, qsizetype& pos)
{
    qsizetype run = pos + 1; // start of the text not yet copied
    qsizetype from = run;    // where to look for the next backslash
    qsizetype quote = s.indexOf(QChar(u'"'), from);
    QString out;
    while (quote >= 0) {
        const qsizetype slash = s.first(quote).indexOf(QChar(u'\\'), from);
        if (slash < 0) {
            pos = quote + 1;
            // Appended to an empty string, the text would get room to grow:
            // memory the tree keeps for nothing.
            if (out.isEmpty())
                return s.sliced(run, quote - run).toString();
            out += s.sliced(run, quote - run);
            return out;
        }
        from = slash + 1;
        if (IsEscape(s, slash)) {
            if (out.isEmpty())
                out.reserve(s.size() - run); // no more than the rest of the line
            out += s.sliced(run, slash - run);
            run = slash + 1; // the escaped character starts the next run
            ++from;
            if (slash + 1 == quote)
                quote = s.indexOf(QChar(u'"'), from);
        }
    }
    return std::nullopt;
}

std::optional<quint32> ParseHexNumber(QStringView digits)
{
    // Plain digits only: toUInt alone would also take a sign or "0x".
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return std::nullopt;
    }
    return digits.toUInt(nullptr, 16);
}

// Hex digits, commas and blanks, maybe a backslash for one more line.
bool CanContinueHexData(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ',' || c == ' ' ||
               c == '\t' || c == '\\';
    });
}

std::optional<QByteArray> ParseHexBytes(QStringView list)
{
    QByteArray bytes;
    if (list.trimmed().isEmpty())
        return bytes;
    // Every comma-separated part, empty ones too; one at a time, as a list
    // of them would take many times the data's memory.
    bytes.reserve(list.count(u',') + 1);
    for (const QStringView token : list.tokenize(u',')) {
        const QStringView digits = token.trimmed();
        const std::optional<quint32> byte = digits.size() <= 2 ? ParseHexNumber(digits) : std::nullopt;
        if (!byte)
            return std::nullopt;
        bytes.append(static_cast<char>(*byte));
    }
    return bytes;
}

std::optional<RegistryData> ParseHexData(QStringView data)
{
    // data follows "hex": either ":" or "(type):"
    quint32 type = RegistryTypeBinary;
    if (data.startsWith(u'(')) {
        const qsizetype close = data.indexOf(u')');
        if (close < 0)
            return std::nullopt;
        const std::optional<quint32> number = ParseHexNumber(data.sliced(1, close - 1));
        if (!number)
            return std::nullopt;
        type = *number;
        data = data.sliced(close + 1);
    }
    if (!data.startsWith(u':'))
        return std::nullopt;
    const std::optional<QByteArray> bytes = ParseHexBytes(data.sliced(1));
    if (!bytes)
        return std::nullopt;
    return RegistryData(RegistryBytes{type, *bytes});
}

std::optional<RegistryData> ParseData(QStringView data)
{
    if (data.startsWith(u'"')) {
        qsizetype pos = 0;
        std::optional<QString> text = ReadQuoted(data, pos);
        if (!text || !data.sliced(pos).trimmed().isEmpty())
            return std::nullopt;
        return RegistryData(std::move(*text));
    }
    if (data.startsWith(u"dword:", Qt::CaseInsensitive)) {
        const std::optional<quint32> number = ParseHexNumber(data.sliced(6).trimmed());
        return number ? std::optional<RegistryData>(RegistryData(*number)) : std::nullopt;
    }
    if (data.startsWith(u"hex", Qt::CaseInsensitive))
        return ParseHexData(data.sliced(3).trimmed());
    return std::nullopt;
}

struct NameAndData {
    QString Name;
    QStringView Data; // trimmed
};

std::optional<NameAndData> SplitValueLine(QStringView line)
{
    qsizetype pos = 0;
    SkipBlanks(line, pos);
    NameAndData result;
    if (pos < line.size() && line[pos] == u'@') {
        ++pos;
    } else if (pos < line.size() && line[pos] == u'"') {
        std::optional<QString> name = ReadQuoted(line, pos);
        if (!name)
            return std::nullopt;
        result.Name = std::move(*name);
    } else {
        return std::nullopt;
    }
    SkipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != u'=')
        return std::nullopt;
    result.Data = line.sliced(pos + 1).trimmed();
    return result;
}

// Bytes of text as UTF-8, as the writer gives it.
qsizetype Utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : c.isSurrogate() ? 2 : 3; // a pair: 4
    }
    return bytes;
}

// Leading blanks, then "[": a header, whether it can be read or not.
bool StartsAsHeader(QByteArrayView line)
{
    qsizetype at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    return at < line.size() && line[at] == '[';
}

class Reader {
public:
    // fileSize: the size of the whole text, which bounds what the headers
    // of a rewrite may take (see RegistryHeaderAllowance).
    Reader(RegistryLines& lines, qint64 fileSize)
        : FLines(lines), FHeaderBudget(fileSize + RegistryHeaderAllowance)
    {
    }

    RegistryParseResult Run()
    {
        bool headerSeen = false;
        while (FLines.Peek()) {
            const int lineNumber = FLineCount + 1;
            const std::optional<QStringView> line = TakeLine();
            if (!line) {
                // A header that cannot be read still ends the key before
                // it: the values below it are not that key's.
                if (FUnreadableHeader)
                    FCurrent = nullptr;
                Bad(lineNumber);
                continue;
            }
            const QStringView trimmed = line->trimmed();
            if (trimmed.isEmpty())
                continue;
            if (!headerSeen) {
                headerSeen = true;
                if (trimmed == u"REGEDIT4")
                    continue;
                Bad(lineNumber); // then read the line like any other
            }
            if (trimmed.startsWith(u';')) {
                // CRs at the end belong to the line end (CR CR LF, say):
                // written back before an LF, one would be read as part of
                // the line end, and the comment would change every save.
                QStringView comment = *line;
                while (comment.endsWith(u'\r'))
                    comment.chop(1);
                FComments.append(comment.toString());
                continue;
            }
            const bool ok = trimmed.startsWith(u'[') ? OpenKey(trimmed) : AddValue(*line, lineNumber);
            if (!ok)
                Bad(lineNumber);
        }
        FResult.Tree.AddTrailingComments(FComments);
        return std::move(FResult);
    }

private:
    // The next line decoded, or nothing when it is not valid UTF-8. Valid
    // until the next call: every line is decoded into the same buffer, as
    // a string per line costs more than the rest of the reading.
    std::optional<QStringView> TakeLine()
    {
        QByteArrayView bytes = *FLines.Peek();
        if (FLineCount++ == 0 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        FLines.Take(); // the bytes stay as they are until the next Peek
        if (!bytes.isValidUtf8()) {
            FUnreadableHeader = StartsAsHeader(bytes);
            return std::nullopt;
        }
        if (FLine.size() < bytes.size())
            FLine.resize(bytes.size()); // UTF-16 needs no more units than UTF-8 bytes
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        const QChar* const end = decoder.appendToBuffer(FLine.data(), bytes);
        return QStringView(FLine.constData(), end);
    }

    void Bad(int lineNumber)
    {
        // A first line that is no header may fail again as an entry.
        if (FResult.UnparsableLines.isEmpty() || FResult.UnparsableLines.back() != lineNumber)
            FResult.UnparsableLines.append(lineNumber);
    }

    bool OpenKey(QStringView header)
    {
        FCurrent = nullptr; // values up to the next good header belong nowhere
        if (!header.endsWith(u']'))
            return false;
        const QStringView path = header.sliced(1, header.size() - 2);
        const qsizetype cut = path.indexOf(u'\\');
        const std::optional<RegistryRoot> root = RegistryRootFromName(cut < 0 ? path : path.first(cut));
        if (!root)
            return false;
        if (cut >= 0) {
            // A path in the file is exact: no empty parts.
            const QStringView below = path.sliced(cut + 1);
            if (below.isEmpty() || below.endsWith(u'\\') || below.contains(u"\\\\"))
                return false;
        }
        const QStringView below = cut < 0 ? QStringView() : path.sliced(cut + 1);
        const qint64 cost = HeaderBytesOfNewKeys(*root, below);
        if (FHeaderBytes + cost > FHeaderBudget)
            return false;
        try {
            FCurrent = &FResult.Tree.CreateKey(*root, below);
        } catch (const ERegistryError&) {
            return false;
        }
        FHeaderBytes += cost;
        FCurrent->AddComments(FComments);
        FComments.clear();
        return true;
    }

    // What the headers of the keys that path would add to the tree take in
    // a rewrite: each key gets a header with its whole path, spelled as
    // the tree spells it.
    qint64 HeaderBytesOfNewKeys(RegistryRoot root, QStringView path)
    {
        const RegistryKey* key = &FResult.Tree.Root(root);
        qint64 pathBytes = Utf8Length(key->Name());
        qint64 cost = 0;
        for (const QStringView part : path.tokenize(u'\\', Qt::SkipEmptyParts)) {
            key = key ? key->FindSubKey(part) : nullptr;
            pathBytes += 1 + Utf8Length(key ? QStringView(key->Name()) : part);
            if (!key)
                cost += pathBytes + 2; // "[" and "]"
        }
        return cost;
    }

    bool AddValue(QStringView first, int lineNumber)
    {
        const std::optional<NameAndData> parts = SplitValueLine(first);
        if (!parts || !FCurrent)
            return false;
        QStringView data = parts->Data;
        // Hex data may go on over lines that end in a backslash.
        QString continued;
        if (data.startsWith(u"hex", Qt::CaseInsensitive) && data.endsWith(u'\\')) {
            continued = data.toString();
            while (continued.endsWith(u'\\')) {
                continued.chop(1);
                // Cut off: a line that cannot go on is read on its own.
                const std::optional<QByteArrayView> next = FLines.Peek();
                if (!next || !CanContinueHexData(*next))
                    return false;
                continued += QString::fromLatin1(*next).trimmed();
                FLines.Take();
                ++FLineCount;
            }
            data = continued;
        }
        std::optional<RegistryData> value = ParseData(data);
        if (!value)
            return false;
        const RegistryValue* const earlier = FCurrent->FindValue(parts->Name);
        const bool replacesData = earlier && earlier->Data != TypedRegistryData(*value);
        try {
            FCurrent->SetValue(parts->Name, std::move(*value)).Comments += FComments;
        } catch (const ERegistryError&) {
            return false;
        }
        FComments.clear();
        if (replacesData)
            FResult.ReplacingLines.append(lineNumber);
        return true;
    }

    RegistryLines& FLines;
    // The headers of a rewrite take no more than the file they come from,
    // and some room beyond it: a header that would add keys past that is
    // a damaged line. Keys only implied by a header (those above it) cost
    // their own headers too, so a file of deep chains of short names
    // cannot make its rewrite, or the tree, many times its size.
    const qint64 FHeaderBudget;
    qint64 FHeaderBytes = 0;
    int FLineCount = 0; // taken so far
    bool FUnreadableHeader = false; // of the last line TakeLine could not decode
    RegistryParseResult FResult;
    QString FLine; // see TakeLine
    // Comment lines waiting for the entry they stand before.
    QStringList FComments;
    // Valid until the next key is created: only OpenKey adds keys.
    RegistryKey* FCurrent = nullptr;
};

} // namespace

RegistryParseResult ParseRegistryText(QByteArrayView text)
{
    RegistryLines lines(text);
    return Reader(lines, text.size()).Run();
}

std::optional<RegistryParseResult> ReadRegistryText(QIODevice& device, QString& error)
{
    RegistryLines lines(device, RegistryLines::DefaultPieceSize, MaxRegistryFileSize);
    RegistryParseResult result = Reader(lines, std::min(device.size(), MaxRegistryFileSize)).Run();
    error = lines.Error();
    if (!error.isEmpty())
        return std::nullopt;
    return result;
}
