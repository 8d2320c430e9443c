/*
 * Exercises how TCustomPictozones reads and writes hotspot files. LoadHotspots reads a .hsf file
 * into HotspotsDef, sorted and with duplicates collapsed. SaveHotspots writes a folder line taken
 * from PicturesDir, then the lines, each ended by CRLF. Input limits refuse files above a size
 * before any reading. Each test works in the fixture's own temporary folder, checks failures by
 * exception type and exact message, and checks that a refused call leaves the loaded lines
 * unchanged.
 */
#include "CustomPictoz.h"
#include "OtherUser.h"
#include "TestFiles.h"
#include "core/Exceptions.h"

#include <QTemporaryDir>
#include <functional>
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class HotspotsFiles : public ::testing::Test {
protected:
    // Every file a test makes lives in its own temporary folder, removed with the fixture.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    TCustomPictozones zones;
};

TEST_F(HotspotsFiles, LoadSortsCollapsesDuplicatesAndClearsThePictureName)
{
    // Lines end in CRLF, LF, CR and nothing. The second line differs from the first only in case,
    // so it is dropped, and the first spelling is the one kept.
    WriteBytes(Path("a.hsf"), "map1.jpg/Lake=-1;1,1;5,5;\r\n"
                              "MAP1.JPG/lake=-1;1,1;5,5;\n"
                              "/home/me/maps/\r"
                              "a.jpg/Zebra=3;1,1;2,2;3,3;");
    zones.SetPictureFilename("map1.jpg");
    zones.LoadHotspots(Path("a.hsf"));
    EXPECT_EQ(zones.HotspotsDef().Lines(),
              (QStringList{"/home/me/maps/", "a.jpg/Zebra=3;1,1;2,2;3,3;", "map1.jpg/Lake=-1;1,1;5,5;"}));
    EXPECT_TRUE(zones.PictureFilename().isEmpty());
    // Each line's object is 0 after a load.
    for (int i = 0; i < zones.HotspotsDef().Count(); ++i)
        EXPECT_EQ(zones.HotspotsDef().Objects(i), 0u);
}

TEST_F(HotspotsFiles, LoadRefusesOtherExtensionsAndMissingFilesWithoutChange)
{
    zones.HotspotsDef().Add("keep/me=3;");
    WriteBytes(Path("a.txt"), "x/y=3;\r\n");
    WriteBytes(Path("noext"), "x/y=3;\r\n");
    WriteBytes(Path("b.HSF"), "x/y=3;\r\n");
    // The extension test looks at the file's own name, so "dir.hsf/noext" is refused, and it
    // ignores case, so "b.HSF" below is read.
    for (const char* name : {"a.txt", "noext", "dir.hsf/noext"}) {
        try {
            zones.LoadHotspots(Path(name));
            ADD_FAILURE() << name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "The extention of hotspots files is .hsf.") << name;
        }
    }
    try {
        zones.LoadHotspots(Path("missing.hsf"));
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + Path("missing.hsf"));
    }
    // Both the refusals and the missing file leave the line added beforehand.
    EXPECT_EQ(zones.HotspotsDef().Lines(), QStringList{"keep/me=3;"});
    zones.LoadHotspots(Path("b.HSF"));
    EXPECT_EQ(zones.HotspotsDef().Lines(), QStringList{"x/y=3;"});
}

// Files above the limit are refused before they are read, by every reader
// of hotspot files, naming the file; what was loaded stays.
TEST_F(HotspotsFiles, FilesAboveTheSizeLimitAreRefusedNamingTheFile)
{
    QByteArray big;
    // Grown until just past 3 MB, so the message shows "3.0 MB" against a limit of 2 MB.
    for (int i = 0; big.size() <= 3 * 1024 * 1024; ++i)
        big += QStringLiteral("map.jpg/Place %1=-1;1,1;5,5;\r\n").arg(i).toUtf8();
    WriteBytes(Path("big.hsf"), big);
    WriteBytes(Path("small.hsf"), "map.jpg/Lake=-1;1,1;5,5;\r\n");
    TInputLimits limits;
    limits.MaxHotspotFileBytes = 2 * 1024 * 1024;
    zones.SetInputLimits(limits);
    zones.LoadHotspots(Path("small.hsf"));

    // The size is given in MB with one decimal, the limit in whole MB.
    const QString expected = "File " + Path("big.hsf") + " is too large (3.0 MB); files of more than 2 MB are not read.";
    const auto expectRefused = [&](const std::function<void()>& read, const char* what) {
        try {
            read();
            ADD_FAILURE() << what;
        } catch (const EFileTooLarge& e) {
            EXPECT_EQ(e.Message(), expected) << what;
        }
    };
    expectRefused([&] { zones.LoadHotspots(Path("big.hsf")); }, "LoadHotspots");
    EXPECT_EQ(zones.HotspotsDef().Lines(), QStringList{"map.jpg/Lake=-1;1,1;5,5;"});
    expectRefused([&] { ReadTextLines(Path("big.hsf"), limits.MaxHotspotFileBytes); }, "ReadTextLines");
    // Without a limit the whole file is read, one line per "\n".
    EXPECT_EQ(ReadTextLines(Path("big.hsf")).Lines.size(), big.count('\n')); // no limit asked for

    // Only sizes strictly above the limit are refused.
    limits.MaxHotspotFileBytes = big.size(); // the limit itself is allowed
    zones.SetInputLimits(limits);
    zones.LoadHotspots(Path("big.hsf"));
    EXPECT_EQ(zones.HotspotsDef().Count(), big.count('\n'));
}

