// Saving whole files: a write that fails half way loses nothing and says
// why. The process's file size limit stands in for a full disk.

#include "FileSizeLimit.h"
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
