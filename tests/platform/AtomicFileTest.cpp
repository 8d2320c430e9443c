// Saving whole files: a write that fails half way loses nothing and says
// why. The process's file size limit stands in for a full disk.

#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "core/AtomicFile.h"

#include <QDir>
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

} // namespace
