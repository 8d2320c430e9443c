#include "MapArchive.h"

#include "ShownText.h"
#include "TestFiles.h"
#include "ZipBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A scratch folder holding the destination "program/" and the archive
// beside it, so that anything written outside the destination shows.
class MapArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Scratch.isValid());
        ASSERT_TRUE(QDir().mkpath(Program()));
    }
    QString Program() const { return Scratch.filePath(QStringLiteral("program")); }
    QString ArchivePath() const { return Scratch.filePath(QStringLiteral("set.zip")); }
    QString InProgram(const QString& relative) const { return Program() + u'/' + relative; }

    TArchiveOutcome Extract(const std::vector<ZipEntry>& entries, const TArchiveLimits& limits = TArchiveLimits())
    {
        WriteZip(ArchivePath(), entries);
        return ExtractMapArchive(ArchivePath(), Program(), limits);
    }
    // The scratch folder without the archive: what the extraction left.
    QStringList Left() const
    {
        QStringList names = TreeBelow(Scratch.path());
        names.removeAll(QStringLiteral("set.zip"));
        return names;
    }

    QTemporaryDir Scratch;
};

TEST_F(MapArchive, UnpacksEveryEntryBelowTheDestinationUnderItsFolderNames)
{
    const TArchiveOutcome outcome = Extract({ZipFolder("Oceania/"), ZipFile("Oceania/Oceania.hsf", "Oceania.jpg/Fiji=-1;1,1;5,5;\r\n"),
                                             ZipFile("Oceania/Oceania.jpg", std::string(100000, 'j')),
                                             // Parent folders that have no entry of their own are made too.
                                             ZipFile("Oceania\\Islands\\Small.hsf", "x\r\n")});
    ASSERT_TRUE(outcome.Ok) << outcome.Message.toStdString();
    EXPECT_EQ(Left(), (QStringList{"program/", "program/Oceania/", "program/Oceania/Islands/", "program/Oceania/Islands/Small.hsf",
                                   "program/Oceania/Oceania.hsf", "program/Oceania/Oceania.jpg"}));
    EXPECT_EQ(ReadBytes(InProgram("Oceania/Oceania.hsf")), "Oceania.jpg/Fiji=-1;1,1;5,5;\r\n");
    EXPECT_EQ(ReadBytes(InProgram("Oceania/Oceania.jpg")).size(), 100000);
    EXPECT_TRUE(outcome.Kept.isEmpty());
    // Files get ordinary permissions, whatever the archive stored.
    EXPECT_FALSE(QFileInfo(InProgram("Oceania/Oceania.hsf")).isExecutable());
}

TEST_F(MapArchive, ExistingFilesStayAsTheyAre)
{
    QDir().mkpath(InProgram("Europe"));
    WriteBytes(InProgram("Europe/Europe.hsf"), "mine\r\n");
    QDir().mkpath(InProgram("Europe/Europe.jpg")); // a folder where the archive has a file
    const TArchiveOutcome outcome =
        Extract({ZipFile("Europe/Europe.hsf", "theirs\r\n"), ZipFile("Europe/Europe.jpg", "picture"), ZipFile("Europe/Rivers.hsf", "new\r\n")});
    ASSERT_TRUE(outcome.Ok) << outcome.Message.toStdString();
    EXPECT_EQ(ReadBytes(InProgram("Europe/Europe.hsf")), "mine\r\n");
    EXPECT_TRUE(QFileInfo(InProgram("Europe/Europe.jpg")).isDir());
    EXPECT_EQ(ReadBytes(InProgram("Europe/Rivers.hsf")), "new\r\n");
    EXPECT_EQ(outcome.Kept, (QStringList{"Europe/Europe.hsf", "Europe/Europe.jpg"}));
    EXPECT_EQ(outcome.Created, QStringList{"Europe/Rivers.hsf"});
}

struct HostileCase {
    const char* Label;
    ZipEntry Entry;
    const char* Why;
    // The name as the message shows it, when not as stored.
    std::string Shown = {};
};

class HostileEntries : public MapArchive, public ::testing::WithParamInterface<HostileCase> {};

