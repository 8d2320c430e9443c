/*
 * Checks how TCustomPictozones sizes and places its picture: the scale it ends on, the picture
 * area inside the frame, the panel size and the paint box geometry. These are checked under manual
 * scale, fit-to-panel (AutoScaleImage) and panel-follows-picture (AutoScalePanel). Each case
 * applies its settings before SetPicture, so the layout checked is the one computed when the
 * picture arrives. A second group loads pictures by file name from PicturesDir and checks what a
 * missing file, an undecodable file or a bad hotspot line leaves of the shown picture, its name
 * and its regions. FakeDialogs records any message box shown on the way.
 */
#include "CustomPictoz.h"
#include "FakeDialogs.h"
#include "TestFiles.h"
#include "core/Exceptions.h"
#include "gui/PaintBox.h"

#include <QTemporaryDir>
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Builds a plain white bitmap picture of the given size; only its dimensions matter to the layout.
TPicture PictureOfSize(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    TPicture picture;
    picture.SetGraphic(Graphic{GraphicKind::Bitmap, image});
    return picture;
}

// One row of the layout table: the inputs (picture size, panel size, scale, the two auto modes)
// and the scale, picture area and panel size expected after SetPicture.
struct LayoutCase {
    const char* what;
    QSize picture;
    QSize panel;
    int scale;
    bool autoImage, autoPanel;
    int expectedScale;
    QRect expectedArea; // client coordinates
    QSize expectedPanel;
};

TEST(PictozLayout, ArrangeImageTable)
{
    // With the default frame of one pixel a side the inner room is the panel minus 2. Panel mode
    // truncates (101 x 50 % = 50.5 gives 50) and grows the panel to area + 2. Manual mode rounds
    // half to even (50.5 gives 50, 51.5 gives 52) and centres with truncation ((103 - 52) / 2 =
    // 25.5 gives x = 1 + 25 = 26). Fit mode takes the smaller of the two ratios: 400 x 300 in 200
    // x 200 gives 50 % and y = 1 + (200 - 150) / 2 = 26, while 50 x 40 grows to 400 %.
    const LayoutCase cases[] = {
        {"panel follows the picture", {300, 200}, {105, 105}, 150, false, true, 150, {1, 1, 450, 300}, {452, 302}},
        {"panel mode truncates", {101, 10}, {105, 105}, 50, false, true, 50, {1, 1, 50, 5}, {52, 7}},
        {"panel mode truncates 103", {103, 10}, {105, 105}, 50, false, true, 50, {1, 1, 51, 5}, {53, 7}},
        {"manual rounds half to even", {101, 10}, {105, 105}, 50, false, false, 50, {27, 50, 50, 5}, {105, 105}},
        {"manual rounds 51.5 up to 52", {103, 10}, {105, 105}, 50, false, false, 50, {26, 50, 52, 5}, {105, 105}},
        {"fit shrinks", {400, 300}, {202, 202}, 100, true, false, 50, {1, 26, 200, 150}, {202, 202}},
        {"fit meets width", {100, 100}, {102, 152}, 100, true, false, 100, {1, 26, 100, 100}, {102, 152}},
        {"fit grows", {50, 40}, {202, 202}, 100, true, false, 400, {1, 21, 200, 160}, {202, 202}},
        {"fit limited by height", {100, 100}, {302, 102}, 100, true, false, 100, {101, 1, 100, 100}, {302, 102}},
        {"fit to the width", {200, 100}, {102, 52}, 100, true, false, 50, {1, 1, 100, 50}, {102, 52}},
        {"fit to the height", {100, 100}, {302, 52}, 100, true, false, 50, {126, 1, 50, 50}, {302, 52}},
    };
    // Each row starts from a fresh component so no mode or scale leaks from one row into the next;
    // the picture is set after the settings.
    for (const LayoutCase& c : cases) {
        TCustomPictozones zones;
        zones.resize(c.panel);
        zones.SetScale(c.scale);
        zones.SetAutoScaleImage(c.autoImage);
        zones.SetAutoScalePanel(c.autoPanel);
        zones.SetPicture(PictureOfSize(c.picture.width(), c.picture.height()));
        EXPECT_EQ(zones.Scale(), c.expectedScale) << c.what;
        EXPECT_EQ(zones.PictureArea(), c.expectedArea) << c.what;
        EXPECT_EQ(zones.size(), c.expectedPanel) << c.what;
        // Without a single border the paint box sits exactly on the picture area, so both rects
        // compare equal.
        EXPECT_EQ(zones.PaintBox()->geometry(), c.expectedArea) << c.what;
    }
}

