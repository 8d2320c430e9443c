/*
 * Tests the pure helpers behind the editor view, giving each plain values and comparing what it
 * returns, so no window is built. They cover the zoom steps and the zoomed picture size, and the
 * caption with the file and zoom. They also cover the window rectangle fitted to a picture, its
 * parts and a screen, and where an edge ends up when a part is hidden or shown. Finally they cover
 * which tool actions are enabled for a given editor status.
 */
#include "EditorCommands.h"
#include "EditorView.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Each Step pairs a zoom with its next step in and out. nullopt marks the ends at 25 and 500,
// where the zoom cannot step further.
TEST(EditorZoom, StepsOf25Between25And500)
{
    struct Step {
        int Zoom;
        std::optional<int> In;
        std::optional<int> Out;
    };
    const Step steps[] = {
        {25, 50, std::nullopt}, {50, 75, 25}, {100, 125, 75}, {475, 500, 450}, {500, std::nullopt, 475},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Zoom);
        EXPECT_EQ(ZoomInStep(s.Zoom), s.In);
        EXPECT_EQ(ZoomOutStep(s.Zoom), s.Out);
    }
    // Every step from the start stays on the grid and within the bounds.
    int zoom = kStartZoom;
    // These loops end only because the step helpers return nullopt at kMaxZoom and kMinZoom. They
    // also prove that the start zoom lies on the 25 grid, since otherwise the walk would skip past
    // the bounds.
    while (const auto next = ZoomInStep(zoom))
        zoom = *next;
    EXPECT_EQ(zoom, kMaxZoom);
    while (const auto next = ZoomOutStep(zoom))
        zoom = *next;
    EXPECT_EQ(zoom, kMinZoom);
}

// Each side is scaled by zoom / 100 and the fraction is dropped. 301 at 75 % is 225.75, giving
// 225, and 203 gives 152.25, giving 152.
TEST(EditorZoom, PictureAreaSizeTruncates)
{
    EXPECT_EQ(ZoomedSize({300, 200}, 75), QSize(225, 150));
    EXPECT_EQ(ZoomedSize({300, 200}, 25), QSize(75, 50));
    EXPECT_EQ(ZoomedSize({301, 203}, 75), QSize(225, 152));
    EXPECT_EQ(ZoomedSize({2400, 1019}, 500), QSize(12000, 5095));
}

TEST(EditorZoom, Caption)
{
    // A caption reads the title, a dash, the file and the zoom in brackets. With an empty file
    // name, only the title remains.
    EXPECT_EQ(EditorCaption("Hotspot Editor", "map1.jpg", 150), "Hotspot Editor - map1.jpg [150 %]");
    EXPECT_EQ(EditorCaption("Hotspot Editor", "", 150), "Hotspot Editor");
}

// The part sizes 160 and 8 go beside the picture and 19 and 32 above and below it, with (8, 50) as
// the frame. The least area is 480 x 260. With centring asked for, the 488 x 310 window lands at
// (268, 229), ignoring the old placement.
TEST(EditorFit, SmallPictureGetsTheLeastRoomCentred)
{
    TFitParts parts{160, 8, 32, 19, QSize(8, 50)};
    const QRect screen(0, 0, 1024, 768);
    // max(160 + 100 + 8, 480) = 480 by max(19 + 80 + 32, 260) = 260, plus the frame.
    const QRect fitted = FitWindowRect({100, 80}, parts, QRect(5, 5, 700, 500), screen, true);
    EXPECT_EQ(fitted.size(), QSize(488, 310));
    EXPECT_EQ(fitted.topLeft(), QPoint((1024 - 488) / 2, (768 - 310) / 2));
}

