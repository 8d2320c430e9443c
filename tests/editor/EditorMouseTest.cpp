// Drawing, moving and resizing hotspots with scripted mouse sequences, at
// the zooms the editor offers; each ends with the exact definition lines.

#include "EditorFixture.h"
#include "EditorGeometry.h"
#include "RoundRectOpt.h"
#include "gui/PaintBox.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeView>
#include <QSpinBox>
#include <QTest>

namespace {

// Zooms in percent that the drawing tests repeat. The expected picture points are the screen
// points times 100 / zoom, with the fraction dropped. At 150 %, a click at 10 lands on picture
// pixel 6.
const int kZooms[] = {50, 75, 100, 150, 200};

// Adds the held-button flag that matches the button, ssLeft or ssRight, to the given shift state,
// as a real press reports it.
void Press(THSEditForm& e, int x, int y, TShiftState shift = 0, TMouseButton button = TMouseButton::mbLeft)
{
    e.PaintBox1MouseDown(button, shift | (button == TMouseButton::mbLeft ? ssLeft : ssRight), x, y);
}
// Each call reports the left button held, so it is a drag step, not a hover. Hover moves call
// PaintBox1MouseMove directly with no flags.
void Move(THSEditForm& e, int x, int y, TShiftState shift = 0)
{
    e.PaintBox1MouseMove(shift | ssLeft, x, y);
}
// Passes only the given shift state, with no button flag, since the button has just gone up.
void Release(THSEditForm& e, int x, int y, TShiftState shift = 0, TMouseButton button = TMouseButton::mbLeft)
{
    e.PaintBox1MouseUp(button, shift, x, y);
}
void Click(THSEditForm& e, int x, int y)
{
    Press(e, x, y);
    Release(e, x, y);
}

// The lines of map.bmp, without the picture part.
QStringList MapLines(THSEditForm& e)
{
    QStringList lines;
    // Keeps only the lines of map.bmp, in definition order. mid(8) drops the eight characters of
    // "map.bmp/", so "map.bmp/Lake=..." becomes "Lake=...".
    for (const QString& line : e.WorkCopy()->HotspotsDef().Lines())
        if (line.startsWith("map.bmp/"))
            lines << line.mid(8);
    return lines;
}

// Returns the first tree node whose text matches, or nullptr when none does. Tests use the nullptr
// to see that a node is gone.
THSTreeNode* Node(THSEditForm& e, const QString& text)
{
    for (int n = 0; n < e.Tree().Count(); ++n)
        if (e.Tree().Item(n)->Text() == text)
            return e.Tree().Item(n);
    return nullptr;
}

class EditorMouse : public EditorOnMap {
protected:
    // Runs steps in the editor at zoom; the lines of map.bmp afterwards.
    QStringList At(int zoom, const std::function<void(THSEditForm&)>& steps)
    {
        QStringList lines;
        RunEditor(zones, [&](THSEditForm& e) {
            // The zoom is set before the steps, so screen coordinates in the steps are read at
            // this zoom unless a step changes it.
            e.SetZoom(zoom);
            steps(e);
            // Each script must leave the editor not busy, with no drag, resize or drawing still in
            // hand, before its lines are read.
            EXPECT_FALSE(e.Busy()) << "at " << zoom << " %";
            lines = MapLines(e);
        });
        // Error dialogs raised during the run fail the test. They are then cleared, so one loop
        // pass's errors don't fail the next pass.
        EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("; ").toStdString();
        dialogs.Errors.clear();
        return lines;
    }
    // The map's lines with one line replaced (or added when old is empty).
    static QStringList With(const QString& old, const QString& line)
    {
        // The map's lines before any edit. A test that expects no change compares with With("",
        // "").
        QStringList lines = {"Cape=-2;150,50;190,90;10,10;", "Lake=-1;10,10;50,40;", "Reef=-3;100,20;140,60;"};
        if (!old.isEmpty())
            lines.removeAll(old);
        if (!line.isEmpty())
            lines << line;
        // Sorted with the prefix restored, comparing as the definition list does, so the expected
        // order matches what MapLines returns.
        std::sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
            return TStringList::Compare("map.bmp/" + a, "map.bmp/" + b) < 0;
        });
        return lines;
    }
};