// One bad entry refuses the whole archive before anything is written, the
// good entries before it included.
TEST_P(HostileEntries, RefuseTheArchiveAndWriteNothing)
{
    const HostileCase& c = GetParam();
    const bool absoluteExisted = QFileInfo::exists(QStringLiteral("/tmp/abs"));
    const TArchiveOutcome outcome = Extract({ZipFile("Set/ok.hsf", "ok\r\n"), c.Entry, ZipFile("Set/after.hsf", "x\r\n")});
    EXPECT_FALSE(outcome.Ok);
    EXPECT_EQ(outcome.Message, QStringLiteral("The archive holds an entry that may not be unpacked: \"%1\" (%2).")
                                   .arg(QString::fromStdString(c.Shown.empty() ? c.Entry.Name : c.Shown), QString::fromUtf8(c.Why)));
    EXPECT_EQ(Left(), QStringList{"program/"});
    if (!absoluteExisted) {
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/abs")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileEntries,
    ::testing::Values(HostileCase{"Parent", ZipFile("../e1", "e1"), "a \"..\" part"},
                      HostileCase{"Absolute", ZipFile("/tmp/abs", "abs"), "an absolute path"},
                      HostileCase{"ParentInside", ZipFile("a/../../e2", "e2"), "a \"..\" part"},
                      HostileCase{"BackslashParent", ZipFile("..\\e3", "e3"), "a \"..\" part"},
                      HostileCase{"DriveLetter", ZipFile("C:\\e4", "e4"), "a drive letter"},
                      HostileCase{"SymbolicLink", {"Set/link", "/etc/passwd", ZipEntry::Kind::SymbolicLink, false}, "a symbolic link"},
                      HostileCase{"Device", {"Set/dev", "", ZipEntry::Kind::Device, false}, "a device or other special file"},
                      HostileCase{"LineFeed", ZipFile("NL/evil\nname.hsf", "x"), "a control character", "NL/evil\\x0Aname.hsf"},
                      HostileCase{"Delete", ZipFile("Set/a\x7f.hsf", "x"), "a control character", "Set/a\\x7F.hsf"},
                      // A name of 60,000 characters is cut for the message box.
                      HostileCase{"LongName", ZipFile(std::string(60000, 'p') + "/../e5", "e5"), "a \"..\" part",
                                  std::string(500, 'p') + "\u2026"}),
    [](const auto& info) { return std::string(info.param.Label); });

// libzip refuses such an archive as damaged; the message names the entry.
TEST_F(MapArchive, TwoEntriesOfOneNameAreNamed)
{
    WriteBytes(ArchivePath(), WithRenamedEntry(ZipBytes({ZipFile("Set/ok.hsf", "ok\r\n"), ZipFile("Set/x1.hsf", "first\r\n"),
                                                         ZipFile("Set/x2.hsf", "second\r\n")}),
                                               "Set/x2.hsf", "Set/x1.hsf"));
    const TArchiveOutcome outcome = ExtractMapArchive(ArchivePath(), Program());
    EXPECT_FALSE(outcome.Ok);
    EXPECT_EQ(outcome.Message, QStringLiteral("The archive holds two entries named \"Set/x1.hsf\"."));
    EXPECT_EQ(Left(), QStringList{"program/"});
}

// A map set is a folder or two of a few files: a name longer than 1,024
// bytes or more than 16 folders deep refuses the archive before anything
// is written (such a name used to cost seconds and gigabytes of memory
// while its folders were made, one level at a time).
TEST_F(MapArchive, LongOrDeepNamesAreRefusedBeforeWriting)
{
    const auto repeated = [](const std::string& part, int times) {
        std::string name;
        for (int i = 0; i < times; ++i)
            name += part;
        return name;
    };
    struct Case {
        const char* Label;
        std::vector<ZipEntry> Entries;
        std::string Refused;
        const char* Why;
    };
    const std::string deepest = repeated("a/", 32761) + "x";
    std::vector<ZipEntry> manyDeep{ZipFile("Set/ok.hsf", "ok\r\n")};
    for (int i = 0; i < 20; ++i)
        manyDeep.push_back(ZipFile(repeated("b/", 32750) + std::to_string(i), "x"));
    const std::vector<Case> cases{
        {"32761Deep", {ZipFile("Set/ok.hsf", "ok\r\n"), ZipFile(deepest, "deep")}, deepest, "a name longer than 1024 bytes"},
        {"ManyFilesDeep", manyDeep, repeated("b/", 32750) + "0", "a name longer than 1024 bytes"},
        {"1025Bytes", {ZipFile("Set/" + std::string(1021, 'n'), "x")}, "Set/" + std::string(1021, 'n'), "a name longer than 1024 bytes"},
        {"17FoldersToAFile", {ZipFile(repeated("c/", 17) + "x.hsf", "x")}, repeated("c/", 17) + "x.hsf", "more than 16 folders deep"},
        {"17Folders", {ZipFolder(repeated("c/", 17))}, repeated("c/", 17), "more than 16 folders deep"},
        {"17BackslashFolders", {ZipFile(repeated("c\\", 17) + "x", "x")}, repeated("c\\", 17) + "x", "more than 16 folders deep"},
    };
    for (const Case& c : cases) {
        const TArchiveOutcome outcome = Extract(c.Entries);
        EXPECT_FALSE(outcome.Ok) << c.Label;
        const QString shown = c.Refused.size() > 500 ? QString::fromStdString(c.Refused.substr(0, 500)) + QChar(0x2026)
                                                      : QString::fromStdString(c.Refused);
        EXPECT_EQ(outcome.Message,
                  QStringLiteral("The archive holds an entry that may not be unpacked: \"%1\" (%2).").arg(shown, QString::fromUtf8(c.Why)))
            << c.Label;
        EXPECT_EQ(Left(), QStringList{"program/"}) << c.Label;
    }
}

TEST_F(MapArchive, NamesUpToTheBoundsAreUnpacked)
{
    const std::string part(199, 'd');
    // 4 folders of 200 bytes and a file of 224: 1,024 bytes.
    const std::string longest = part + "/" + part + "/" + part + "/" + part + "/" + std::string(224, 'f');
    std::string deepest;
    for (int i = 0; i < 16; ++i)
        deepest += "e/";
    const TArchiveOutcome outcome = Extract({ZipFile(longest, "long"), ZipFile(deepest + "x.hsf", "deep"), ZipFolder(deepest)});
    ASSERT_TRUE(outcome.Ok) << outcome.Message.toStdString();
    EXPECT_EQ(longest.size(), 1024u);
    EXPECT_EQ(ReadBytes(InProgram(QString::fromStdString(longest))), "long");
    EXPECT_EQ(ReadBytes(InProgram(QString::fromStdString(deepest + "x.hsf"))), "deep");
    EXPECT_EQ(outcome.Created, (QStringList{QString::fromStdString(part), "e", QString::fromStdString(longest),
                                            QString::fromStdString(deepest + "x.hsf")}));
}

// A path is its name after "\" is read as "/" and "." parts are dropped:
// two entries that would be one file refuse the archive, as two of one
// stored name do, instead of the second being skipped.
TEST_F(MapArchive, TwoEntriesOfOnePathAreNamed)
{
    struct Case {
        ZipEntry First;
        ZipEntry Second;
        const char* Named;
    };
    for (const Case& c : {Case{ZipFile("a/b", "1"), ZipFile("a\\b", "2"), "a/b"}, Case{ZipFile("Set/x.hsf", "1"), ZipFile("Set/./x.hsf", "2"), "Set/x.hsf"},
                          Case{ZipFile("Set//x.hsf", "1"), ZipFile("Set/x.hsf", "2"), "Set/x.hsf"}, Case{ZipFolder("Set/"), ZipFolder("Set\\"), "Set"},
                          Case{ZipFile("Set/a/b.hsf", "1"), ZipFile("Set/a", "2"), "Set/a"}, Case{ZipFile("Set/a", "1"), ZipFile("Set/a/b.hsf", "2"), "Set/a"},
                          Case{ZipFolder("Set/a/"), ZipFile("Set/a", "2"), "Set/a"}}) {
        const TArchiveOutcome outcome = Extract({ZipFile("Set/ok.hsf", "ok\r\n"), c.First, c.Second});
        EXPECT_FALSE(outcome.Ok) << c.Second.Name;
        EXPECT_EQ(outcome.Message, QStringLiteral("The archive holds two entries named \"%1\".").arg(QString::fromUtf8(c.Named))) << c.Second.Name;
        EXPECT_EQ(Left(), QStringList{"program/"}) << c.Second.Name;
    }
}

// Info-ZIP's archives written to a pipe (data descriptors) or with -fz
// (Zip64 local headers) are valid: they unpack, and their data is still
// checked against its size and checksum.
TEST_F(MapArchive, ArchivesWithDataDescriptorsOrZip64HeadersUnpack)
{
    const std::string damaged = "this entry will fail its checksum";
    for (const InfoZipStyle style : {InfoZipStyle::Pipe, InfoZipStyle::Zip64}) {
        const char* label = style == InfoZipStyle::Pipe ? "pipe" : "zip64";
        WriteBytes(ArchivePath(), InfoZipBytes({ZipFile("a.txt", "hello\n"), ZipFolder("d/"), ZipFile("d/b.hsf", "world\r\n")}, style));
        const TArchiveOutcome outcome = ExtractMapArchive(ArchivePath(), Program());
        EXPECT_TRUE(outcome.Ok) << label << ": " << outcome.Message.toStdString();
        EXPECT_EQ(Left(), (QStringList{"program/", "program/a.txt", "program/d/", "program/d/b.hsf"})) << label;
        EXPECT_EQ(ReadBytes(InProgram("a.txt")), "hello\n") << label;
        EXPECT_EQ(ReadBytes(InProgram("d/b.hsf")), "world\r\n") << label;
        QDir(Program()).removeRecursively();
        QDir().mkpath(Program());

        WriteBytes(ArchivePath(), WithDamagedData(InfoZipBytes({ZipFile("d/ok.hsf", "ok\r\n"), ZipFile("d/bad.jpg", damaged)}, style), damaged));
        const TArchiveOutcome refused = ExtractMapArchive(ArchivePath(), Program());
        EXPECT_FALSE(refused.Ok) << label;
        EXPECT_TRUE(refused.Message.startsWith("The archive is damaged: d/bad.jpg cannot be unpacked (")) << label << ": "
                                                                                                        << refused.Message.toStdString();
        EXPECT_EQ(Left(), QStringList{"program/"}) << label;
    }
}

// Texts of any length in a message are cut at 500 characters, the path of
// a file or folder that cannot be made too.
TEST_F(MapArchive, ALongPathIsCutInTheMessage)
{
    const std::string file = "Set/" + std::string(900, 'n') + ".hsf";
    const std::string folder = "Set/" + std::string(600, 'm') + "/x.hsf";
    struct Case {
        std::string Entry;
        const char* Text;
        std::string Shown;
    };
    for (const Case& c : {Case{file, "Cannot create the file %1: File name too long", file},
                          Case{folder, "Cannot create the folder %1: File name too long", "Set/" + std::string(600, 'm')}}) {
        const TArchiveOutcome outcome = Extract({ZipFile(c.Entry, "x")});
        EXPECT_FALSE(outcome.Ok);
        EXPECT_EQ(outcome.Message, QString::fromUtf8(c.Text).arg(ShownText(InProgram(QString::fromStdString(c.Shown)))));
        EXPECT_LE(outcome.Message.size(), 600);
        EXPECT_EQ(Left(), QStringList{"program/"});
    }
}

// The roll-back works relative to the folders it made, not by whole paths
// (which fail beyond 4,095 bytes): with the bounds raised, an entry 3,000
// folders deep and then a damaged one leave nothing.
TEST_F(MapArchive, ADamagedEntryAfterADeepOneTakesBackEverything)
{
    TArchiveLimits limits;
    limits.MaxNameBytes = 100000;
    limits.MaxFolderDepth = 100000;
    std::string deep;
    for (int i = 0; i < 3000; ++i)
        deep += "d/";
    const std::string damaged = "this entry will fail its checksum";
    WriteBytes(ArchivePath(), WithDamagedData(ZipBytes({ZipFile(deep + "deep.hsf", "deep\r\n"), ZipFile("Bad.jpg", damaged, true)}), damaged));
    const TArchiveOutcome outcome = ExtractMapArchive(ArchivePath(), Program(), limits);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_TRUE(outcome.Message.startsWith("The archive is damaged: Bad.jpg cannot be unpacked (")) << outcome.Message.toStdString();
    EXPECT_EQ(Left(), QStringList{"program/"});
}

// Whatever the caller's idle step throws ends the unpacking between two
// entries (or blocks) and reaches the caller after the roll-back.
TEST_F(MapArchive, AnIdleStepThatThrowsEndsTheUnpackingAndTakesItBack)
{
    WriteZip(ArchivePath(), {ZipFile("Set/1.hsf", "1"), ZipFile("Set/2.hsf", "2"), ZipFile("Set/3.hsf", "3"), ZipFile("Set/4.hsf", "4")});
    int calls = 0;
    QStringList seen;
    const auto idle = [&] {
        seen = TreeBelow(Program());
        if (++calls == 3)
            throw std::runtime_error("stop");
    };
    EXPECT_THROW(ExtractMapArchive(ArchivePath(), Program(), TArchiveLimits(), idle), std::runtime_error);
    // Called before the first entry and after each block written.
    EXPECT_EQ(seen, (QStringList{"Set/", "Set/1.hsf"}));
    EXPECT_EQ(Left(), QStringList{"program/"});
}

TEST_F(MapArchive, ASymbolicLinkInTheDestinationIsNotFollowed)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), InProgram("Asia")));
    const TArchiveOutcome outcome = Extract({ZipFile("Asia/Asia.hsf", "x\r\n")});
    EXPECT_FALSE(outcome.Ok);
    EXPECT_TRUE(outcome.Message.startsWith(QStringLiteral("Cannot create the folder %1/Asia: ").arg(Program())))
        << outcome.Message.toStdString();
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST_F(MapArchive, TooManyEntriesOrTooManyBytesAreRefusedBeforeWriting)
{
    TArchiveLimits limits;
    limits.MaxEntries = 3;
    limits.MaxUnpackedBytes = 1024 * 1024;
    TArchiveOutcome outcome = Extract({ZipFile("a/1", "1"), ZipFile("a/2", "2"), ZipFile("a/3", "3"), ZipFile("a/4", "4")}, limits);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_EQ(outcome.Message, "The archive holds 4 entries; a map set may have at most 3.");
    EXPECT_EQ(Left(), QStringList{"program/"});

    // A few KB that unpack to 2 MB: a bomb for these limits.
    outcome = Extract({ZipFile("a/small", "s"), ZipFile("a/bomb", std::string(2 * 1024 * 1024, '\0'))}, limits);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_EQ(outcome.Message, "The archive unpacks to more than 1 MB; a map set may take at most that.");
    EXPECT_EQ(Left(), QStringList{"program/"});
}

