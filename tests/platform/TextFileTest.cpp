/*
 * Checks the text-file layer through its decode and encode pairs and its file wrappers.
 * DecodeTextLines turns bytes into lines plus a detected encoding: UTF-8, UTF-8 with a byte-order
 * mark, or Windows-1252. EncodeTextLines writes the lines back with CR LF after each, in that
 * encoding. Table-driven cases decode, compare lines and encoding, then encode and decode again to
 * prove the round trip. DecodeDistinctLines and its file and visitor forms are checked against the
 * plain line split. WriteTextLines, ReadTextLines and UpdateTextLines are run on real files in a
 * temporary directory, including the exceptions that name the path.
 */
#include "core/Exceptions.h"
#include "core/TextFile.h"
#include "FileSizeLimit.h"
#include "PeakMemory.h"

#include <QFile>
#include <QTemporaryDir>
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A failed open is only a non-fatal expectation here, so the caller goes on and its own comparison
// reports the content as well.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// ASSERT_TRUE leaves only this void helper, not the calling test, so after a failed open the test
// keeps running with the file unwritten.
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
    // Each line-end form ends a line: CR LF, a lone LF and a lone CR, while LF CR counts as two
    // ends. A final line end adds no empty line, so "\r\n" alone is one empty line and empty input
    // is no line at all.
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
    // Bytes that are not valid UTF-8 decode one per character as Windows-1252. So 0x80 and 0x9F
    // become U+20AC and U+0178, while 0x81 stays U+0081, and each must be written back as the same
    // byte.
    const Case cases[] = {
        {"C\xc3\xb4te d'Ivoire\r\n", QStringLiteral("Côte d'Ivoire"), TextEncoding::Utf8},
        {"C\xf4te d'Ivoire\r\n", QStringLiteral("Côte d'Ivoire"), TextEncoding::Windows1252},
        {"\x80 \x9f \x81\r\n", QString::fromUtf16(u"\u20ac \u0178 \u0081"), TextEncoding::Windows1252},
        {"\xef\xbb\xbfS\xc3\xa3o Tom\xc3\xa9\r\n", QStringLiteral("São Tomé"), TextEncoding::Utf8Bom},
    };
    for (const Case& c : cases) {
        const TextLines lines = DecodeTextLines(c.bytes);
        // Every case is one line ending in CR LF, which is exactly the written form, so encoding
        // must reproduce the input, byte-order mark included.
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
    // Every byte value except zero, CR and LF, so the whole run decodes as a single line.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all += static_cast<char>(b);
    all += "\xff\xfe"; // not UTF-8
    // The trailing 0xFF 0xFE keeps the bytes from being valid UTF-8 and forces Windows-1252. Every
    // byte must then come back unchanged, including those Windows-1252 leaves undefined.
    const TextLines lines = DecodeTextLines(all + "\r\n");
    EXPECT_EQ(lines.Encoding, TextEncoding::Windows1252);
    EXPECT_EQ(EncodeTextLines(lines.Lines, lines.Encoding), all + "\r\n");
}

// What a file reads as, and what writing those lines back gives: the file
// itself when it is in the written form (CR LF after every line), else the
// same text with line ends made CR LF.
struct RoundTripCase {
    // Printed by PrintTo to name a failing case.
    const char* Title;
    QByteArray Bytes;
    QStringList Lines;
    TextEncoding Encoding;
    QByteArray Written; // empty: the file itself
};

// gtest picks up this overload, so a failing parameter is shown by its title instead of as raw
// struct bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.Title;
}

// U+FEFF held as text inside a line, as opposed to a byte-order mark that sets the encoding.
const QString Bom = QString(QChar(0xFEFF));

