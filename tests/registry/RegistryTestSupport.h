#pragma once
// Helpers of the registry tests: a store file in a private folder, and a
// plain listing of a registry tree that table rows can spell out.

#include "registry/RegistryStore.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <variant>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline QString ShortRootName(const RegistryKey& root)
{
    if (root.Name() == QLatin1String("HKEY_LOCAL_MACHINE"))
        return QStringLiteral("HKLM");
    if (root.Name() == QLatin1String("HKEY_CURRENT_USER"))
        return QStringLiteral("HKCU");
    return root.Name();
}

inline QString DescribeData(const RegistryData& data)
{
    if (const QString* const text = std::get_if<QString>(&data))
        return QStringLiteral("sz \"%1\"").arg(*text);
    if (const quint32* const number = std::get_if<quint32>(&data))
        return QStringLiteral("dword %1").arg(*number);
    const RegistryBytes& raw = std::get<RegistryBytes>(data);
    return QStringLiteral("raw(%1) %2").arg(raw.Type).arg(QString::fromLatin1(raw.Bytes.toHex()));
}

inline void DescribeKey(QStringList& out, const QString& path, const RegistryKey& key, bool isRoot)
{
    if (!isRoot)
        out << path;
    for (const RegistryValue& value : key.Values()) {
        const QString name = value.Name.isEmpty() ? QStringLiteral("@") : u'"' + value.Name + u'"';
        out << path + QStringLiteral(": ") + name + QStringLiteral(" = ") + DescribeData(value.Data);
    }
    for (const RegistryKey& sub : key.SubKeys())
        DescribeKey(out, path + u'\\' + sub.Name(), sub, false);
}

// One line per key ("HKLM\Software\X", roots left out) and one per value
// ("HKLM\Software\X: "Name" = sz "text"" / "dword 15" / "raw(2) 2500"),
// in the tree's order.
inline QStringList Describe(const RegistryTree& tree)
{
    QStringList out;
    for (const RegistryRoot root : AllRegistryRoots)
        DescribeKey(out, ShortRootName(tree.Root(root)), tree.Root(root), true);
    return out;
}

class RegistryFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    QString StorePath() const { return FDir.filePath(QStringLiteral("registry.reg")); }

    static void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray ReadBytes(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArrayLiteral("<missing>");
        return file.readAll();
    }

    QTemporaryDir FDir;
};
