#include "registry/RegistryError.h"
#include "registry/RegistryNames.h"
#include "registry/RegistryText.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

std::vector<QByteArrayView> SplitLines(QByteArrayView text)
{
    std::vector<QByteArrayView> lines;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        QByteArrayView line = end < 0 ? text : text.first(end);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.push_back(line);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
    }
    return lines;
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

void SkipBlanks(QStringView s, qsizetype& pos)
{
    while (pos < s.size() && IsBlank(s[pos]))
        ++pos;
}

// A quoted text starting at s[pos]; pos ends after the closing quote.
std::optional<QString> ReadQuoted(QStringView s, qsizetype& pos)
{
    QString out;
    for (++pos; pos < s.size(); ++pos) {
        const QChar c = s[pos];
        if (c == u'"') {
            ++pos;
            return out;
        }
        if (c == u'\\' && pos + 1 < s.size() && (s[pos + 1] == u'\\' || s[pos + 1] == u'"'))
            ++pos;
        out += s[pos];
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
    for (const QStringView token : list.split(u',')) {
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

class Reader {
public:
    explicit Reader(QByteArrayView text) : FLines(SplitLines(text)) {}

    RegistryParseResult Run()
    {
        if (!FLines.empty() && FLines.front().startsWith("\xEF\xBB\xBF"))
            FLines.front() = FLines.front().sliced(3);
        bool headerSeen = false;
        while (FNext < FLines.size()) {
            const int lineNumber = static_cast<int>(FNext) + 1;
            const std::optional<QString> line = TakeLine();
            if (!line) {
                Bad(lineNumber);
                continue;
            }
            const QStringView trimmed = QStringView(*line).trimmed();
            if (trimmed.isEmpty())
                continue;
            if (!headerSeen) {
                headerSeen = true;
                if (trimmed == u"REGEDIT4")
                    continue;
                Bad(lineNumber); // then read the line like any other
            }
            if (trimmed.startsWith(u';'))
                continue;
            const bool ok = trimmed.startsWith(u'[') ? OpenKey(trimmed) : AddValue(*line);
            if (!ok)
                Bad(lineNumber);
        }
        return std::move(FResult);
    }

private:
    // The next line decoded, or nothing when it is not valid UTF-8.
    std::optional<QString> TakeLine()
    {
        const QByteArrayView bytes = FLines[FNext++];
        if (!bytes.isValidUtf8())
            return std::nullopt;
        return QString::fromUtf8(bytes);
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
            for (const QStringView part : path.sliced(cut + 1).split(u'\\')) {
                if (part.isEmpty())
                    return false;
            }
        }
        try {
            FCurrent = &FResult.Tree.CreateKey(*root, cut < 0 ? QStringView() : path.sliced(cut + 1));
        } catch (const ERegistryError&) {
            return false;
        }
        return true;
    }

    bool AddValue(const QString& first)
    {
        const std::optional<NameAndData> parts = SplitValueLine(first);
        if (!parts || !FCurrent)
            return false;
        QString data = parts->Data.toString();
        // Hex data may go on over lines that end in a backslash.
        if (data.startsWith(u"hex", Qt::CaseInsensitive)) {
            while (data.endsWith(u'\\')) {
                data.chop(1);
                // Cut off: a line that cannot go on is read on its own.
                if (FNext >= FLines.size() || !CanContinueHexData(FLines[FNext]))
                    return false;
                data += QString::fromLatin1(FLines[FNext++]).trimmed();
            }
        }
        std::optional<RegistryData> value = ParseData(data);
        if (!value)
            return false;
        try {
            FCurrent->SetValue(parts->Name, std::move(*value));
        } catch (const ERegistryError&) {
            return false;
        }
        return true;
    }

    std::vector<QByteArrayView> FLines;
    std::size_t FNext = 0;
    RegistryParseResult FResult;
    // Valid until the next key is created: only OpenKey adds keys.
    RegistryKey* FCurrent = nullptr;
};

} // namespace

RegistryParseResult ParseRegistryText(QByteArrayView text)
{
    return Reader(text).Run();
}