TEST(PictozLayout, FrameSettingsCount)
{
    TCustomPictozones zones;
    zones.SetBevelInner(TPanelBevel::bvLowered);
    zones.SetBevelWidth(2);
    zones.SetBorderWidth(3);
    zones.SetBorderStyle(TBorderStyle::bsSingle);
    zones.SetAutoScalePanel(true);
    zones.SetPicture(PictureOfSize(100, 50));
    // B = 3 + 2 + 2, S = 2: frame 18.
    EXPECT_EQ(zones.size(), QSize(118, 68));
    // The frame of 18 is 9 a side, so 100 + 18 = 118 and 50 + 18 = 68; PictureArea is offset by B
    // = 7 only, while the paint box geometry also counts S, giving 9.
    EXPECT_EQ(zones.PictureArea(), QRect(7, 7, 100, 50));
    EXPECT_EQ(zones.PaintBox()->geometry(), QRect(9, 9, 100, 50));
}

TEST(PictozLayout, DegenerateInputsChangeNothing)
{
    TCustomPictozones zones;
    const QRect start = zones.PictureArea();
    // A zero scale is not taken and the default of 100 stays.
    zones.SetScale(0);
    EXPECT_EQ(zones.Scale(), 100);
    // An empty picture leaves the area where it was.
    zones.SetPicture(TPicture());
    EXPECT_EQ(zones.PictureArea(), start);

    // No room left inside the frame: nothing is fitted.
    zones.resize(2, 200);
    // A width of 2 leaves no inner pixels after the one-pixel frame on each side, so no fit is
    // made and the scale keeps 100.
    zones.SetAutoScaleImage(true);
    zones.SetPicture(PictureOfSize(50, 50));
    EXPECT_EQ(zones.Scale(), 100);

    // A tiny panel fits at 1 %, never 0.
    zones.resize(3, 3);
    // The inner room is 1 x 1, so 1 / 5000 of the picture would round to 0 %; the scale is held at
    // 1 instead.
    zones.SetPicture(PictureOfSize(5000, 5000));
    EXPECT_EQ(zones.Scale(), 1);
}

TEST(PictozLayout, AutoModesExcludeEachOther)
{
    TCustomPictozones zones;
    zones.SetAutoScalePanel(true);
    // Turning on AutoScaleImage clears AutoScalePanel, and turning AutoScalePanel on again clears
    // AutoScaleImage.
    zones.SetAutoScaleImage(true);
    EXPECT_TRUE(zones.AutoScaleImage());
    EXPECT_FALSE(zones.AutoScalePanel());
    zones.SetAutoScalePanel(true);
    EXPECT_FALSE(zones.AutoScaleImage());
}

TEST(PictozLayout, ResizeRefits)
{
    TCustomPictozones zones;
    zones.show(); // hidden widgets get their resize events only when shown
    zones.SetAutoScaleImage(true);
    zones.SetPicture(PictureOfSize(400, 200));
    // A 400 x 200 picture in an inner room of 200 x 400 fits at min(50 %, 200 %) = 50 %; at 400 x
    // 400 it fits at min(100 %, 200 %) = 100 %, so a resize alone redoes the fit.
    zones.resize(202, 402);
    EXPECT_EQ(zones.Scale(), 50);
    zones.resize(402, 402);
    EXPECT_EQ(zones.Scale(), 100);
}