TEST(EditorFit, PicturesTooLargeTakeTheScreenAndPlacementsComeBackOntoIt)
{
    TFitParts parts{160, 8, 32, 19, QSize(8, 50)};
    const QRect screen(0, 0, 1024, 768);
    // A picture larger than the screen gives the whole screen, whatever the old placement.
    const QRect world = FitWindowRect({2400, 1019}, parts, QRect(300, 200, 700, 500), screen, false);
    EXPECT_EQ(world, QRect(0, 0, 1024, 768));
    // 160 + 500 + 8 + 8 = 676 wide, 19 + 300 + 32 + 50 = 401 high; kept
    // where it is unless it would leave the screen.
    EXPECT_EQ(FitWindowRect({500, 300}, parts, QRect(100, 50, 10, 10), screen, false), QRect(100, 50, 676, 401));
    // The old top-left (600, 500) would push the right edge to 1276, so the window is pulled back
    // to end at the screen's edges: (348, 367).
    EXPECT_EQ(FitWindowRect({500, 300}, parts, QRect(600, 500, 10, 10), screen, false),
              QRect(1024 - 676, 768 - 401, 676, 401));
    // Hidden parts take no room.
    const TFitParts bare{0, 0, 0, 0, QSize(0, 0)};
    EXPECT_EQ(FitWindowRect({500, 300}, bare, QRect(0, 0, 1, 1), screen, false).size(), QSize(500, 300));
    // A second screen to the right: centred on it.
    const QRect right(1024, 0, 800, 600);
    // Centring uses the given screen's own origin, so a second screen at x 1024 shifts the result
    // by that much.
    EXPECT_EQ(FitWindowRect({100, 80}, parts, QRect(0, 0, 1, 1), right, true).topLeft(),
              QPoint(1024 + (800 - 488) / 2, (600 - 310) / 2));
}

// EdgeAfterHiding subtracts the part's size but stops at the least edge: 270 - 19 = 251 is raised
// to 260, and 600 - 168 = 432 to 480. EdgeAfterShowing adds the size but stops at the limit, so
// 760 + 19 = 779 becomes 768.
TEST(EditorFit, EdgesOfTheViewToggles)
{
    // Hiding the status bar of a window ending at row 270 stops at 260.
    EXPECT_EQ(EdgeAfterHiding(270, 19, kLeastAreaHeight), 260);
    EXPECT_EQ(EdgeAfterHiding(600, 32, kLeastAreaHeight), 568);
    EXPECT_EQ(EdgeAfterHiding(600, 168, kLeastAreaWidth), 480);
    EXPECT_EQ(EdgeAfterShowing(760, 19, 768), 768);
    EXPECT_EQ(EdgeAfterShowing(600, 168, 1024), 768);
}

// The four status values read as the case names say: a picture loaded, a shape being drawn, the
// selected index and unsaved changes. Delete and Define need a picture, no drawing and a
// selection. New and the picture commands need a picture and no drawing. Explore and LoadPicture
// are off only while drawing, Save follows the changes, and Cancel is always on.
TEST(EditorCommands, ToolButtonStates)
{
    struct Case {
        const char* Name;
        TEditorStatus Status;
        bool Delete, New, Explore, Save;
    };
    const Case cases[] = {
        {"nothing loaded", {false, false, -1, false}, false, false, true, false},
        {"picture, nothing selected", {true, false, -1, false}, false, true, true, false},
        {"picture, a hotspot selected", {true, false, 0, false}, true, true, true, false},
        {"drawing", {true, true, -1, false}, false, false, false, false},
        {"changed", {false, false, -1, true}, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TToolStates s = ToolStates(c.Status);
        EXPECT_EQ(s.Delete, c.Delete);
        EXPECT_EQ(s.Define, c.Delete);
        EXPECT_EQ(s.New, c.New);
        // The picture commands share the rule of New.
        for (const bool b : {s.ShowAll, s.ZoomIn, s.ZoomOut, s.Zoom100, s.Polygon, s.Ellipse, s.RoundRect})
            EXPECT_EQ(b, c.New);
        EXPECT_EQ(s.Explore, c.Explore);
        EXPECT_EQ(s.LoadPicture, c.Explore);
        EXPECT_EQ(s.Save, c.Save);
        EXPECT_TRUE(s.Cancel);
    }
}

} // namespace
