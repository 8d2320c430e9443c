#include "ArchiveDestination.h"

#include "TestFiles.h"
#include "ZipBuilder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>

namespace {

class ArchiveDestination : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Scratch.isValid());
        ASSERT_TRUE(QDir().mkpath(Program()));
    }
    QString Program() const { return Scratch.filePath(QStringLiteral("program")); }
    QString InProgram(const QString& relative) const { return Program() + u'/' + relative; }

    // Makes the file at path (relative, "/" between parts) with its folders.
    static void Make(TArchiveDestination& destination, const QString& path, const QByteArray& bytes = "x")
    {
        QStringList parts = path.split(u'/');
        const QString name = parts.takeLast();
        const TArchiveDestination::TFolder folder = destination.EnterFolders(parts, parts.size());
        TFileDescriptor file = destination.CreateFile(folder, name, path);
        ASSERT_TRUE(file.Valid()) << path.toStdString();
        ASSERT_EQ(::write(file.Get(), bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
    }

    QTemporaryDir Scratch;
};

// The roll-back goes folder by folder, so a chain longer than a path may
// be (4,095 bytes) goes as well as a short one, and what was there before
// stays.
TEST_F(ArchiveDestination, RollBackTakesBackWhatWasMadeHoweverDeep)
{
    QDir().mkpath(InProgram("Old/Inner"));
    WriteBytes(InProgram("Old/mine.hsf"), "mine");
    const QStringList before = TreeBelow(Program());
    QString deep = QStringLiteral("Old/Inner");
    for (int i = 0; i < 3000; ++i)
        deep += QStringLiteral("/d");
    TArchiveDestination destination(Program());
    Make(destination, deep + QStringLiteral("/bottom.hsf"));
    Make(destination, deep.left(deep.size() - 200) + QStringLiteral("/middle.hsf"));
    Make(destination, QStringLiteral("Old/theirs.hsf"));
    Make(destination, QStringLiteral("New/a/b.hsf"));
    Make(destination, QStringLiteral("top.hsf"));
    EXPECT_EQ(destination.Created(),
              (QStringList{"Old/Inner/d", "New", deep + "/bottom.hsf", deep.left(deep.size() - 200) + "/middle.hsf", "Old/theirs.hsf",
                           "New/a/b.hsf", "top.hsf"}));
    destination.RollBack();
    EXPECT_EQ(TreeBelow(Program()), before);
    EXPECT_EQ(ReadBytes(InProgram("Old/mine.hsf")), "mine");
    EXPECT_TRUE(destination.Created().isEmpty());
}

// Only what is still the file or folder that was made goes: a folder made
// that someone else put a file in stays with it, and a file put in the
// place of one made stays.
TEST_F(ArchiveDestination, RollBackLeavesWhatOthersPutThere)
{
    TArchiveDestination destination(Program());
    Make(destination, QStringLiteral("Set/made.hsf"), "made");
    Make(destination, QStringLiteral("Set/replaced.hsf"), "made");
    Make(destination, QStringLiteral("Other/x.hsf"));
    WriteBytes(InProgram("Set/theirs.hsf"), "theirs");
    // Moved aside, so the new file cannot take its inode number.
    ASSERT_TRUE(QFile::rename(InProgram("Set/replaced.hsf"), InProgram("aside.hsf")));
    WriteBytes(InProgram("Set/replaced.hsf"), "theirs");
    destination.RollBack();
    EXPECT_EQ(TreeBelow(Program()), (QStringList{"Set/", "Set/replaced.hsf", "Set/theirs.hsf", "aside.hsf"}));
    EXPECT_EQ(ReadBytes(InProgram("Set/replaced.hsf")), "theirs");
}

// A file that is there already is left alone: no descriptor, nothing
// recorded, nothing taken back.
TEST_F(ArchiveDestination, AnExistingFileIsNotCreatedNorTakenBack)
{
    QDir().mkpath(InProgram("Set"));
    WriteBytes(InProgram("Set/mine.hsf"), "mine");
    TArchiveDestination destination(Program());
    const TArchiveDestination::TFolder folder = destination.EnterFolders({QStringLiteral("Set")}, 1);
    EXPECT_FALSE(destination.CreateFile(folder, QStringLiteral("mine.hsf"), QStringLiteral("Set/mine.hsf")).Valid());
    EXPECT_TRUE(destination.Created().isEmpty());
    destination.RollBack();
    EXPECT_EQ(ReadBytes(InProgram("Set/mine.hsf")), "mine");
}

} // namespace