TEST_F(EditorMouse, APolygonByClicksClosesNearItsFirstCorner)
{
    // At 100 % the clicks give (10,10), (40,10) and (40,30). At 75 %, 10 screen pixels are 13
    // picture pixels, 40 are 53 and 30 are 40, with the fraction dropped.
    const std::map<int, QString> expected = {
        {50, "Pond=3;20,20;80,20;80,60;"},  {75, "Pond=3;13,13;53,13;53,40;"},  {100, "Pond=3;10,10;40,10;40,30;"},
        {150, "Pond=3;6,6;26,6;26,20;"},    {200, "Pond=3;5,5;20,5;20,15;"},
    };
    for (const int zoom : kZooms) {
        dialogs.Inputs = {QString("Pond")};
        const QStringList lines = At(zoom, [&](THSEditForm& e) {
            // Drawing starts at 100 % and the zoom changes only after HotspotNewClick, so the zoom
            // changes while drawing mode is already on.
            e.SetZoom(100);
            e.HotspotNewClick();
            e.SetZoom(zoom); // a zoom while drawing keeps the prompt
            EXPECT_EQ(e.StatusText(3), "Drawing New Hotspot. Press Esc to cancel.");
            EXPECT_EQ(e.Cursors().ApplicationCursor(), crDrawPoly);
            Click(e, 10, 10);
            // A move between clicks adds no corner; the line ends with three corners.
            Move(e, 30, 5);
            Click(e, 40, 10);
            Click(e, 40, 30);
            EXPECT_TRUE(e.State().DrawingMode);
            Click(e, 12, 11); // 2.2 screen pixels from the first corner
            // The closing click adds no corner: the line's count stays 3.
            EXPECT_FALSE(e.State().DrawingMode);
            EXPECT_EQ(e.Cursors().ApplicationCursor(), 0);
            ASSERT_NE(e.SelectedNode(), nullptr);
            EXPECT_EQ(e.SelectedNode()->Text(), "Pond");
            EXPECT_EQ(e.StatusText(3), "Pond");
            EXPECT_EQ(e.StatusText(1), "Modified");
            // One grab square for each corner of the new polygon.
            EXPECT_EQ(e.GrabSquares().size(), 3u);
        });
        EXPECT_EQ(lines, With("", expected.at(zoom))) << zoom << " %";
        // Stops the loop when the scripted name was left unused and no message was shown. With a
        // message, the next line still reports the unused input.
        ASSERT_FALSE(dialogs.Messages.empty() && !dialogs.Inputs.empty());
        EXPECT_TRUE(dialogs.Inputs.empty());
    }
}

TEST_F(EditorMouse, AClickTenPixelsAwayAddsACorner)
{
    dialogs.Inputs = {QString("Pond")};
    const QStringList lines = At(100, [](THSEditForm& e) {
        e.HotspotNewClick();
        // (20,10) is exactly 10 screen pixels from the first corner and becomes the fourth corner.
        // (19,10), 9 pixels away, closes the polygon and is not added.
        for (const QPoint p : {QPoint(10, 10), QPoint(40, 10), QPoint(40, 30), QPoint(20, 10), QPoint(19, 10)})
            Click(e, p.x(), p.y());
    });
    EXPECT_EQ(lines, With("", "Pond=4;10,10;40,10;40,30;20,10;"));
}

