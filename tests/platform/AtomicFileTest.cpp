// Saving whole files: a write that fails half way loses nothing and says
// why. The process's file size limit stands in for a full disk.

#include "FileSizeLimit.h"
#include "OtherUser.h"
#include "TestFiles.h"
#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(AtomicFile, AWriteThatFailsHalfWayKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.txt");
    const QByteArray old = "the old content\r\n";
    // Small enough to sit in the write buffer until the end, and large
    // enough to be written in several pieces.
    for (const qsizetype size : {3000, 300000}) {
        SCOPED_TRACE(size);
        WriteBytes(path, old);
        std::optional<QString> reason;
        {
            const FileSizeLimit limit(1024);
            reason = SaveFileAtomically(path, QByteArray(size, 'x'));
        }
        ASSERT_TRUE(reason.has_value());
        EXPECT_EQ(*reason, QStringLiteral("File too large"));
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.txt"}) << "no half file left";
    }
    EXPECT_EQ(SaveFileAtomically(path, "new"), std::nullopt);
    EXPECT_EQ(ReadBytes(path), "new");
}

TEST(AtomicFile, AFileThatCannotBeMadeSaysWhy)
{
    QTemporaryDir dir;
    EXPECT_EQ(SaveFileAtomically(dir.filePath("none/a.txt"), "x"), QStringLiteral("No such file or directory"));
}

// Two files saved together: nothing changes before Commit, and a file that
// cannot be prepared leaves the other one alone too.
TEST(AtomicFile, ABatchChangesNothingUntilItsCommit)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt");
    const QString b = dir.filePath("b.txt");
    WriteBytes(a, "old a");
    const QStringList before{"a.txt"};
    {
        AtomicFileBatch batch;
        ASSERT_EQ(batch.Prepare(a, "new a"), std::nullopt);
        ASSERT_EQ(batch.Prepare(b, "new b"), std::nullopt);
        EXPECT_EQ(ReadBytes(a), "old a");
        EXPECT_FALSE(QFile::exists(b));
        // Dropped without Commit.
    }
    EXPECT_EQ(ReadBytes(a), "old a");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before) << "no temporary file left";

    {
        AtomicFileBatch batch;
        ASSERT_EQ(batch.Prepare(a, "new a"), std::nullopt);
        {
            const FileSizeLimit limit(4);
            EXPECT_EQ(batch.Prepare(b, "new b"), QStringLiteral("File too large"));
        }
        EXPECT_EQ(ReadBytes(a), "old a");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);

    AtomicFileBatch batch;
    ASSERT_EQ(batch.Prepare(a, "new a"), std::nullopt);
    ASSERT_EQ(batch.Prepare(b, "new b"), std::nullopt);
    EXPECT_FALSE(batch.Commit().has_value());
    EXPECT_EQ(ReadBytes(a), "new a");
    EXPECT_EQ(ReadBytes(b), "new b");
    EXPECT_TRUE(batch.IsEmpty());
}

TEST(AtomicFile, ACommitThatCannotPutAFileInPlaceNamesItAndTakesBackTheFilesItMade)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt");
    const QString made = dir.filePath("made.txt");
    const QString b = dir.filePath("b.txt");
    const QString c = dir.filePath("c.txt");
    WriteBytes(a, "old a");
    WriteBytes(c, "old c");
    AtomicFileBatch batch;
    for (const QString& path : {a, made, b, c})
        ASSERT_EQ(batch.Prepare(path, "new"), std::nullopt);
    // Something takes b's place meanwhile: a folder that is not empty.
    ASSERT_TRUE(QDir().mkpath(b + "/inside"));
    const std::optional<AtomicFileBatch::Failure> failure = batch.Commit();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Path, b);
    EXPECT_FALSE(failure->Reason.isEmpty());
    EXPECT_EQ(ReadBytes(a), "new");   // replaced before
    EXPECT_EQ(ReadBytes(c), "old c"); // left as it was
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.txt", "c.txt"}));
}

} // namespace