// Fixture with a 40 x 20 bitmap, a file named like a JPEG that is not one, one hotspot line for
// map1.bmp at index 0 and one for another picture.
class PictureLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        WritePicture(dir.filePath("map1.bmp"), 40, 20);
        WriteBytes(dir.filePath("broken.jpg"), "not a jpeg at all");
        zones.HotspotsDef().Add("map1.bmp/Lake=-1;0,0;10,10;");
        zones.HotspotsDef().Add("other.bmp/Hill=-1;0,0;10,10;");
    }
    QTemporaryDir dir;
    FakeDialogs dialogs;
    TCustomPictozones zones;
};

TEST_F(PictureLoading, LoadsFromPicturesDirByBareName)
{
    zones.SetPicturesDir(dir.path());
    // Only the file name of the given path is used: it is looked up in PicturesDir and kept
    // without its folder.
    zones.LoadPicture("/somewhere/else/map1.bmp");
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(zones.PictureFilename(), "map1.bmp");
    EXPECT_EQ(zones.Picture().Width(), 40);
    // Only the map1.bmp line yields a region, whose handle is stored in that line's object slot;
    // the other picture's slot stays 0.
    ASSERT_EQ(zones.Regions().size(), 1u);
    EXPECT_EQ(zones.HotspotsDef().Objects(0), zones.Regions()[0].Handle());
    EXPECT_EQ(zones.HotspotsDef().Objects(1), 0u);
}

TEST_F(PictureLoading, MissingFileShowsTheMessageAndKeepsEverything)
{
    zones.SetPicturesDir(dir.path());
    zones.LoadPicture("map1.bmp");
    // A failed load raises a single error message with an OK button and keeps the earlier picture
    // and its region; the message joins its parts with carriage returns and ends with PicturesDir
    // and a slash.
    zones.LoadPicture("nowhere.jpg");
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text,
              "File nowhere.jpg not found.\rThe file should be in directory :\r" + dir.path() + "/");
    EXPECT_EQ(dialogs.Messages[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.Messages[0].Buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(zones.PictureFilename(), "map1.bmp");
    EXPECT_EQ(zones.Regions().size(), 1u);

    // Without PicturesDir set, the second sentence of the message says so instead of naming a
    // directory.
    TCustomPictozones noDir;
    noDir.LoadPicture("nowhere.jpg");
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_EQ(dialogs.Messages[1].Text, "File nowhere.jpg not found.\rThe PicturesDir property is not set.");
}

TEST_F(PictureLoading, UndecodablePictureChangesNothing)
{
    zones.SetPicturesDir(dir.path());
    zones.LoadPicture("map1.bmp");
    // Decoding fails before anything is replaced, so the old picture, its name, its region and the
    // slot handle all survive the exception.
    EXPECT_THROW(zones.LoadPicture("broken.jpg"), EInvalidGraphic);
    EXPECT_EQ(zones.PictureFilename(), "map1.bmp");
    EXPECT_EQ(zones.Picture().Width(), 40);
    EXPECT_EQ(zones.Regions().size(), 1u);
    EXPECT_EQ(zones.HotspotsDef().Objects(0), zones.Regions()[0].Handle());
}

TEST_F(PictureLoading, BadLineStopsRegionsButThePictureIsShownUnderItsName)
{
    zones.HotspotsDef().Add("map1.bmp/Bad=x;");
    zones.HotspotsDef().Add("map1.bmp/Zoo=-1;0,0;4,4;");
    zones.SetPicturesDir(dir.path());
    // The picture is swapped in before the regions are built; building stops at the line that
    // fails to convert, and as it is the first of the three, neither Lake nor Zoo gets a region.
    EXPECT_THROW(zones.LoadPicture("map1.bmp"), EConvertError);
    EXPECT_EQ(zones.PictureFilename(), "map1.bmp");
    EXPECT_EQ(zones.Picture().Width(), 40);
    EXPECT_EQ(zones.Regions().size(), 0u); // "Bad" sorts before "Lake"
}

} // namespace