// Chooses an item of the View menu as a user does: the menu opens (its
// items take their states) and the item is clicked.
void ChooseFromViewMenu(THSEditForm& e, const QString& action)
{
    QMenu* view = e.menuBar()->findChild<QMenu*>("ViewMenu");
    ASSERT_NE(view, nullptr);
    // The menu opens as a popup at the form's top left. The wait for it to be exposed lets
    // actionGeometry return real positions.
    view->popup(e.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    const QPoint at = view->actionGeometry(e.Action(action)).center();
    QTest::mouseMove(view, at);
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    // Lets the triggered action run and the menu close before the visibility check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->isVisible());
}

TEST_F(EditorMouse, TheViewMenuWorksWhileAPolygonIsDrawn)
{
    struct Case {
        const char* Item;
        int StartZoom;
        int Zoom; // after the item
        bool ExplorerShown;
    };
    // Zoom in and out take 100 to 125 and to 75. Zoom 100 resets from 200. Show Explorer keeps the
    // zoom and hides the panel, which the other cases expect to stay shown.
    const Case cases[] = {
        {"ViewZoomIn", 100, 125, true},
        {"ViewZoomOut", 100, 75, true},
        {"ViewZoom100", 200, 100, true},
        {"ViewShowExplorer", 100, 100, false},
    };
    // Picture points that survive a trip to the screen and back at these zooms.
    const QPoint corners[] = {{12, 12}, {40, 12}, {40, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        dialogs.Inputs = {QString("Pond")};
        const QStringList lines = At(c.StartZoom, [&](THSEditForm& e) {
            e.HotspotNewClick();
            // Two corners are placed at the starting zoom, so the menu item acts in the middle of
            // a drawing.
            for (const QPoint p : {corners[0], corners[1]}) {
                const QPoint at = ::ToScreen(p, c.StartZoom);
                Click(e, at.x(), at.y());
            }
            // The actions are expected to be disabled after this, although choosing them from the
            // opened menu worked.
            ChooseFromViewMenu(e, c.Item);
            EXPECT_EQ(e.Zoom(), c.Zoom);
            EXPECT_EQ(e.ExplorerPanel()->isVisible(), c.ExplorerShown);
            ASSERT_TRUE(e.State().DrawingMode);
            EXPECT_EQ(e.StatusText(3), "Drawing New Hotspot. Press Esc to cancel.");
            // The corners so far stay where they were on the picture.
            EXPECT_EQ(e.State().CurrentRegion.Count, 2);
            EXPECT_EQ(e.State().CurrentRegion.P(1), corners[0]);
            EXPECT_EQ(e.State().CurrentRegion.P(2), corners[1]);
            // The tool buttons keep to their rule while drawing.
            for (const char* name : {"ViewZoomIn", "ViewZoomOut", "ViewZoom100", "ViewShowExplorer", "HotspotNew"})
                EXPECT_FALSE(e.Action(name)->isEnabled()) << name;
            // The third corner and the closing click use the zoom the item left. The close lands
            // one screen pixel right of and below the first corner.
            const QPoint third = ::ToScreen(corners[2], c.Zoom);
            Click(e, third.x(), third.y());
            const QPoint close = ::ToScreen(corners[0], c.Zoom) + QPoint(1, 1);
            Click(e, close.x(), close.y());
            EXPECT_FALSE(e.State().DrawingMode);
        });
        // Every case yields the same picture coordinates, so the zoom change moved no corner.
        EXPECT_EQ(lines, With("", "Pond=3;12,12;40,12;40,32;"));
        EXPECT_TRUE(dialogs.Inputs.empty());
    }
}

TEST_F(EditorMouse, The101stClickClosesAPolygonOf100Corners)
{
    dialogs.Inputs = {QString("Long")};
    // The first corner at (0,0) plus 99 more at (11,50) through (109,50) make 100 corners.
    QString expected = "Long=100;0,0;";
    const QStringList lines = At(100, [&](THSEditForm& e) {
        e.HotspotNewClick();
        Click(e, 0, 0);
        for (int i = 1; i < 100; ++i) {
            Click(e, 10 + i, 50);
            expected += QString("%1,50;").arg(10 + i);
        }
        EXPECT_TRUE(e.State().DrawingMode);
        EXPECT_EQ(e.State().CurrentRegion.Count, 100);
        // The 101st click, at (150,90), is far from the first corner, yet it ends the drawing. The
        // line keeps 100 corners, so this click adds none.
        Click(e, 150, 90);
        EXPECT_FALSE(e.State().DrawingMode);
    });
    EXPECT_EQ(lines, With("", expected));
}

TEST_F(EditorMouse, AnEllipseTakesTheCornerOfTheLastMove)
{
    const std::map<int, QString> expected = {
        {50, "Isle=-3;20,20;100,60;"}, {75, "Isle=-3;13,13;66,40;"}, {100, "Isle=-3;10,10;50,30;"},
        {150, "Isle=-3;6,6;33,20;"},   {200, "Isle=-3;5,5;25,15;"},
    };
    for (const int zoom : kZooms) {
        dialogs.Inputs = {QString("Isle")};
        const QStringList lines = At(zoom, [&](THSEditForm& e) {
            e.Action("DrawEllipse")->trigger();
            e.HotspotNewClick();
            EXPECT_EQ(e.Cursors().ApplicationCursor(), crDrawEllipse);
            // The release at (49,31) differs from the last move at (50,30). The expected box at
            // 100 % ends at 50,30, the move's point.
            Press(e, 10, 10);
            Move(e, 30, 20);
            Move(e, 50, 30);
            Release(e, 49, 31);
        });
        EXPECT_EQ(lines, With("", expected.at(zoom))) << zoom << " %";
    }
}

TEST_F(EditorMouse, ShiftSquaresTheBoxOnTheScreen)
{
    // At 50 % the same screen box doubles: (10,10) to (50,50) on the screen is (20,20) to
    // (100,100) in the picture.
    for (const auto& [zoom, line] : {std::pair{100, QString("Isle=-3;10,10;50,50;")},
                                     std::pair{50, QString("Isle=-3;20,20;100,100;")}}) {
        dialogs.Inputs = {QString("Isle")};
        const QStringList lines = At(zoom, [](THSEditForm& e) {
            e.Action("DrawEllipse")->trigger();
            e.HotspotNewClick();
            Press(e, 10, 10);
            Move(e, 50, 20, ssShift); // 40 right and 10 down: 40 down
            // Released without Shift at the unsquared point, yet the box stays square: the Shift
            // move decides the corner.
            Release(e, 50, 20);
        });
        EXPECT_EQ(lines, With("", line)) << zoom << " %";
    }
}

TEST_F(EditorMouse, ARoundedRectangleCarriesTheOptionsCornerSize)
{
    const std::map<int, QString> expected = {
        {50, "Pool=-2;20,20;100,60;8,6;"}, {75, "Pool=-2;13,13;66,40;8,6;"}, {100, "Pool=-2;10,10;50,30;8,6;"},
        {150, "Pool=-2;6,6;33,20;8,6;"},   {200, "Pool=-2;5,5;25,15;8,6;"},
    };
    for (const int zoom : kZooms) {
        dialogs.Inputs = {QString("Pool")};
        const QStringList lines = At(zoom, [&](THSEditForm& e) {
            // The corner size is set on the options window before the tool is chosen. The line's
            // last pair is that size, unscaled at every zoom.
            e.RoundRectOptionsForm()->CornerWidthSpinEdit()->setValue(8);
            e.RoundRectOptionsForm()->CornerHeightSpinEdit()->setValue(6);
            e.Action("DrawRoundRect")->trigger();
            e.HotspotNewClick();
            EXPECT_EQ(e.Cursors().ApplicationCursor(), crDrawRoundRect);
            Press(e, 10, 10);
            Move(e, 50, 30);
            Release(e, 50, 30);
        });
        EXPECT_EQ(lines, With("", expected.at(zoom))) << zoom << " %";
    }
    // Shift: a rounded square.
    dialogs.Inputs = {QString("Pool")};
    // No spin box is set in this run; the line expects a corner of 20,20.
    const QStringList lines = At(100, [](THSEditForm& e) {
        e.Action("DrawRoundRect")->trigger();
        e.HotspotNewClick();
        Press(e, 10, 10);
        // 30 right and 2 down with Shift gives a 30 x 30 square from (10,10).
        Move(e, 40, 12, ssShift);
        Release(e, 40, 12, ssShift);
    });
    EXPECT_EQ(lines, With("", "Pool=-2;10,10;40,40;20,20;"));
}

TEST_F(EditorMouse, AShapeWithoutWidthOrHeightIsDropped)
{
    // Ends at zero width, zero height, or both. No name is scripted, and each case is expected to
    // leave no hotspot, no prompt and no Modified flag.
    for (const QPoint end : {QPoint(10, 10), QPoint(10, 30), QPoint(40, 10)}) {
        const QStringList lines = At(100, [&](THSEditForm& e) {
            e.Action("DrawEllipse")->trigger();
            e.HotspotNewClick();
            Press(e, 10, 10);
            Move(e, end.x(), end.y());
            Release(e, end.x(), end.y());
            EXPECT_FALSE(e.State().DrawingMode);
            EXPECT_FALSE(e.Modified());
        });
        EXPECT_EQ(lines, With("", "")) << end.x() << "," << end.y();
        EXPECT_TRUE(dialogs.Messages.empty()) << "no name prompt, no message";
    }
}

TEST_F(EditorMouse, EscapeEndsEveryKindOfDrawing)
{
    struct Case {
        const char* Name;
        const char* Tool;
        std::function<void(THSEditForm&)> Steps;
    };
    const Case cases[] = {
        {"polygon with two corners", "DrawPolygon",
         [](THSEditForm& e) {
             // Two corners, then a move that leaves a rubber band pending.
             Click(e, 10, 10);
             Click(e, 40, 10);
             Move(e, 40, 40);
         }},
        {"shape not started", "DrawEllipse", [](THSEditForm&) {}},
        {"shape started", "DrawRoundRect",
         [](THSEditForm& e) {
             // Pressed and dragged, but not yet released.
             Press(e, 10, 10);
             Move(e, 60, 40);
         }},
    };
    for (const Case& c : cases) {
        const QStringList lines = At(150, [&](THSEditForm& e) {
            e.Action(c.Tool)->trigger();
            e.HotspotNewClick();
            c.Steps(e);
            // FormKeyDown takes the key by reference; the form sets it to 0 when it handles the
            // key.
            int key = Qt::Key_Escape;
            e.FormKeyDown(key, Qt::NoModifier);
            EXPECT_EQ(key, 0) << c.Name << ": consumed";
            EXPECT_FALSE(e.State().DrawingMode) << c.Name;
            // No hotspot is left selected after a new one is cancelled.
            EXPECT_EQ(e.SelectedIndex(), -1) << c.Name;
            EXPECT_EQ(e.Cursors().ApplicationCursor(), 0) << c.Name;
            // The release that follows draws nothing.
            Release(e, 60, 40);
        });
        EXPECT_EQ(lines, With("", "")) << c.Name;
    }
    // Outside drawing, and with Shift held, Escape goes on to the control.
    At(100, [](THSEditForm& e) {
        int key = Qt::Key_Escape;
        e.FormKeyDown(key, Qt::NoModifier);
        EXPECT_EQ(key, int(Qt::Key_Escape));
        e.HotspotNewClick();
        // With Shift the key is left untouched and drawing goes on.
        e.FormKeyDown(key, Qt::ShiftModifier);
        EXPECT_EQ(key, int(Qt::Key_Escape));
        EXPECT_TRUE(e.State().DrawingMode);
        // The key itself, as the window sees it before the tree.
        e.DisplayTree()->setFocus();
        QTest::keyClick(e.DisplayTree(), Qt::Key_Escape);
        EXPECT_FALSE(e.State().DrawingMode);
    });
}

TEST_F(EditorMouse, ARedefinitionKeepsTheNameAndEscapeGivesTheShapeBack)
{
    const QStringList redrawn = At(100, [](THSEditForm& e) {
        // Lake, a polygon, is redrawn as an ellipse through the redefine command rather than the
        // new hotspot command.
        e.SetSelectedNode(Node(e, "Lake"));
        e.Action("DrawEllipse")->trigger();
        e.HotspotDefineClick();
        EXPECT_EQ(e.StatusText(3), "Redefining: Lake");
        EXPECT_EQ(Node(e, "Lake"), nullptr) << "its node goes while it is drawn";
        Press(e, 20, 20);
        Move(e, 60, 50);
        Release(e, 60, 50);
        ASSERT_NE(e.SelectedNode(), nullptr);
        EXPECT_EQ(e.SelectedNode()->Text(), "Lake");
    });
    // Lake's polygon line is replaced by an ellipse line under the same name, with no prompt; Cape
    // and Reef stay as they were.
    EXPECT_EQ(redrawn, With("Lake=-1;10,10;50,40;", "Lake=-3;20,20;60,50;"));
    EXPECT_TRUE(dialogs.Messages.empty()) << "no name prompt";

    // At 200 %, a polygon redefinition with two corners is cancelled.
    const QStringList cancelled = At(200, [](THSEditForm& e) {
        e.SetSelectedNode(Node(e, "Lake"));
        e.HotspotDefineClick();
        Click(e, 10, 10);
        Click(e, 90, 10);
        int key = Qt::Key_Escape;
        e.FormKeyDown(key, Qt::NoModifier);
        EXPECT_NE(Node(e, "Lake"), nullptr);
        // Lake's node and all three regions come back, and no line changes.
        EXPECT_EQ(e.Regions().Count(), 3);
    });
    EXPECT_EQ(cancelled, With("", ""));
}

TEST_F(EditorMouse, MovingStopsAtEachEdgeOfThePicture)
{
    struct Case {
        const char* Edge;
        int Zoom;
        QPoint To; // screen, from the press at Lake's (20, 20)
        QString Line;
    };
    const Case cases[] = {
        {"left", 100, {-5, 20}, "Lake=-1;0,10;40,40;"},     {"top", 100, {20, -5}, "Lake=-1;10,0;50,30;"},
        {"right", 100, {300, 20}, "Lake=-1;160,10;200,40;"}, {"bottom", 100, {20, 300}, "Lake=-1;10,70;50,100;"},
        {"left", 200, {-1, 40}, "Lake=-1;0,10;40,40;"},     {"right", 50, {110, 10}, "Lake=-1;160,10;200,40;"},
        // 75 %: 13 and -10, then 1 and 1; 150 %: 20 and 10, then nothing.
        {"inside", 75, {25, 7}, "Lake=-1;24,1;64,31;"},     {"inside", 150, {60, 45}, "Lake=-1;30,20;70,50;"},
    };
    for (const Case& c : cases) {
        const QStringList lines = At(c.Zoom, [&](THSEditForm& e) {
            // Lake's picture point (20,20) on the screen at the case's zoom: 15 at 75 %, 30 at 150
            // %, 40 at 200 %.
            const QPoint start(20 * c.Zoom / 100, 20 * c.Zoom / 100);
            Press(e, start.x(), start.y());
            EXPECT_TRUE(e.State().Moving) << c.Edge;
            // A press inside a hotspot selects it, starts a move and shows the grab cursor.
            EXPECT_EQ(e.Cursors().ApplicationCursor(), crHandGrab);
            ASSERT_NE(e.SelectedNode(), nullptr);
            EXPECT_EQ(e.SelectedNode()->Text(), "Lake");
            Move(e, c.To.x(), c.To.y());
            // Leaving the picture ended the drag; in it the release does.
            Move(e, c.To.x() + 1, c.To.y() + 1);
            Release(e, c.To.x() + 1, c.To.y() + 1);
            EXPECT_EQ(e.SelectedNode()->Text(), "Lake");
            EXPECT_EQ(e.State().CurrentRegionHandle, e.WorkCopy()->HotspotsDef().Objects(1));
        });
        // Lake is 40 x 30 from (10,10). Past each side it stops with its size kept: left or top at
        // 0, right edge at 200, bottom edge at 100.
        EXPECT_EQ(lines, With("Lake=-1;10,10;50,40;", c.Line)) << c.Edge << " at " << c.Zoom << " %";
    }
}

TEST_F(EditorMouse, OnePixelStepsAt200PercentMoveNothing)
{
    // The press at (40,40) is picture (20,20), inside Lake.
    const QStringList lines = At(200, [](THSEditForm& e) {
        Press(e, 40, 40);
        // Each step is 1 screen pixel, half a picture pixel at 200 %. The result expects no move,
        // so the half pixel dropped on each step does not add up over ten steps.
        for (int x = 41; x <= 50; ++x)
            Move(e, x, 40);
        Release(e, 50, 40);
        // The status shows the position of the last move in picture pixels: 50 / 2 = 25 and 40 / 2
        // = 20.
        EXPECT_EQ(e.StatusText(2), "X:   25, Y:   20");
    });
    EXPECT_EQ(lines, With("", ""));
}

TEST_F(EditorMouse, ResizingEachCornerWithAndWithoutShift)
{
    struct Case {
        int Zoom;
        int Corner;
        QPoint To;
        bool Shift;
        QString Line;
    };
    // Lake: (10, 10) to (50, 40), 40 x 30 picture pixels.
    const Case cases[] = {
        {100, 1, {15, 20}, false, "Lake=-1;15,20;50,40;"}, {100, 1, {15, 20}, true, "Lake=-1;23,20;50,40;"},
        {100, 2, {60, 20}, false, "Lake=-1;10,20;60,40;"}, {100, 2, {60, 20}, true, "Lake=-1;10,20;37,40;"},
        {100, 3, {60, 50}, false, "Lake=-1;10,10;60,50;"}, {100, 3, {60, 50}, true, "Lake=-1;10,10;63,50;"},
        {100, 4, {20, 50}, false, "Lake=-1;20,10;50,50;"}, {100, 4, {20, 50}, true, "Lake=-1;0,10;50,50;"},
        {50, 3, {30, 25}, false, "Lake=-1;10,10;60,50;"},  {75, 3, {45, 37}, false, "Lake=-1;10,10;60,49;"},
        {150, 3, {90, 75}, false, "Lake=-1;10,10;60,50;"}, {200, 3, {120, 100}, false, "Lake=-1;10,10;60,50;"},
        {200, 1, {40, 40}, true, "Lake=-1;23,20;50,40;"},
    };
    // Corners 1 to 4 run clockwise from top left. With Shift the new height is kept and the width
    // follows 40:30, rounded. A height of 40 gives a width of 53 (right edge 63), and a height of
    // 20 gives 27 (left edge 23). Corner 4 would reach 53 left of 50, and its left edge stops at
    // 0.
    const QPoint corners[] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}};
    for (const Case& c : cases) {
        const QStringList lines = At(c.Zoom, [&](THSEditForm& e) {
            e.SetSelectedNode(Node(e, "Lake"));
            // The corner on the screen at the case's zoom. At 75 % the target (45,37) is picture
            // (60,49), since 37 × 100 / 75 is 49.3.
            const QPoint at(corners[c.Corner - 1].x() * c.Zoom / 100, corners[c.Corner - 1].y() * c.Zoom / 100);
            // A hover with no button over the corner shows the size cursor, and the press there
            // then starts the resize.
            e.PaintBox1MouseMove(0, at.x(), at.y());
            EXPECT_EQ(e.Cursors().ApplicationCursor(), crSizeAll);
            Press(e, at.x(), at.y());
            EXPECT_TRUE(e.State().Resizing);
            Move(e, c.To.x(), c.To.y(), c.Shift ? TShiftState(ssShift) : TShiftState(0));
            Release(e, c.To.x(), c.To.y());
            EXPECT_EQ(e.Cursors().ApplicationCursor(), 0);
            // Four grab squares on the resized rectangle.
            EXPECT_EQ(e.GrabSquares().size(), 4u);
        });
        EXPECT_EQ(lines, With("Lake=-1;10,10;50,40;", c.Line))
            << "corner " << c.Corner << (c.Shift ? " with Shift" : "") << " at " << c.Zoom << " %";
    }
}