namespace {

ino_t InodeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// A shared install: the folder belongs to another user (or to nobody who
// may write it), the file may be written by anyone. The file cannot be
// replaced, so it is written in place; a failed write puts the old
// content back.
class InPlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("score.dat");
        WriteBytes(path, old);
        ASSERT_TRUE(MakeWritableByAnyone(path));
        ASSERT_TRUE(MakeFolderReadOnlyForOtherUser(dir.path()));
    }
    void TearDown() override { MakeFolderWritableAgain(dir.path()); }
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QString path;
    const QByteArray old = "the old content, longer than the new\r\n";
};

TEST_F(InPlace, AWritableFileInAFolderThatIsNotIsWrittenInPlace)
{
    const ino_t inode = InodeOf(path);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {{"shorter", "new\r\n"}, {"longer", QByteArray(5000, 'x')}, {"empty", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool inPlace = false;
        std::optional<QString> reason = QStringLiteral("not run");
        ASSERT_TRUE(RunAsOtherUser([&] {
            inPlace = SavesInPlace(path);
            reason = SaveFileAtomically(path, c.bytes);
        }));
        EXPECT_TRUE(inPlace);
        EXPECT_EQ(reason, std::nullopt);
        EXPECT_EQ(ReadBytes(path), c.bytes);
        EXPECT_EQ(InodeOf(path), inode) << "the same file, not a new one";
        EXPECT_EQ(Entries(), QStringList{"score.dat"});
    }
}

TEST_F(InPlace, AWriteThatFailsPutsTheOldContentBack)
{
    std::optional<QString> reason;
    ASSERT_TRUE(RunAsOtherUser([&] {
        const FileSizeLimit full(old.size() + 10);
        reason = SaveFileAtomically(path, QByteArray(300000, 'x'));
    }));
    EXPECT_EQ(reason, QStringLiteral("File too large"));
    EXPECT_EQ(ReadBytes(path), old);
}

// Files saved together: the one written in place changes only at Commit.
TEST_F(InPlace, ABatchWritesInPlaceAtItsCommit)
{
    std::optional<QString> prepared = QStringLiteral("not run");
    std::optional<AtomicFileBatch::Failure> failure;
    QByteArray beforeCommit;
    ASSERT_TRUE(RunAsOtherUser([&] {
        AtomicFileBatch batch;
        prepared = batch.Prepare(path, "new\r\n");
        beforeCommit = ReadBytes(path);
        failure = batch.Commit();
    }));
    EXPECT_EQ(prepared, std::nullopt);
    EXPECT_EQ(beforeCommit, old);
    EXPECT_FALSE(failure.has_value());
    EXPECT_EQ(ReadBytes(path), "new\r\n");
}

// A file nobody but its owner may write, or a new file, still cannot be
// saved there, and says why.
TEST_F(InPlace, AFileThatMayNotBeWrittenEitherIsRefused)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    std::optional<QString> written;
    std::optional<QString> made;
    bool inPlace = true;
    ASSERT_TRUE(RunAsOtherUser([&] {
        inPlace = SavesInPlace(path);
        written = SaveFileAtomically(path, "new");
        made = SaveFileAtomically(dir.filePath("new.dat"), "new");
    }));
    EXPECT_FALSE(inPlace);
    EXPECT_TRUE(written.has_value());
    EXPECT_TRUE(made.has_value());
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Entries(), QStringList{"score.dat"});
}

// Where the folder may be written, a save replaces the file whole.
TEST(AtomicFile, AFileInAWritableFolderIsReplacedWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    WriteBytes(path, "old");
    const ino_t inode = InodeOf(path);
    EXPECT_FALSE(SavesInPlace(path));
    EXPECT_EQ(SaveFileAtomically(path, "new"), std::nullopt);
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_NE(InodeOf(path), inode);
}

} // namespace