TEST_F(HotspotsFiles, SaveWritesTheFolderLineThenTheLinesWithCrLf)
{
    zones.HotspotsDef().Add("b.jpg/B=-1;1,1;2,2;");
    zones.HotspotsDef().Add("a.jpg/A=-3;1,1;2,2;");
    zones.SetPicturesDir(dir.path());
    // A ".txt" name is saved as ".hsf" instead. The lines come out sorted, after the folder line,
    // which is PicturesDir with its "/".
    zones.SaveHotspots(Path("out.txt"));
    EXPECT_FALSE(QFile::exists(Path("out.txt")));
    EXPECT_EQ(ReadBytes(Path("out.hsf")),
              (dir.path() + "/\r\na.jpg/A=-3;1,1;2,2;\r\nb.jpg/B=-1;1,1;2,2;\r\n").toUtf8());

    // Extension added when missing, and an existing ".HSF" is written in place.
    zones.SaveHotspots(Path("plain"));
    EXPECT_TRUE(QFile::exists(Path("plain.hsf")));
    zones.SaveHotspots(Path("Upper.HSF"));
    EXPECT_TRUE(QFile::exists(Path("Upper.HSF")));
    EXPECT_FALSE(QFile::exists(Path("Upper.hsf")));
}

// The checks run in a fixed order: no lines, then no pictures folder. Both come before any file is
// touched; a failing create adds the system's reason to its message.
TEST_F(HotspotsFiles, SaveChecksLinesBeforeTheFolderAndTouchesNoFile)
{
    try {
        zones.SaveHotspots(Path("x.hsf"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No hotspot has been defined.");
    }
    zones.HotspotsDef().Add("a.jpg/A=-1;1,1;2,2;");
    try {
        zones.SaveHotspots(Path("x.hsf"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "You did not specify a Pictures Directory.");
    }
    EXPECT_FALSE(QFile::exists(Path("x.hsf")));

    zones.SetPicturesDir(dir.path());
    try {
        zones.SaveHotspots(Path("no/such/folder/x.hsf"));
        ADD_FAILURE();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file " + Path("no/such/folder/x.hsf") + ": No such file or directory");
    }
}

TEST_F(HotspotsFiles, RoundTripAddsTheFolderLineAndKeepsTheEncoding)
{
    // An old ANSI file: its names come back byte for byte.
    const QByteArray ansi = "a.jpg/C\xf4te d'Ivoire=-1;1,1;2,2;\r\na.jpg/S\xe3o Tom\xe9=-3;1,1;9,9;\r\n";
    WriteBytes(Path("old.hsf"), ansi);
    zones.LoadHotspots(Path("old.hsf"));
    EXPECT_EQ(zones.HotspotsDef()[0], QStringLiteral("a.jpg/Côte d'Ivoire=-1;1,1;2,2;"));
    zones.SetPicturesDir("/maps");
    zones.SaveHotspots(Path("old.hsf"));
    EXPECT_EQ(ReadBytes(Path("old.hsf")), "/maps/\r\n" + ansi);

    const QStringList before = zones.HotspotsDef().Lines();
    // The saved folder line is read back as an ordinary line, and it sorts first.
    zones.LoadHotspots(Path("old.hsf"));
    QStringList expected = before;
    expected.prepend("/maps/");
    EXPECT_EQ(zones.HotspotsDef().Lines(), expected);
}

// A shared install: the hotspot file may be written by anyone, its folder
// only by its owner. The file is written in place.
TEST_F(HotspotsFiles, AFileThatMayBeWrittenInAFolderThatMayNotIsSaved)
{
    WriteBytes(Path("shared.hsf"), "/maps/\r\na.jpg/A=-1;1,1;2,2;\r\n");
    ASSERT_TRUE(MakeWritableByAnyone(Path("shared.hsf")));
    ASSERT_TRUE(MakeFolderReadOnlyForOtherUser(dir.path()));
    zones.HotspotsDef().Add("a.jpg/A=-1;1,1;2,2;");
    zones.HotspotsDef().Add("b.jpg/B=-1;1,1;2,2;");
    zones.SetPicturesDir("/maps");
    QString error;
    // The error is caught inside the call run as the other user and kept in error, so it can be
    // checked afterwards.
    ASSERT_TRUE(RunAsOtherUser([&] {
        try {
            zones.SaveHotspots(Path("shared.hsf"));
        } catch (const Exception& e) {
            error = e.Message();
        }
    }));
    // The folder is made writable again before the checks, so that the temporary folder can still
    // be removed.
    MakeFolderWritableAgain(dir.path());
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadBytes(Path("shared.hsf")), "/maps/\r\na.jpg/A=-1;1,1;2,2;\r\nb.jpg/B=-1;1,1;2,2;\r\n");
}

// A "/" is added only when it is missing, and an empty folder stays empty.
TEST_F(HotspotsFiles, PicturesDirGetsItsSeparator)
{
    zones.SetPicturesDir("/maps/world");
    EXPECT_EQ(zones.PicturesDir(), "/maps/world/");
    zones.SetPicturesDir("/maps/");
    EXPECT_EQ(zones.PicturesDir(), "/maps/");
    zones.SetPicturesDir("");
    EXPECT_EQ(zones.PicturesDir(), "");
}

} // namespace