TEST_F(EditorMouse, AResizeStartsOnlyFromAGrabSquareUnderThePress)
{
    const QStringList lines = At(100, [](THSEditForm& e) {
        e.SetSelectedNode(Node(e, "Lake"));
        e.PaintBox1MouseMove(0, 50, 40); // over the corner: the cursor says so
        Press(e, 30, 25);                // but the press is inside: a move
        EXPECT_FALSE(e.State().Resizing);
        EXPECT_TRUE(e.State().Moving);
        Move(e, 31, 25);
        Release(e, 31, 25);
    });
    // A one-pixel move of the whole hotspot, not a resize.
    EXPECT_EQ(lines, With("Lake=-1;10,10;50,40;", "Lake=-1;11,10;51,40;"));
}

TEST_F(EditorMouse, PressesWithoutAPictureDoNothing)
{
    At(100, [](THSEditForm& e) {
        e.FileClearPictureClick();
        // Without a picture, a press starts no move and the new hotspot command does not enter
        // drawing mode.
        Press(e, 20, 20);
        EXPECT_FALSE(e.Busy());
        e.HotspotNewClick();
        EXPECT_FALSE(e.State().DrawingMode);
    });
}

TEST_F(EditorMouse, TheContextMenuOpensOnTheReleaseAfterTheDrag)
{
    RunEditor(zones, [&](THSEditForm& e) {
        std::vector<QMenu*> shown;
        // Replaces the form's popup hook to record each menu it would show.
        e.PopupMenu = [&](QMenu* menu, QPoint) {
            EXPECT_FALSE(e.Busy()) << "no hotspot in hand when the menu shows";
            shown.push_back(menu);
        };
        // A right press on Lake starts a move just as a left press does, and no menu shows yet.
        QTest::mousePress(e.PaintBox1(), Qt::RightButton, {}, QPoint(20, 20));
        EXPECT_TRUE(e.State().Moving);
        EXPECT_TRUE(shown.empty());
        // The release ends the move and then shows the form's popup menu. The lines are unchanged,
        // since the mouse never moved.
        QTest::mouseRelease(e.PaintBox1(), Qt::RightButton, {}, QPoint(20, 20));
        EXPECT_FALSE(e.State().Moving);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], e.FormPopupMenu());
        EXPECT_EQ(MapLines(e), With("", ""));
        // While drawing, neither press nor release opens it.
        e.HotspotNewClick();
        // A right click while drawing opens no menu and adds no corner.
        QTest::mouseClick(e.PaintBox1(), Qt::RightButton, {}, QPoint(30, 30));
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_EQ(e.State().CurrentRegion.Count, 0);
    });
}

