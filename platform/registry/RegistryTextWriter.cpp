#include "registry/RegistryNames.h"
#include "registry/RegistryText.h"

#include <QStringEncoder>
#include <algorithm>

namespace {

// The file as UTF-8, encoded as it is put together: no text is held twice,
// nor as UTF-16, so a rewrite takes little more memory than its bytes.
class Utf8Text {
public:
    void Append(QStringView text)
    {
        // A piece at a time: UTF-8 may need three bytes for one UTF-16
        // unit, and room for that is made for one piece only.
        constexpr qsizetype Piece = 16 * 1024;
        while (!text.isEmpty()) {
            qsizetype length = std::min(text.size(), Piece);
            if (length < text.size() && text[length - 1].isHighSurrogate())
                ++length; // a pair stays whole
            const QStringView piece = text.first(length);
            const qsizetype at = FBytes.size();
            Grow(3 * piece.size());
            FBytes.resize(at + 3 * piece.size());
            const char* const end = FEncoder.appendToBuffer(FBytes.data() + at, piece);
            FBytes.truncate(end - FBytes.constData());
            text = text.sliced(length);
        }
    }
    void Append(char c)
    {
        Grow(1);
        FBytes.append(c);
    }
    void AppendLatin1(QByteArrayView ascii)
    {
        Grow(ascii.size());
        FBytes.append(ascii);
    }
    // Bytes as two hex digits each, separated by commas.
    void AppendHex(QByteArrayView bytes)
    {
        static constexpr char Digits[] = "0123456789abcdef";
        if (bytes.isEmpty())
            return;
        qsizetype at = FBytes.size();
        Grow(3 * bytes.size() - 1);
        FBytes.resize(at + 3 * bytes.size() - 1);
        char* out = FBytes.data() + at;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (i > 0)
                *out++ = ',';
            const auto byte = static_cast<unsigned char>(bytes[i]);
            *out++ = Digits[byte >> 4];
            *out++ = Digits[byte & 15];
        }
    }
    QByteArray Take() { return std::move(FBytes); }

private:
    // Room for more bytes, doubling: a big file is not copied for every key.
    void Grow(qsizetype more)
    {
        const qsizetype needed = FBytes.size() + more;
        if (FBytes.capacity() < needed)
            FBytes.reserve(std::max(needed, 2 * FBytes.capacity()));
    }

    QByteArray FBytes;
    QStringEncoder FEncoder{QStringEncoder::Utf8};
};

void AppendQuoted(Utf8Text& out, QStringView text)
{
    out.Append('"');
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' || text[i] == u'"') {
            out.Append(text.sliced(run, i - run));
            out.Append('\\');
            run = i;
        }
    }
    out.Append(text.sliced(run));
    out.Append('"');
}

void AppendHexType(Utf8Text& out, quint32 type)
{
    if (type == RegistryTypeBinary)
        out.AppendLatin1("hex:");
    else
        out.AppendLatin1(QStringLiteral("hex(%1):").arg(type, 0, 16).toLatin1());
}

// Text as hex(1) bytes: UTF-8 and a closing zero, a piece at a time, so
// no whole copy of it is made.
void AppendTextAsHex(Utf8Text& out, QStringView text)
{
    AppendHexType(out, RegistryTypeString);
    constexpr qsizetype Piece = 16 * 1024;
    QStringEncoder encoder(QStringEncoder::Utf8);
    QByteArray bytes;
    while (!text.isEmpty()) {
        qsizetype length = std::min(text.size(), Piece);
        if (length < text.size() && text[length - 1].isHighSurrogate())
            ++length;
        bytes.resize(3 * length);
        const char* const end = encoder.appendToBuffer(bytes.data(), text.first(length));
        bytes.truncate(end - bytes.constData());
        out.AppendHex(bytes);
        out.Append(',');
        text = text.sliced(length);
    }
    out.AppendLatin1("00");
}

struct DataFormatter {
    Utf8Text& Out;

    void operator()(const QString& text) const
    {
        if (IsSingleLineText(text))
            AppendQuoted(Out, text);
        else
            AppendTextAsHex(Out, text);
    }
    void operator()(quint32 number) const
    {
        Out.AppendLatin1(QStringLiteral("dword:%1").arg(number, 8, 16, QChar(u'0')).toLatin1());
    }
    void operator()(const RegistryBytes& raw) const
    {
        AppendHexType(Out, raw.Type);
        Out.AppendHex(raw.Bytes);
    }
};

void WriteLines(Utf8Text& out, const QStringList& lines)
{
    for (const QString& line : lines) {
        out.Append(line);
        out.Append('\n');
    }
}

void WriteValues(Utf8Text& out, const RegistryKey& key)
{
    for (const RegistryValue& value : key.Values()) {
        WriteLines(out, value.Comments);
        if (value.Name.isEmpty())
            out.Append('@');
        else
            AppendQuoted(out, value.Name);
        out.Append('=');
        std::visit(DataFormatter{out}, value.Data);
        out.Append('\n');
    }
}

void WriteKeyWithHeader(Utf8Text& out, const QString& path, const RegistryKey& key)
{
    WriteLines(out, key.Comments());
    out.Append('[');
    out.Append(path);
    out.AppendLatin1("]\n");
    WriteValues(out, key);
    out.Append('\n');
}

// Depth is bounded by RegistryTree::MaxDepth, so recursion is safe.
void WriteSubKeys(Utf8Text& out, const QString& path, const RegistryKey& key)
{
    for (const RegistryKey& sub : key.SubKeys()) {
        const QString subPath = path + u'\\' + sub.Name();
        WriteKeyWithHeader(out, subPath, sub);
        WriteSubKeys(out, subPath, sub);
    }
}

} // namespace

QByteArray FormatRegistryText(const RegistryTree& tree)
{
    Utf8Text out;
    out.AppendLatin1("REGEDIT4\n\n");
    for (const RegistryRoot root : AllRegistryRoots) {
        const RegistryKey& key = tree.Root(root);
        if (!key.Values().empty() || !key.Comments().isEmpty())
            WriteKeyWithHeader(out, key.Name(), key);
        WriteSubKeys(out, key.Name(), key);
    }
    WriteLines(out, tree.TrailingComments());
    return out.Take();
}
