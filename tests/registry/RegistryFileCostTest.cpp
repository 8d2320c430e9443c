// What a settings file may cost, whatever a hand edit put in it: keys at
// most 32 deep, a rewrite never much larger than the file read, and memory
// within about 10 bytes per byte of the file, to read it and to save it.

#include "RegistryTestSupport.h"

#include "PeakMemory.h"
#include "registry/RegistryText.h"

#include <functional>

namespace {

constexpr RegistryRoot HKLM = RegistryRoot::LocalMachine;

// Lines made by line(i) until the text holds about size bytes.
QByteArray Lines(const QByteArray& start, qsizetype size, const std::function<QByteArray(int)>& line)
{
    QByteArray text = "REGEDIT4\n\n" + start;
    for (int i = 0; text.size() < size; ++i)
        text += line(i);
    return text;
}

QByteArray Chain(const QByteArray& root, int depth, const QByteArray& name, int i)
{
    return "[" + root + "\\" + QByteArray::number(i) + QByteArray("\\" + name).repeated(depth - 1) + "]\n";
}

struct Shape {
    const char* Title;
    std::function<QByteArray(qsizetype size)> Make;
};

void PrintTo(const Shape& c, std::ostream* os)
{
    *os << c.Title;
}

const QByteArray Kelvin = "\xE2\x84\xAA"; // folds to k

const Shape Shapes[] = {
    {"chains 512 deep (deeper than the bound)",
     [](qsizetype size) { return Lines({}, size, [](int i) { return Chain("HKEY_CURRENT_USER", 512, "a", i); }); }},
    {"chains 32 deep of one-character names",
     [](qsizetype size) { return Lines({}, size, [](int i) { return Chain("HKEY_USERS", 32, "a", i); }); }},
    {"chains 32 deep of 255-character names",
     [](qsizetype size) {
         return Lines({}, size, [](int i) { return Chain("HKEY_USERS", 32, QByteArray(255, 'n'), i); });
     }},
    {"keys first spelled with three-byte letters, then named in ASCII",
     [](qsizetype size) {
         return Lines("[HKEY_USERS\\" + Kelvin.repeated(85) + "]\n", size, [](int i) {
             return "[HKEY_USERS\\" + QByteArray(85, 'k') + "\\" + QByteArray::number(i) + "]\n";
         });
     }},
    {"empty keys with short names",
     [](qsizetype size) { return Lines({}, size, [](int i) { return "[HKEY_USERS\\" + QByteArray::number(i) + "]\n"; }); }},
    {"short dwords",
     [](qsizetype size) {
         return Lines("[HKEY_USERS\\k]\n", size, [](int i) { return "\"" + QByteArray::number(i) + "\"=dword:0\n"; });
     }},
    {"text of control characters",
     [](qsizetype size) { return "REGEDIT4\n[HKEY_USERS\\k]\n\"a\"=\"" + QByteArray(size - 40, '\x01') + "\"\n"; }},
    {"one long text",
     [](qsizetype size) { return "REGEDIT4\n[HKEY_USERS\\k]\n\"a\"=\"" + QByteArray(size - 40, 'x') + "\"\n"; }},
    {"one long hex value",
     [](qsizetype size) {
         return "REGEDIT4\n[HKEY_USERS\\k]\n\"a\"=hex:" + QByteArray("00,").repeated((size - 40) / 3) + "00\n";
     }},
    {"the program's kind: zooms of many pictures",
     [](qsizetype size) {
         return Lines("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\default\\Scales]\n", size, [](int i) {
             return "\"Picture " + QByteArray::number(i) + ".jpg\"=dword:00000064\n";
         });
     }},
};

class RegistryFileCost : public RegistryFileTest, public ::testing::WithParamInterface<Shape> {};

// Every header carries its key's whole path, so a deep chain named by one
// header would be written as a header for every key of it; and control
// characters are written as three bytes each. Beyond that, nothing grows.
TEST_P(RegistryFileCost, ARewriteIsNeverMuchLargerThanTheFileAndReadsBackTheSame)
{
    const QByteArray text = GetParam().Make(400 << 10);
    const RegistryParseResult read = ParseRegistryText(text);
    const QByteArray written = FormatRegistryText(read.Tree);
    EXPECT_LE(written.size(), 3 * text.size() + RegistryHeaderAllowance) << written.size() << " from " << text.size();

    const RegistryParseResult reread = ParseRegistryText(written);
    EXPECT_TRUE(reread.UnparsableLines.isEmpty()) << reread.UnparsableLines.size();
    EXPECT_TRUE(reread.Tree == read.Tree);
}

// Reading the file (what the start does) and saving it with one more value
// (what the close does) take at most about 10 bytes per byte of it. Heap
// blocks are weighed whole, and a list of entries that has just grown holds
// room for as many again: the tiniest values (16 bytes a line, 88 bytes an
// entry) come to 11 or 12 that way, about 10 of memory in use.
TEST_P(RegistryFileCost, MemoryStaysWithinAboutTenBytesPerByteOfTheFile)
{
    if (!PeakMemory::Available())
        GTEST_SKIP() << "memory is weighed under the address sanitizer only";
    const QByteArray text = GetParam().Make(2 << 20);
    WriteBytes(StorePath(), text);
    const PeakMemory peak;
    RegistryStore store(StorePath());
    store.Reload();
    const std::size_t readPeak = peak.Peak();
    // The tree stays: the close adds its save to it.
    store.StageValue(HKLM, u"Software\\Brightmoor\\Zarnpick\\default\\Forms", QStringLiteral("Left"), 1u);
    store.CommitStaged();
    const std::size_t closePeak = peak.Peak();
    const double size = static_cast<double>(text.size());
    EXPECT_LE(readPeak / size, 12.0) << "read";
    EXPECT_LE(closePeak / size, 12.0) << "read and close";
    std::printf("%s: read %.1f, read and close %.1f bytes per byte\n", GetParam().Title, readPeak / size,
                closePeak / size);
}

INSTANTIATE_TEST_SUITE_P(HostileShapes, RegistryFileCost, ::testing::ValuesIn(Shapes));

// Keys only implied by a header cost the headers a rewrite gives them:
// once those would take more than the file (and some room beyond it), the
// rest of such headers are damaged lines. They and their values are kept
// in the backup that the first rewrite makes.
TEST_F(RegistryFileTest, HeadersWhoseKeysWouldCostMoreThanTheFileAreDamagedLines)
{
    QByteArray text = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\n\"UserName\"=\"alice\"\n";
    int chains = 0;
    while (text.size() < 4 * RegistryHeaderAllowance) {
        text += Chain("HKEY_USERS", 32, "a", chains++);
        text += "\"v\"=dword:00000001\n";
    }
    WriteBytes(StorePath(), text);
    RegistryStore store(StorePath());
    store.Reload();
    // A chain of 32 one-character names costs about 1,500 bytes of headers
    // for its 100 bytes of file: about one chain in 12 fits.
    const qsizetype refused = store.UnparsableLines().size();
    EXPECT_GT(refused, chains); // each refused header with its value
    EXPECT_LT(refused, 2 * chains);
    EXPECT_EQ(refused % 2, 0);
    EXPECT_EQ(store.Tree().ReadString(HKLM, u"Software\\Brightmoor\\Zarnpick", u"UserName").Value, "alice");

    store.WriteDWord(HKLM, u"Software\\Brightmoor\\Zarnpick", QStringLiteral("Level"), 2);
    EXPECT_EQ(ReadBytes(store.BackupPath()), text);
    EXPECT_LE(ReadBytes(StorePath()).size(), 2 * text.size());
}

// A file that gives every key a header of its own always fits, however
// many keys it holds; so does every file the program writes.
TEST_F(RegistryFileTest, KeysWithHeadersOfTheirOwnAlwaysFit)
{
    const QByteArray text = Lines({}, 1 << 20, [](int i) {
        return "[HKEY_USERS\\" + QByteArray::number(i % 1000) + (i < 1000 ? "" : "\\" + QByteArray::number(i)) + "]\n";
    });
    const RegistryParseResult read = ParseRegistryText(text);
    EXPECT_TRUE(read.UnparsableLines.isEmpty());
}

} // namespace