TEST_F(EditorMouse, TheCornerUpdateOfTheOptionsWindow)
{
    const QStringList lines = At(100, [](THSEditForm& e) {
        TRoundRectOptionsForm& options = *e.RoundRectOptionsForm();
        EXPECT_EQ(options.windowTitle(), "Rounded Rectangle Options");
        // With no rounded rectangle selected, the Update button is disabled.
        EXPECT_FALSE(options.BtnUpdate()->isEnabled());
        e.SetSelectedNode(Node(e, "Cape"));
        EXPECT_TRUE(options.BtnUpdate()->isEnabled()) << "20 x 20 fits the 40 x 40 box";
        // A width of 40 no longer fits Cape's 40 x 40 box, and the button is disabled.
        options.CornerWidthSpinEdit()->setValue(40);
        EXPECT_FALSE(options.BtnUpdate()->isEnabled());
        options.CornerWidthSpinEdit()->setValue(12);
        options.CornerHeightSpinEdit()->setValue(14);
        // Update writes 12,14 into Cape's line and keeps its box.
        options.BtnUpdate()->click();
        EXPECT_FALSE(options.BtnUpdate()->isEnabled()) << "it has that size now";
        EXPECT_EQ(e.SelectedNode()->Text(), "Cape");
        EXPECT_TRUE(e.Modified());
        // Lake is a polygon, so the button is disabled again.
        e.SetSelectedNode(Node(e, "Lake"));
        EXPECT_FALSE(options.BtnUpdate()->isEnabled());
    });
    EXPECT_EQ(lines, With("Cape=-2;150,50;190,90;10,10;", "Cape=-2;150,50;190,90;12,14;"));
}

} // namespace
