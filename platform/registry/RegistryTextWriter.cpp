#include "registry/RegistryNames.h"
#include "registry/RegistryText.h"

namespace {

QString Quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

QString HexData(quint32 type, const QByteArray& bytes)
{
    QString out = type == RegistryTypeBinary ? QStringLiteral("hex:")
                                             : QStringLiteral("hex(%1):").arg(type, 0, 16);
    out += QString::fromLatin1(bytes.toHex(','));
    return out;
}

struct DataFormatter {
    QString operator()(const QString& text) const
    {
        if (IsSingleLineText(text))
            return Quoted(text);
        return HexData(RegistryTypeString, text.toUtf8() + '\0');
    }
    QString operator()(quint32 number) const
    {
        return QStringLiteral("dword:%1").arg(number, 8, 16, QChar(u'0'));
    }
    QString operator()(const RegistryBytes& raw) const { return HexData(raw.Type, raw.Bytes); }
};

void WriteValues(QString& out, const RegistryKey& key)
{
    for (const RegistryValue& value : key.Values()) {
        out += value.Name.isEmpty() ? QStringLiteral("@") : Quoted(value.Name);
        out += u'=';
        out += std::visit(DataFormatter{}, value.Data);
        out += u'\n';
    }
}

void WriteKeyWithHeader(QString& out, const QString& path, const RegistryKey& key)
{
    out += u'[' + path + QStringLiteral("]\n");
    WriteValues(out, key);
    out += u'\n';
}

// Depth is bounded by RegistryTree::MaxDepth, so recursion is safe.
void WriteSubKeys(QString& out, const QString& path, const RegistryKey& key)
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
    QString out = QStringLiteral("REGEDIT4\n\n");
    for (const RegistryRoot root : AllRegistryRoots) {
        const RegistryKey& key = tree.Root(root);
        if (!key.Values().empty())
            WriteKeyWithHeader(out, key.Name(), key);
        WriteSubKeys(out, key.Name(), key);
    }
    return out.toUtf8();
}
