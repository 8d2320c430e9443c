#include "registry/RegistryNames.h"
#include "registry/RegistryText.h"

#include <QStringEncoder>
#include <algorithm>

namespace {

// The file as UTF-8, built a key at a time: the text of one key is put
// together in a small buffer and then encoded onto the end, so a big
// registry is never held as UTF-16 text as well.
class Utf8Text {
public:
    QString& Pending() { return FPending; }

    void Flush()
    {
        // UTF-8 needs at most three bytes for one UTF-16 unit.
        const qsizetype at = FBytes.size();
        const qsizetype needed = at + 3 * FPending.size();
        if (FBytes.capacity() < needed)
            FBytes.reserve(std::max(needed, 2 * FBytes.capacity()));
        FBytes.resize(needed);
        QStringEncoder encoder(QStringEncoder::Utf8);
        const char* const end = encoder.appendToBuffer(FBytes.data() + at, FPending);
        FBytes.truncate(end - FBytes.constData());
        FPending.resize(0); // keeps the buffer for the next key
    }

    QByteArray Take()
    {
        Flush();
        return std::move(FBytes);
    }

private:
    QString FPending;
    QByteArray FBytes;
};

void AppendQuoted(QString& out, QStringView text)
{
    out += u'"';
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' || text[i] == u'"') {
            out += text.sliced(run, i - run);
            out += u'\\';
            run = i;
        }
    }
    out += text.sliced(run);
    out += u'"';
}

void AppendHexData(QString& out, quint32 type, const QByteArray& bytes)
{
    if (type == RegistryTypeBinary)
        out += QStringLiteral("hex:");
    else
        out += QStringLiteral("hex(%1):").arg(type, 0, 16);
    out += QString::fromLatin1(bytes.toHex(','));
}

struct DataFormatter {
    QString& Out;

    void operator()(const QString& text) const
    {
        if (IsSingleLineText(text))
            AppendQuoted(Out, text);
        else
            AppendHexData(Out, RegistryTypeString, text.toUtf8() + '\0');
    }
    void operator()(quint32 number) const { Out += QStringLiteral("dword:%1").arg(number, 8, 16, QChar(u'0')); }
    void operator()(const RegistryBytes& raw) const { AppendHexData(Out, raw.Type, raw.Bytes); }
};

void WriteLines(QString& out, const QStringList& lines)
{
    for (const QString& line : lines) {
        out += line;
        out += u'\n';
    }
}

void WriteValues(QString& out, const RegistryKey& key)
{
    for (const RegistryValue& value : key.Values()) {
        WriteLines(out, value.Comments);
        if (value.Name.isEmpty())
            out += u'@';
        else
            AppendQuoted(out, value.Name);
        out += u'=';
        std::visit(DataFormatter{out}, value.Data);
        out += u'\n';
    }
}

void WriteKeyWithHeader(Utf8Text& out, const QString& path, const RegistryKey& key)
{
    QString& text = out.Pending();
    WriteLines(text, key.Comments());
    text += u'[';
    text += path;
    text += QStringLiteral("]\n");
    WriteValues(text, key);
    text += u'\n';
    out.Flush();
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
    out.Pending() += QStringLiteral("REGEDIT4\n\n");
    for (const RegistryRoot root : AllRegistryRoots) {
        const RegistryKey& key = tree.Root(root);
        if (!key.Values().empty() || !key.Comments().isEmpty())
            WriteKeyWithHeader(out, key.Name(), key);
        WriteSubKeys(out, key.Name(), key);
    }
    WriteLines(out.Pending(), tree.TrailingComments());
    return out.Take();
}
