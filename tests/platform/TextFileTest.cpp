#include "core/Exceptions.h"
#include "core/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct SplitCase {
    QByteArray bytes;
    QStringList lines;
};

TEST(TextFile, LineEndsOfEveryKind)
{
    const SplitCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(DecodeTextLines(c.bytes).Lines, c.lines) << c.bytes.toStdString();
}

TEST(TextFile, EncodingIsDetectedAndKeptOnWrite)
{
    struct Case {
        QByteArray bytes;
        QString first;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {"C\xc3\xb4te d'Ivoire\r\n", QStringLiteral("Côte d'Ivoire"), TextEncoding::Utf8},
        {"C\xf4te d'Ivoire\r\n", QStringLiteral("Côte d'Ivoire"), TextEncoding::Windows1252},
        {"\x80 \x9f \x81\r\n", QString::fromUtf16(u"\u20ac \u0178 \u0081"), TextEncoding::Windows1252},
        {"\xef\xbb\xbfS\xc3\xa3o Tom\xc3\xa9\r\n", QStringLiteral("São Tomé"), TextEncoding::Utf8Bom},
    };
    for (const Case& c : cases) {
        const TextLines lines = DecodeTextLines(c.bytes);
        ASSERT_EQ(lines.Lines.size(), 1);
        EXPECT_EQ(lines.Lines[0], c.first);
        EXPECT_EQ(lines.Encoding, c.encoding);
        // Untouched lines go back byte for byte.
        EXPECT_EQ(EncodeTextLines(lines.Lines, lines.Encoding), c.bytes);
    }
}

TEST(TextFile, AllWindows1252BytesRoundTrip)
{
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all += static_cast<char>(b);
    all += "\xff\xfe"; // not UTF-8
    const TextLines lines = DecodeTextLines(all + "\r\n");
    EXPECT_EQ(lines.Encoding, TextEncoding::Windows1252);
    EXPECT_EQ(EncodeTextLines(lines.Lines, lines.Encoding), all + "\r\n");
}

TEST(TextFile, UnrepresentableTextSwitchesToUtf8InsteadOfLosingIt)
{
    const QStringList lines{QStringLiteral("Caf\u00e9"), QString::fromUtf16(u"\u0110\u00e0 N\u1eb5ng")};
    const QByteArray bytes = EncodeTextLines(lines, TextEncoding::Windows1252);
    EXPECT_EQ(DecodeTextLines(bytes).Lines, lines);
}

TEST(TextFile, WriteIsAtomicAndErrorsNameTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.hsf"));
    WriteAll(path, "old\r\n");
    WriteTextLines(path, {QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_EQ(ReadAll(path), QByteArray("x\r\ny\r\n"));

    const QString missing = dir.filePath(QStringLiteral("none/b.hsf"));
    try {
        WriteTextLines(missing, {QStringLiteral("x")});
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create file ") + missing);
    }
    try {
        ReadTextLines(missing);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot open file ") + missing);
    }
    EXPECT_THROW(ReadTextLines(dir.path()), EFOpenError);
}

} // namespace
