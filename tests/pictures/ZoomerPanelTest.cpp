/*
 * Tests the zoom bar: a scroll bar between an in and an out button that sets a pictozones' scale.
 * The fixture makes the panel under an empty program folder, so it shows captions rather than
 * glyphs. A manual clock times each button hold. The bar's value follows the scale, and the bar
 * clamps to its own range.
 */
#include "PictozonesScrollBox.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "ZoomerPanel.h"
#include "core/ProgramFolder.h"
#include "gui/SpeedButton.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Zoomer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The panel reads the hold times from the injected clock, so tests advance it rather than
        // sleep.
        panel = std::make_unique<TZoomerPanel>(nullptr, clock);
        panel->resize(682, 33);
        zones.SetAutoScalePanel(true);
        panel->SetPictozones(&zones);
    }
    void Press(TSpeedButton* button) { QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
    void Release(TSpeedButton* button) { QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }

    QTemporaryDir emptyFolder;
    // Declared after emptyFolder so the folder exists when it is made current.
    ScopedProgramFolder programFolder{emptyFolder.path()};
    ManualClock clock;
    TPictozones zones;
    // Declared last, so it is destroyed first, before the zones and clock it refers to.
    std::unique_ptr<TZoomerPanel> panel;
};

TEST_F(Zoomer, LayoutAndCaptionsWithoutGlyphs)
{
    EXPECT_EQ(panel->ZoomInSpeedButton->geometry(), QRect(8, 0, 25, 25));
    EXPECT_EQ(panel->ZoomOutSpeedButton->geometry(), QRect(32, 0, 25, 25));
    panel->show(); // the glyphs, or the captions in their place, come with the first show
    EXPECT_EQ(panel->ZoomInSpeedButton->text(), "IN");
    EXPECT_EQ(panel->ZoomOutSpeedButton->text(), "Out");
    EXPECT_EQ(panel->ZoomScrollBar->minimum(), 40);
    EXPECT_EQ(panel->ZoomScrollBar->maximum(), 200);
    EXPECT_EQ(panel->ZoomScrollBar->value(), 100);
    EXPECT_EQ(panel->ZoomScrollBar->pageStep(), 10);
    panel->show();
    // The bar starts at x 72 and leaves 120 pixels on the right: 682 - 72 - 120 = 490.
    EXPECT_EQ(panel->ZoomScrollBar->geometry(), QRect(72, 8, 490, 17));
    panel->resize(100, 33);
    // At 100 wide, 100 - 72 - 120 is negative, and the width is clamped to zero.
    EXPECT_EQ(panel->ZoomScrollBar->width(), 0);
}

TEST_F(Zoomer, GlyphsFromTheProgramFolder)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir("Components");
    // Only the in glyph exists, so the out button keeps its caption.
    WritePicture(folder.filePath("Components/ZoomIn.bmp"), 16, 16, Qt::green);
    ScopedProgramFolder withGlyphs(folder.path());
    TZoomerPanel other;
    EXPECT_TRUE(other.ZoomInSpeedButton->icon().isNull()) << "read before the bar is shown";
    other.show();
    EXPECT_TRUE(other.ZoomInSpeedButton->text().isEmpty());
    EXPECT_FALSE(other.ZoomInSpeedButton->icon().isNull());
    EXPECT_EQ(other.ZoomOutSpeedButton->text(), "Out");
}

TEST_F(Zoomer, WritingTheBarZoomsWithinItsBounds)
{
    std::vector<int> absolute;
    panel->OnZoomAbs = [&](int z) { absolute.push_back(z); };
    zones.SetScale(35);
    panel->ZoomScrollBar->setValue(40);
    EXPECT_EQ(zones.Scale(), 40);
    zones.SetScale(250);
    panel->ZoomScrollBar->setValue(250); // held at 200
    EXPECT_EQ(zones.Scale(), 200);
    zones.SetScale(250);
    // The bar already holds 200, so setValue emits no change and the scale keeps 250.
    panel->ZoomScrollBar->setValue(200); // no change, no event
    EXPECT_EQ(zones.Scale(), 250);
    EXPECT_EQ(absolute, (std::vector<int>{40, 200}));
}

TEST_F(Zoomer, FixedStepsOfTen)
{
    // Normal zoom steps by 10 on each press, with no timing.
    panel->SetNormalZoom(true);
    zones.SetScale(190);
    Press(panel->ZoomInSpeedButton);
    EXPECT_EQ(zones.Scale(), 200);
    Release(panel->ZoomInSpeedButton);
    EXPECT_EQ(panel->ZoomScrollBar->value(), 200);
    Press(panel->ZoomInSpeedButton);
    Release(panel->ZoomInSpeedButton);
    EXPECT_EQ(zones.Scale(), 210);
    // The scale may pass 200, but the bar stays at its maximum.
    EXPECT_EQ(panel->ZoomScrollBar->value(), 200);

    zones.SetScale(10);
    Press(panel->ZoomOutSpeedButton); // asks for 0: ignored
    Release(panel->ZoomOutSpeedButton);
    EXPECT_EQ(zones.Scale(), 10);
}

TEST_F(Zoomer, TimedStepsGrowWithTheTimeHeld)
{
    std::vector<int> relative;
    panel->OnZoomRel = [&](int z) { relative.push_back(z); };
    // Timed zoom steps on release by an amount set by the hold: 50 ms gives 0, 3000 ms gives +25,
    // 1200 ms gives -10, 600 ms gives +5. A step of 0 is still reported.
    Press(panel->ZoomInSpeedButton);
    clock.Advance(50);
    Release(panel->ZoomInSpeedButton);
    EXPECT_EQ(zones.Scale(), 100);
    Press(panel->ZoomInSpeedButton);
    clock.Advance(3000);
    Release(panel->ZoomInSpeedButton);
    EXPECT_EQ(zones.Scale(), 125);
    EXPECT_EQ(panel->ZoomScrollBar->value(), 125);
    Press(panel->ZoomOutSpeedButton);
    clock.Advance(1200);
    Release(panel->ZoomOutSpeedButton);
    EXPECT_EQ(zones.Scale(), 115);
    EXPECT_EQ(relative, (std::vector<int>{0, 25, -10}));
}

TEST_F(Zoomer, BoundToAScrollBox)
{
    TPictozonesScrollBox box;
    box.SetZoomerPanel(panel.get());
    box.SetZoomerPanel(nullptr); // ignored
    EXPECT_EQ(box.ZoomerPanel(), panel.get());
    // With no pictozones of its own, the panel still drives the box's pictozones that it is bound
    // to.
    panel->SetPictozones(nullptr);
    panel->ZoomScrollBar->setValue(150);
    EXPECT_EQ(box.Pictozones()->Scale(), 150);
    Press(panel->ZoomInSpeedButton);
    clock.Advance(600);
    Release(panel->ZoomInSpeedButton);
    EXPECT_EQ(box.Pictozones()->Scale(), 155);
}

} // namespace
