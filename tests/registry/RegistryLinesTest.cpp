// The store file read a piece at a time gives the same lines, and the same
// registry, as the whole text in memory, wherever the pieces end; a read
// that fails says so instead of passing for a shorter file.

#include "RegistryTestSupport.h"

#include "registry/RegistryLines.h"
#include "registry/RegistryText.h"

#include <QBuffer>
#include <algorithm>
#include <cstring>

namespace {

QList<QByteArray> AllLines(RegistryLines& lines)
{
    QList<QByteArray> all;
    while (const std::optional<QByteArrayView> line = lines.Peek()) {
        all << line->toByteArray();
        EXPECT_EQ(lines.Peek()->toByteArray(), all.back()) << "a second look gives the same line";
        lines.Take();
    }
    return all;
}

struct LinesCase {
    const char* Title;
    QByteArray Text;
    QList<QByteArray> Lines;
};

void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.Title;
}

const LinesCase LinesCases[] = {
    {"nothing", "", {}},
    {"one line without an end", "a", {"a"}},
    {"LF and CR LF ends", "a\nb\r\nc\n", {"a", "b", "c"}},
    {"empty lines", "\n\r\n\nx", {"", "", "", "x"}},
    {"a lone CR stays inside a line", "a\rb\n\r", {"a\rb", ""}},
    {"a CR at the very end goes", "a\r", {"a"}},
    {"long lines", QByteArray(100, 'x') + "\r\n" + QByteArray(37, 'y'), {QByteArray(100, 'x'), QByteArray(37, 'y')}},
};

class RegistryLinesRead : public ::testing::TestWithParam<LinesCase> {};

TEST_P(RegistryLinesRead, AreTheSameFromMemoryAndInPiecesOfAnySize)
{
    const LinesCase& c = GetParam();
    RegistryLines inMemory(c.Text);
    EXPECT_EQ(AllLines(inMemory), c.Lines);
    for (const qsizetype piece : {1, 2, 3, 7, 64, 1000}) {
        SCOPED_TRACE(piece);
        QBuffer device;
        device.setData(c.Text);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        RegistryLines read(device, piece);
        EXPECT_EQ(AllLines(read), c.Lines);
        EXPECT_TRUE(read.Error().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, RegistryLinesRead, ::testing::ValuesIn(LinesCases));

// A device that gives some bytes and then fails.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(QByteArray start) : FStart(std::move(start)) { open(QIODevice::ReadOnly); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (FStart.isEmpty()) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 size = std::min<qint64>(maxSize, FStart.size());
        std::memcpy(data, FStart.constData(), static_cast<size_t>(size));
        FStart.remove(0, size);
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray FStart;
};

TEST(RegistryTextRead, AFailedReadIsNoShorterFile)
{
    FailingDevice device("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"x\"\n");
    QString error;
    EXPECT_EQ(ReadRegistryText(device, error), std::nullopt);
    EXPECT_EQ(error, QStringLiteral("Input/output error"));
}

// A device that gives blank lines of a megabyte each, size bytes in all:
// a file that grows while it is read, say.
class BlankDevice : public QIODevice {
public:
    explicit BlankDevice(qint64 size) : FLeft(size) { open(QIODevice::ReadOnly); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 size = std::min(maxSize, FLeft);
        for (qint64 i = 0; i < size; ++i)
            data[i] = (FLeft - i) % (1 << 20) == 1 ? '\n' : ' ';
        FLeft -= size;
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 FLeft;
};

TEST(RegistryTextRead, StopsOnceTheDeviceGaveMoreThanAStoreFileMayHold)
{
    QString error;
    BlankDevice bounded(MaxRegistryFileSize);
    EXPECT_TRUE(ReadRegistryText(bounded, error).has_value());
    EXPECT_EQ(error, QString());
    BlankDevice over(MaxRegistryFileSize + 1);
    EXPECT_EQ(ReadRegistryText(over, error), std::nullopt);
    EXPECT_EQ(error, QStringLiteral("it is larger than 64 MB"));
}

TEST(RegistryTextRead, ReadInPiecesGivesWhatTheWholeTextGives)
{
    // Enough text for many pieces, with the awkward parts (a byte-order
    // mark, continued hex lines, comments, damaged lines, CR LF ends) here
    // and there between them.
    QByteArray text = "\xEF\xBB\xBFREGEDIT4\r\n";
    for (int i = 0; i < 4000; ++i) {
        text += "; key " + QByteArray::number(i) + "\r\n[HKEY_LOCAL_MACHINE\\Software\\Key " + QByteArray::number(i) +
                "]\n\"Path\"=\"C:\\\\Maps\\\\" + QByteArray(i % 300, 'p') + "\"\n\"Raw\"=hex:01,02,\\\n  03,04\n";
        if (i % 97 == 0)
            text += "@@@ damaged\n\"cut\"=hex:05,\\\n";
    }
    const RegistryParseResult whole = ParseRegistryText(text);
    QBuffer device;
    device.setData(text);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    QString error;
    const std::optional<RegistryParseResult> read = ReadRegistryText(device, error);
    ASSERT_TRUE(read.has_value()) << error.toStdString();
    ASSERT_GT(text.size(), 3 * 256 * 1024);
    EXPECT_TRUE(read->Tree == whole.Tree);
    EXPECT_EQ(read->UnparsableLines, whole.UnparsableLines);
    EXPECT_EQ(whole.UnparsableLines.size(), 2 * 42);
    EXPECT_EQ(whole.Tree.Root(RegistryRoot::LocalMachine).SubKeys().front().SubKeys().size(), 4000u);
}

} // namespace