// Only one leading mark is taken as the mark; a second one stays in the first line as U+FEFF, and
// a mark later in the file is text. A mark followed by invalid UTF-8 makes the whole file
// Windows-1252, so its three bytes become three characters. Zero bytes and UTF-8 noncharacters are
// kept, while an encoded surrogate or an overlong zero makes the file Windows-1252.
const RoundTripCase RoundTripCases[] = {
    {"empty file", "", {}, TextEncoding::Utf8, ""},
    {"byte-order mark alone", "\xEF\xBB\xBF", {}, TextEncoding::Utf8Bom, ""},
    // textfile-double-bom.bin of the fuzzing corpus
    {"two byte-order marks, no line end", "\xEF\xBB\xBF\xEF\xBB\xBF", {Bom}, TextEncoding::Utf8Bom,
     "\xEF\xBB\xBF\xEF\xBB\xBF\r\n"},
    {"two byte-order marks before text", "\xEF\xBB\xBF\xEF\xBB\xBF" "a\r\n", {Bom + u'a'}, TextEncoding::Utf8Bom, ""},
    {"byte-order mark inside", "a\r\n\xEF\xBB\xBF" "b\r\n", {"a", Bom + u'b'}, TextEncoding::Utf8, ""},
    {"invalid UTF-8 after a byte-order mark", "\xEF\xBB\xBF" "b\xFCr\r\n",
     {QString::fromUtf16(u"\u00ef\u00bb\u00bf" "b\u00fcr")}, TextEncoding::Windows1252, ""},
    {"two marks, then Windows-1252", "\xEF\xBB\xBF\xEF\xBB\xBF\xFC\r\n",
     {QString::fromUtf16(u"\u00ef\u00bb\u00bf\u00ef\u00bb\u00bf\u00fc")}, TextEncoding::Windows1252, ""},
    {"zero bytes", QByteArray("a\0b\r\n\0\r\n", 8), {QStringView(u"a\0b", 3).toString(), QString(QChar(0))},
     TextEncoding::Utf8, ""},
    {"zero byte in Windows-1252", QByteArray("\xFC\0\r\n", 4), {QStringView(u"\u00fc\0", 2).toString()},
     TextEncoding::Windows1252, ""},
    {"UTF-8 noncharacters", "\xEF\xBF\xBE\xF4\x8F\xBF\xBF\r\n", {QStringView(u"\ufffe\U0010ffff").toString()},
     TextEncoding::Utf8, ""},
    {"encoded surrogate is not UTF-8", "\xED\xA0\x80\r\n", {QString::fromUtf16(u"\u00ed\u00a0\u20ac")},
     TextEncoding::Windows1252, ""},
    {"overlong zero is not UTF-8", "\xC0\x80\r\n", {QString::fromUtf16(u"\u00c0\u20ac")}, TextEncoding::Windows1252,
     ""},
    {"no line end after the last line", "a\r\nb", {"a", "b"}, TextEncoding::Utf8, "a\r\nb\r\n"},
    {"LF line ends", "a\nb\n", {"a", "b"}, TextEncoding::Utf8, "a\r\nb\r\n"},
    {"a lone CR ends a line", "a\rb\r\n", {"a", "b"}, TextEncoding::Utf8, "a\r\nb\r\n"},
    {"CR CR LF is two line ends", "a\r\r\nb\r\n", {"a", "", "b"}, TextEncoding::Utf8, "a\r\n\r\nb\r\n"},
    {"LF CR is two line ends", "a\n\rb\r\n", {"a", "", "b"}, TextEncoding::Utf8, "a\r\n\r\nb\r\n"},
    {"Windows-1252 keeps its bytes when line ends change", "\xFC\n\x80\r",
     {QStringLiteral("\u00fc"), QStringLiteral("\u20ac")}, TextEncoding::Windows1252, "\xFC\r\n\x80\r\n"},
};

class TextFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(TextFileRoundTrip, ReadsTheTextAndWritesItBack)
{
    const RoundTripCase& c = GetParam();
    const TextLines read = DecodeTextLines(c.Bytes);
    EXPECT_EQ(read.Lines, c.Lines);
    EXPECT_EQ(read.Encoding, c.Encoding);
    const QByteArray written = EncodeTextLines(read.Lines, read.Encoding);
    // Compared as spaced hex, so a mismatch prints the bytes that differ.
    EXPECT_EQ(written.toHex(' '), (c.Written.isEmpty() ? c.Bytes : c.Written).toHex(' '));
    // A second decode of the written bytes must give the same lines and encoding, so a file
    // written once reads back as it was first read.
    const TextLines reread = DecodeTextLines(written);
    EXPECT_EQ(reread.Lines, c.Lines);
    EXPECT_EQ(reread.Encoding, c.Encoding);
}

