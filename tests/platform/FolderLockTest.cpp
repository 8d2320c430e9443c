// The lock a read-change-write of a file in a shared folder is made under:
// one holder at a time, none of them needing to write the folder.

#include "OtherUser.h"
#include "core/FolderLock.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderLock, OneHolderAtATimeAndTheNextGetsItWhenItGoes)
{
    QTemporaryDir dir;
    auto first = std::make_unique<FolderLock>(dir.path(), 0);
    ASSERT_TRUE(first->Locked()) << first->Error().toStdString();

    QElapsedTimer waited;
    waited.start();
    const FolderLock second(dir.path(), 100);
    EXPECT_FALSE(second.Locked());
    EXPECT_GE(waited.elapsed(), 100);
    EXPECT_EQ(second.Error(), "another program kept the folder " + dir.path() + " locked");

    first.reset();
    const FolderLock third(dir.path(), 0);
    EXPECT_TRUE(third.Locked());
}

TEST(FolderLock, AFolderThatCannotBeWrittenCanBeLocked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(MakeFolderReadOnlyForOtherUser(dir.path()));
    bool locked = false;
    ASSERT_TRUE(RunAsOtherUser([&] { locked = FolderLock(dir.path(), 0).Locked(); }));
    MakeFolderWritableAgain(dir.path());
    EXPECT_TRUE(locked);
}

TEST(FolderLock, AMissingFolderSaysWhy)
{
    QTemporaryDir dir;
    const FolderLock lock(dir.filePath("missing"), 0);
    EXPECT_FALSE(lock.Locked());
    EXPECT_EQ(lock.Error(), "No such file or directory");
}

} // namespace
