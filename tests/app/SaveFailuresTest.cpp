#include "FileSizeLimit.h"
#include "QtPrinters.h"
#include "settings/SaveFailures.h"
#include "settings/SettingsWriter.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SaveFailures, OneMessageNamesWhatWasNotSavedByReason)
{
    TSaveFailures inner;
    for (int i = 1; i <= 14; ++i)
        inner.Note(QStringLiteral("Scales\\%1.jpg").arg(i), "Disk full");
    TSaveFailures failures;
    failures.Note("Forms\\Left", "Disk full");
    failures.Attempt("score.dat", [] { throw Exception("Cannot create file score.dat: Permission denied"); });
    failures.Attempt("ignored", [&] { inner.ThrowIfAny(); });
    failures.Attempt(QString(), [] { throw Exception("Something else"); });
    failures.Attempt("fine.txt", [] {});
    EXPECT_EQ(failures.Message(),
              "Not saved: Forms\\Left, Scales\\1.jpg, Scales\\2.jpg, Scales\\3.jpg, Scales\\4.jpg, Scales\\5.jpg, "
              "Scales\\6.jpg, Scales\\7.jpg, Scales\\8.jpg, Scales\\9.jpg, Scales\\10.jpg, Scales\\11.jpg and 3 more.\r"
              "Disk full\r"
              "Not saved: score.dat.\r"
              "Cannot create file score.dat: Permission denied\r"
              "Something else");
    EXPECT_NO_THROW(TSaveFailures().ThrowIfAny());
}

// Once the store failed, the writer goes on without trying it again: each
// try could wait for the store's lock.
TEST(SaveFailures, SettingsAfterAStoreFailureAreNotedWithoutATry)
{
    // A writer's values are saved together when it ends; when that fails,
    // each is noted, and a later writer of the same step does not try.
    QTemporaryDir dir;
    TKxReg reg(dir.filePath("registry.reg"), "Zarnpick");
    TSaveFailures failures;
    {
        const FileSizeLimit full(16);
        TSettingsWriter settings(reg, failures);
        settings.WriteInteger("Forms", "A", 1);
        settings.WriteInteger("Forms", "B", 2);
    }
    {
        TSettingsWriter settings(reg, failures);
        settings.WriteInteger("Forms", "C", 3);
    }
    ASSERT_EQ(failures.Entries().size(), 3u);
    EXPECT_EQ(failures.Entries()[0].What, "Forms\\A");
    EXPECT_EQ(failures.Entries()[1].What, "Forms\\B");
    EXPECT_EQ(failures.Entries()[2].What, "Forms\\C");
    EXPECT_FALSE(failures.Entries()[0].Reason.isEmpty());
    EXPECT_EQ(failures.Entries()[2].Reason, failures.Entries()[0].Reason);
    EXPECT_FALSE(QFile::exists(dir.filePath("registry.reg")));
}

} // namespace
