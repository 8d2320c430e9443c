/*
 * Tests two functions that hand editor changes back to the caller. AcceptsEdits decides from a
 * dialog result and two flags whether the changes go back. CopyEditsBack copies a working
 * TCustomPictozones's hotspot lines, picture, picture name and folder into the caller's component.
 * The fixture writes two pictures into a temporary folder, loads one into the caller's component
 * and builds the working copy from it. Each test changes the copy and checks the caller's lines,
 * picture and regions afterwards.
 */
#include "CopyBack.h"
#include "FakeDialogs.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "gui/Dialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CopyBack, OnlyAnAcceptedChangeGoesBack)
{
    struct Case {
        int Result;
        bool WithSave;
        bool Modified;
        bool Accepted;
    };
    // Only mrOk with save and a modification accepts; each other row differs from it in one value.
    const Case cases[] = {
        {mrOk, true, true, true},     {mrOk, true, false, false},     {mrOk, false, true, false},
        {mrCancel, true, true, false}, {mrNone, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptsEdits(c.Result, c.WithSave, c.Modified), c.Accepted)
            << c.Result << ' ' << c.WithSave << ' ' << c.Modified;
}

// The caller's component with a picture and its regions, and a working
// copy made from it.
class CopyBackInto : public ::testing::Test {
protected:
    void SetUp() override
    {
        WritePicture(dir.filePath("map.bmp"), 100, 80, Qt::white);
        WritePicture(dir.filePath("other.bmp"), 60, 40, Qt::black);
        // Lines for two pictures, so copying back must keep lines of a picture that is not shown.
        images.HotspotsDef().AddStrings({"map.bmp/Lake=-1;10,10;20,20;", "other.bmp/Hill=-1;0,0;5,5;"});
        images.SetPicturesDir(dir.path());
        images.SetAutoScalePanel(true);
        images.LoadPicture("map.bmp");
        // The working copy starts with the caller's lines, picture, file name and folder.
        work.HotspotsDef().AddStrings(images.HotspotsDef().Lines());
        work.SetPicture(images.Picture());
        work.SetPictureFilename(images.PictureFilename());
        work.SetPicturesDir(images.PicturesDir());
    }
    QStringList At(int x, int y) const
    {
        QStringList names;
        // HotspotsAt fills names from the caller's regions, so it shows whether regions were
        // rebuilt.
        images.HotspotsAt(x, y, names);
        return names;
    }

    // Records errors instead of showing them, so a test can check that none was raised.
    FakeDialogs dialogs;
    QTemporaryDir dir;
    TCustomPictozones images;
    TCustomPictozones work;
};

TEST_F(CopyBackInto, LinesGoBackWithoutTheEditorsSlotsAndRegionsAreBuiltAgain)
{
    work.HotspotsDef().Delete(0);
    // The object slot 0xdead set in the copy must not come back; the caller stores handles of its
    // own new regions instead.
    work.HotspotsDef().AddObject("map.bmp/Bay=-1;50,50;60,60;", 0xdead);
    CopyEditsBack(work, &work.Picture(), images);
    EXPECT_EQ(images.HotspotsDef().Lines(), (QStringList{"map.bmp/Bay=-1;50,50;60,60;", "other.bmp/Hill=-1;0,0;5,5;"}));
    // The caller's own regions, for the picture it shows.
    ASSERT_EQ(images.Regions().size(), 1u);
    EXPECT_EQ(images.HotspotsDef().Objects(0), images.Regions()[0].Handle());
    EXPECT_NE(images.HotspotsDef().Objects(0), 0xdeadu);
    EXPECT_EQ(At(55, 55), QStringList{"Bay"});
    // Lake was deleted in the copy, so nothing is found at its old place.
    EXPECT_TRUE(At(15, 15).isEmpty());
    EXPECT_EQ(images.PictureFilename(), "map.bmp");
}

TEST_F(CopyBackInto, AnotherPictureAndFolderGoBackTheSamePictureIsLeft)
{
    TPicture other;
    other.LoadFromFile(dir.filePath("other.bmp"));
    // Same name: the caller keeps its own picture.
    CopyEditsBack(work, &other, images);
    EXPECT_EQ(images.Picture().Width(), 100);

    work.SetPictureFilename("other.bmp");
    work.SetPicturesDir("/elsewhere/");
    CopyEditsBack(work, &other, images);
    EXPECT_EQ(images.PictureFilename(), "other.bmp");
    EXPECT_EQ(images.Picture().Width(), 60);
    EXPECT_EQ(images.PicturesDir(), "/elsewhere/");
    EXPECT_EQ(At(2, 2), QStringList{"Hill"});
}

TEST_F(CopyBackInto, AClearedPictureLeavesTheCallerWithout)
{
    work.SetPictureFilename("");
    // A null picture with an empty name clears the caller's picture and regions but not its lines.
    CopyEditsBack(work, nullptr, images);
    EXPECT_FALSE(images.Picture().HasGraphic());
    EXPECT_EQ(images.PictureFilename(), "");
    EXPECT_TRUE(images.Regions().empty());
    EXPECT_EQ(images.HotspotsDef().Count(), 2);
}

TEST_F(CopyBackInto, ALineThatDoesNotDecodeStillGoesBack)
{
    // "x" stands where a coordinate number is expected, so this line cannot be decoded into a
    // region.
    work.HotspotsDef().Add("map.bmp/Broken=-1;x,0;5,5;");
    CopyEditsBack(work, &work.Picture(), images);
    EXPECT_EQ(images.HotspotsDef().Count(), 3);
    // The undecodable line is copied without an error being shown.
    EXPECT_TRUE(dialogs.Errors.isEmpty());
}

} // namespace