// Data that fails its checksum is found only while unpacking: what was
// written before it goes again, folders included.
TEST_F(MapArchive, ADamagedEntryTakesBackWhatWasWritten)
{
    QDir().mkpath(InProgram("Africa"));
    WriteBytes(InProgram("Africa/Old.hsf"), "old\r\n");
    const std::string damaged = "this entry will fail its checksum";
    const QByteArray bytes = WithDamagedData(ZipBytes({ZipFile("Africa/Africa.hsf", "a\r\n"), ZipFile("Africa/Deep/Nile.hsf", "n\r\n"),
                                                       ZipFile("Africa/Old.hsf", "theirs"), ZipFile("Africa/Bad.jpg", damaged, true)}),
                                             damaged);
    WriteBytes(ArchivePath(), bytes);
    const TArchiveOutcome outcome = ExtractMapArchive(ArchivePath(), Program());
    EXPECT_FALSE(outcome.Ok);
    EXPECT_TRUE(outcome.Message.startsWith("The archive is damaged: Africa/Bad.jpg cannot be unpacked (")) << outcome.Message.toStdString();
    EXPECT_EQ(Left(), (QStringList{"program/", "program/Africa/", "program/Africa/Old.hsf"}));
    EXPECT_EQ(ReadBytes(InProgram("Africa/Old.hsf")), "old\r\n");
}

TEST_F(MapArchive, WhatIsNoArchiveSaysSo)
{
    const QByteArray whole = ZipBytes({ZipFile("Asia/Asia.hsf", std::string(5000, 'x'))});
    struct Case {
        const char* Label;
        QByteArray Bytes;
    };
    for (const Case& c : {Case{"html", "<html>Not Found</html>"}, Case{"empty", ""}, Case{"truncated", whole.left(whole.size() - 30)},
                          Case{"half", whole.left(whole.size() / 2)}}) {
        WriteBytes(ArchivePath(), c.Bytes);
        const TArchiveOutcome outcome = ExtractMapArchive(ArchivePath(), Program());
        EXPECT_FALSE(outcome.Ok) << c.Label;
        EXPECT_TRUE(outcome.Message.startsWith("The download is not a map set: it is no zip archive, or a damaged one ("))
            << c.Label << ": " << outcome.Message.toStdString();
        EXPECT_EQ(Left(), QStringList{"program/"}) << c.Label;
    }
    const TArchiveOutcome missing = ExtractMapArchive(Scratch.filePath("none.zip"), Program());
    EXPECT_FALSE(missing.Ok);
}

} // namespace
