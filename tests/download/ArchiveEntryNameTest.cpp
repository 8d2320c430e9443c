#include "ArchiveEntryName.h"

#include <gtest/gtest.h>

namespace {

using V = TEntryName::Verdict;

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
    if (c.Verdict == V::Accepted) {
        EXPECT_EQ(entry.Path, QString::fromUtf8(c.Path)) << c.Stored;
        EXPECT_EQ(entry.Folder, c.Folder) << c.Stored;
    }
}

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
        NameCase{"", V::Empty, "", false},
        NameCase{"./", V::Empty, "", true},
        NameCase{".", V::Empty, "", false}));

} // namespace