// Runs the test once per RoundTripCases entry, each named by its title through PrintTo.
INSTANTIATE_TEST_SUITE_P(AwkwardFiles, TextFileRoundTrip, ::testing::ValuesIn(RoundTripCases));

// Lines a program made (not read from a file) read back as they were
// written, whatever encoding it asked for.
TEST(TextFile, WrittenLinesReadBackTheSame)
{
    struct Case {
        QStringList Lines;
        TextEncoding Asked;
        TextEncoding Read;
    };
    const QString mojibake = QString::fromUtf16(u"Z\u00c3\u00bcrich"); // UTF-8 bytes of "Zürich"
    // Windows-1252 is asked for, yet the read comes back as UTF-8 whenever the text has characters
    // Windows-1252 lacks (Đà Nẵng) or its bytes would also be valid UTF-8 (plain ASCII, the
    // mojibake, the mark's own three characters). Only text that fits Windows-1252 and is not
    // valid UTF-8, like Café, reads back as Windows-1252. A first line starting with U+FEFF reads
    // back as Utf8Bom whatever was asked; an empty first line followed by U+FEFF stays Utf8.
    const Case cases[] = {
        {{QStringLiteral("Caf\u00e9"), QString::fromUtf16(u"\u0110\u00e0 N\u1eb5ng")}, TextEncoding::Windows1252,
         TextEncoding::Utf8},
        {{QStringLiteral("Caf\u00e9")}, TextEncoding::Windows1252, TextEncoding::Windows1252},
        {{QStringLiteral("plain")}, TextEncoding::Windows1252, TextEncoding::Utf8},
        // Windows-1252 bytes that are valid UTF-8 would read back as other text.
        {{mojibake}, TextEncoding::Windows1252, TextEncoding::Utf8},
        {{QString::fromUtf16(u"\u00ef\u00bb\u00bf" "a")}, TextEncoding::Windows1252, TextEncoding::Utf8},
        // A first line starting with U+FEFF must not be taken for a mark.
        {{Bom + u'a', Bom}, TextEncoding::Utf8, TextEncoding::Utf8Bom},
        {{Bom + u'a'}, TextEncoding::Utf8Bom, TextEncoding::Utf8Bom},
        {{Bom + u'a'}, TextEncoding::Windows1252, TextEncoding::Utf8Bom},
        {{QString(), Bom}, TextEncoding::Utf8, TextEncoding::Utf8},
    };
    for (const Case& c : cases) {
        // The lines must survive the encode and decode, whichever encoding the writer chose.
        const TextLines read = DecodeTextLines(EncodeTextLines(c.Lines, c.Asked));
        EXPECT_EQ(read.Lines, c.Lines);
        EXPECT_EQ(read.Encoding, c.Read) << c.Lines.join(u'|').toStdString();
    }
}

