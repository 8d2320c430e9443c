// A window's stored place: both values, one of them, or none, in which case
// the window is left where it is; a place read as missing is still written
// at the close.
#include "settings/FormCorner.h"
#include "settings/KxReg.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Each test gets its own temporary directory and a TKxReg on registry.reg inside it, under
// HKEY_LOCAL_MACHINE, with the group, company and application parts set in SetUp.
class FormCorner : public ::testing::Test {
protected:
    void SetUp() override
    {
        reg.SetRootKey(TRootKey::HKeyLocalMachine);
        reg.SetGroup("Software");
        reg.SetCompany("Brightmoor");
        reg.SetApplication("Zarnpick");
    }
    void Store(const QByteArray& values)
    {
        // Replaces the whole file with a Forms key header and the given value lines, so each call
        // starts from exactly that content.
        WriteBytes(path, "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\Forms]\r\n" + values);
    }

    // Declared before path and reg, so the directory exists when the file path is built from it.
    QTemporaryDir dir;
    QString path = dir.filePath("registry.reg");
    TKxReg reg{path, "Zarnpick"};
};

TEST_F(FormCorner, TheStoredCornerEachMissingValueTakenFromTheCurrentOneAndNoneWhenNothingIsStored)
{
    struct Case {
        const char* Name;
        QByteArray Values;
        std::optional<QPoint> Corner;
    };
    // fffffff6 is 2^32 minus 10 and reads back as -10. A text value counts as missing, and a
    // missing coordinate comes from the current corner (5, 7).
    const Case cases[] = {
        {"both", "\"BrowseMapsLeft\"=dword:0000012c\r\n\"BrowseMapsTop\"=dword:000000c8\r\n", QPoint(300, 200)},
        {"off the screen", "\"BrowseMapsLeft\"=dword:fffffff6\r\n\"BrowseMapsTop\"=dword:00000000\r\n", QPoint(-10, 0)},
        {"the left only", "\"BrowseMapsLeft\"=dword:0000012c\r\n", QPoint(300, 7)},
        {"the top only", "\"BrowseMapsTop\"=dword:000000c8\r\n", QPoint(5, 200)},
        {"neither", "\"BrowseMapsWidth\"=dword:00000320\r\n", std::nullopt},
        {"not a number", "\"BrowseMapsLeft\"=\"300\"\r\n\"BrowseMapsTop\"=\"200\"\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Store(c.Values);
        // Activating reads the file just stored; deactivating closes it before the next Store
        // overwrites it.
        reg.SetActive(true);
        EXPECT_EQ(ReadFormCorner(reg, "BrowseMapsLeft", "BrowseMapsTop", QPoint(5, 7)), c.Corner);
        reg.SetActive(false);
    }
}

TEST_F(FormCorner, APlaceReadAsMissingIsWrittenAtTheClose)
{
    Store("");
    reg.SetActive(true);
    EXPECT_EQ(ReadFormCorner(reg, "DifficultyLeft", "DifficultyTop", QPoint(154, 51)), std::nullopt);
    reg.WriteInteger("Forms", "DifficultyLeft", 154);
    reg.WriteInteger("Forms", "DifficultyTop", 51);
    reg.SetActive(false);
    const QByteArray text = ReadBytes(path);
    // 0x9a is 154 and 0x33 is 51: the values written after the missing read reach the file at
    // SetActive(false).
    EXPECT_TRUE(text.contains("\"DifficultyLeft\"=dword:0000009a")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"DifficultyTop\"=dword:00000033")) << text.toStdString();
}

} // namespace
