/*
 * Checks CheckEntryName against a table of stored archive entry names, and ShownEntryName on names
 * that must be written out before they are shown. Each table row gives the stored name as UTF-8,
 * the verdict expected, and, for accepted names only, the path that results and whether it names a
 * folder. Backslashes count as separators just as slashes do, and "." parts and doubled separators
 * drop out of the path.
 */
#include "ArchiveEntryName.h"

#include <gtest/gtest.h>

namespace {

using V = TEntryName::Verdict;

// One row of the table; Path and Folder are compared only when the verdict is Accepted, so a
// rejected row's Folder value, as in the "\x1b/" row, is never checked.
struct NameCase {
    const char* Stored;
    V Verdict;
    const char* Path; // when accepted
    bool Folder;
};

class EntryNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(EntryNames, AreCheckedBeforeAnythingIsWritten)
{
    const NameCase& c = GetParam();
    const TEntryName entry = CheckEntryName(QString::fromUtf8(c.Stored));
    EXPECT_EQ(entry.Result, c.Verdict) << c.Stored;
    // Accepted() has to agree with Result, so a caller may test either one.
    EXPECT_EQ(entry.Accepted(), c.Verdict == V::Accepted) << c.Stored;
    if (c.Verdict == V::Accepted) {
        EXPECT_EQ(entry.Path, QString::fromUtf8(c.Path)) << c.Stored;
        EXPECT_EQ(entry.Folder, c.Folder) << c.Stored;
    }
}

// "../a\nb" gives Control, not ParentFolder, so a control character is reported ahead of a parent
// part. "./" and "." leave no part at all and give Empty, not Accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryNames,
    ::testing::Values(
        NameCase{"Oceania/Oceania.hsf", V::Accepted, "Oceania/Oceania.hsf", false},
        NameCase{"Oceania/", V::Accepted, "Oceania", true},
        NameCase{"Oceania\\Oceania.jpg", V::Accepted, "Oceania/Oceania.jpg", false},
        NameCase{"a/./b//c.jpg", V::Accepted, "a/b/c.jpg", false},
        NameCase{"Süd/Karte.jpg", V::Accepted, "Süd/Karte.jpg", false},
        // Dots that are not a whole part are plain names.
        NameCase{"a/..b/c..", V::Accepted, "a/..b/c..", false},
        NameCase{"...", V::Accepted, "...", false},
        // A colon after the first character is no drive.
        NameCase{"ab:/c", V::Accepted, "ab:/c", false},
        NameCase{"../e1", V::ParentFolder, "", false},
        NameCase{"a/../../e2", V::ParentFolder, "", false},
        NameCase{"a/b/..", V::ParentFolder, "", false},
        NameCase{"..\\e3", V::ParentFolder, "", false},
        NameCase{"a\\..\\..\\e3", V::ParentFolder, "", false},
        NameCase{"/tmp/abs", V::Absolute, "", false},
        NameCase{"\\tmp\\abs", V::Absolute, "", false},
        NameCase{"//server/share/x", V::Absolute, "", false},
        NameCase{"C:\\e4", V::DriveLetter, "", false},
        NameCase{"c:e4", V::DriveLetter, "", false},
        NameCase{"Z:/e4", V::DriveLetter, "", false},
        // A name becomes a line of the list files: no line break, no
        // other control character (C0, DEL, C1).
        NameCase{"NL/evil\nname.hsf", V::Control, "", false},
        NameCase{"a\rb", V::Control, "", false},
        NameCase{"a\tb.hsf", V::Control, "", false},
        NameCase{"a\x7f", V::Control, "", false},
        NameCase{"a\xc2\x85" "b", V::Control, "", false},
        NameCase{"../a\nb", V::Control, "", false},
        NameCase{"\x1b/", V::Control, "", true},
        NameCase{"", V::Empty, "", false},
        NameCase{"./", V::Empty, "", true},
        NameCase{".", V::Empty, "", false}));

TEST(EntryNames, AreShownWithControlCharactersWrittenOutAndCut)
{
    EXPECT_EQ(ShownEntryName(QStringLiteral("NL/evil\nname.hsf")), QStringLiteral("NL/evil\\x0Aname.hsf"));
    EXPECT_EQ(ShownEntryName(QString::fromUtf8("a\tb\x7f\xc2\x85Süd")), QString::fromUtf8("a\\x09b\\x7F\\x85Süd"));
    // 600 characters: the first 500 stay and an ellipsis (U+2026) stands for the rest.
    EXPECT_EQ(ShownEntryName(QString(600, u'n')), QString(500, u'n') + QChar(0x2026));
    // Each line feed is shown as the four characters "\x0A", so the cut counts shown characters:
    // 125 escapes fill the 500 and the other 475 line feeds go.
    EXPECT_EQ(ShownEntryName(QString(600, u'\n')), QStringLiteral("\\x0A").repeated(125) + QChar(0x2026));
}

} // namespace