TEST(TextFile, WriteIsAtomicAndErrorsNameTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.hsf"));
    WriteAll(path, "old\r\n");
    WriteTextLines(path, {QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_EQ(ReadAll(path), QByteArray("x\r\ny\r\n"));

    // The subdirectory does not exist, so both creating and opening this path fail.
    const QString missing = dir.filePath(QStringLiteral("none/b.hsf"));
    try {
        WriteTextLines(missing, {QStringLiteral("x")});
        // Reached only if no exception was thrown.
        FAIL();
    } catch (const EFCreateError& e) {
        // The create error joins the path with the system's reason.
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create file ") + missing + QStringLiteral(": No such file or directory"));
    }
    try {
        ReadTextLines(missing);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot open file ") + missing);
    }
    // The directory itself exists but cannot be read as a file, which is also an open error.
    EXPECT_THROW(ReadTextLines(dir.path()), EFOpenError);
}

// Each text once, in the order of its first line, with its count; equal
// means byte for byte, whatever ends the lines.
TEST(TextFile, DistinctLinesKeepTheFirstOfEachText)
{
    struct Case {
        const char* Name;
        QByteArray Bytes;
        QStringList Lines;
        std::vector<quint32> Counts;
        TextEncoding Encoding;
    };
    // Lines compare exactly, so letter case or a shared prefix make different texts, while
    // different line ends do not. Counts follow first appearance; for example, "b a b b a" gives b
    // with 3, then a with 2.
    const Case cases[] = {
        {"empty", "", {}, {}, TextEncoding::Utf8},
        {"repeats", "b\r\na\r\nb\r\nb\r\na", {"b", "a"}, {3, 2}, TextEncoding::Utf8},
        {"every line end", "a\ra\na\r\na", {"a"}, {4}, TextEncoding::Utf8},
        {"empty lines", "\r\n\r\nx\r\n\r\n", {"", "x"}, {3, 1}, TextEncoding::Utf8},
        {"letter case counts", "Nile\r\nNILE\r\nNile\r\n", {"Nile", "NILE"}, {2, 1}, TextEncoding::Utf8},
        {"a prefix is another line", "ab\r\na\r\nab\r\n", {"ab", "a"}, {2, 1}, TextEncoding::Utf8},
        {"Windows-1252", "K\xf6ln\r\nK\xf6ln\r\nAachen", {QStringLiteral("Köln"), "Aachen"}, {2, 1},
         TextEncoding::Windows1252},
        {"byte-order mark", "\xef\xbb\xbfS\xc3\xa3o\r\nS\xc3\xa3o\r\n", {QStringLiteral("São")}, {2},
         TextEncoding::Utf8Bom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const DistinctLines distinct = DecodeDistinctLines(c.Bytes);
        EXPECT_EQ(distinct.Lines, c.Lines);
        EXPECT_EQ(distinct.Counts, c.Counts);
        EXPECT_EQ(distinct.Encoding, c.Encoding);
        // Without LineOrder::With no order is recorded.
        EXPECT_TRUE(distinct.Order.empty());
        // The whole file's lines, repeats taken out; in order, they are
        // the lines they stand for.
        const QStringList all = DecodeTextLines(c.Bytes).Lines;
        // The expected distinct lines, built from the plain split by keeping each text's first
        // occurrence.
        QStringList firsts;
        for (const QString& line : all)
            if (!firsts.contains(line))
                firsts << line;
        EXPECT_EQ(distinct.Lines, firsts);
        // With LineOrder::With, Order holds one index into Lines per line of the file. For "b a b
        // b a" that is 0 1 0 0 1, which maps back to the full list.
        const DistinctLines ordered = DecodeDistinctLines(c.Bytes, LineOrder::With);
        EXPECT_EQ(ordered.Lines, c.Lines);
        QStringList inOrder;
        for (const quint32 index : ordered.Order)
            inOrder << ordered.Lines.at(index);
        EXPECT_EQ(inOrder, all);
    }
}

// Lines that a table of hashes holds together: many distinct ones, many
// equal ones, in one file, read from the file and visited as bytes.
TEST(TextFile, ManyDistinctAndEqualLinesFromAFile)
{
    // 20000 lines cycling through 5000 texts, so each text occurs 4 times and the first 5000 lines
    // already give every text in order.
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "line " + QByteArray::number(i % 5000) + "\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("many.hsf");
    WriteAll(path, bytes);
    const DistinctLines distinct = ReadDistinctLines(path);
    ASSERT_EQ(distinct.Lines.size(), 5000);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(distinct.Lines[i], "line " + QString::number(i));
        ASSERT_EQ(distinct.Counts[size_t(i)], 4u);
    }
    int visited = 0;
    // The visitor gets each distinct line as raw bytes with its count, in first-appearance order,
    // and the call returns the detected encoding.
    EXPECT_EQ(VisitDistinctFileLines(path, kAnyFileSize,
                                     [&](QByteArrayView line, quint32 count, TextEncoding) {
                                         EXPECT_EQ(line, "line " + QByteArray::number(visited));
                                         EXPECT_EQ(count, 4u);
                                         ++visited;
                                     }),
              TextEncoding::Utf8);
    EXPECT_EQ(visited, 5000);
    // A size limit one byte below the file's size is refused with EFileTooLarge.
    EXPECT_THROW(ReadDistinctLines(path, bytes.size() - 1), EFileTooLarge);
    EXPECT_THROW(ReadDistinctLines(dir.filePath("missing.hsf")), EFOpenError);
}

// A file of one short line repeated costs what one line costs, beside its
// own bytes.
TEST(TextFile, DistinctLinesOfARepeatedLineCostTheFileAndOneLine)
{
    if (!PeakMemory::Available())
        GTEST_SKIP() << "memory is weighed under the address sanitizer only";
    QTemporaryDir dir;
    const QString path = dir.filePath("a.hsf");
    // 2^21 copies of "a\n" make a 4 MiB file.
    const QByteArray bytes = QByteArray("a\n").repeated(1 << 21);
    WriteAll(path, bytes);
    const PeakMemory peak;
    // The bound checked below is the 4 MiB file plus 3 MiB, 7 MiB in all. That is less than the 8
    // MiB the file alone would take decoded to UTF-16.
    const DistinctLines distinct = ReadDistinctLines(path);
    EXPECT_EQ(distinct.Lines, QStringList{"a"});
    EXPECT_EQ(distinct.Counts, std::vector<quint32>{1u << 21});
    // The file's bytes on whole 2 MiB pages, and a little.
    EXPECT_LE(peak.Peak(), size_t(bytes.size()) + (size_t(3) << 20));
}

// A file that already says what would be written is left alone, so it
// cannot fail on a full disk; any other content is written.
TEST(TextFile, AnUpdateWritesOnlyAFileThatWouldChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.hsl"));
    const QByteArray old = "C\xf4te\nPeru"; // Windows-1252, LF, no last line end
    struct Case {
        const char* Name;
        QStringList Lines;
        bool Writes;
    };
    // Only the same lines, in the same order and case, leave the file alone, even though its
    // Windows-1252 bytes, LF ends and missing last line end differ from a fresh write. One more
    // empty line already counts as a change.
    const Case cases[] = {
        {"the same lines", {QStringLiteral("Côte"), QStringLiteral("Peru")}, false},
        {"one line less", {QStringLiteral("Côte")}, true},
        {"an empty line more", {QStringLiteral("Côte"), QStringLiteral("Peru"), QString()}, true},
        {"other letter case", {QStringLiteral("CÔTE"), QStringLiteral("Peru")}, true},
        {"another order", {QStringLiteral("Peru"), QStringLiteral("Côte")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteAll(path, old);
        EXPECT_EQ(FileHoldsLines(path, c.Lines), !c.Writes);
        {
            // A limit of 0 makes a case that needs a write throw EFCreateError, while a case that
            // needs none passes, showing no write was attempted.
            const FileSizeLimit full(0);
            if (c.Writes)
                EXPECT_THROW(UpdateTextLines(path, c.Lines), EFCreateError);
            else
                EXPECT_NO_THROW(UpdateTextLines(path, c.Lines));
        }
        // After the refused or skipped write the file still holds its old bytes, so a failed
        // update leaves no partial file.
        EXPECT_EQ(ReadAll(path), old);
        // Without the limit the update goes through and reads back as the lines asked for.
        UpdateTextLines(path, c.Lines);
        EXPECT_EQ(ReadTextLines(path).Lines, c.Lines);
    }
    // A missing file is written, even for no lines.
    QFile::remove(path);
    // A missing file never holds the lines, not even an empty list, so UpdateTextLines creates it.
    EXPECT_FALSE(FileHoldsLines(path, {}));
    UpdateTextLines(path, {});
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
