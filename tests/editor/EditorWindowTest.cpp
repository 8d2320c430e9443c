/*
 * Drives the full hotspot editor window through the EditorOnMap fixture. RunEditor opens a
 * THSEditForm on a TPictozones, runs the given callback against it and returns whether the editor
 * handed its changes back. The fixture's dialogs object records each message shown and answers it
 * from its Answers queue. Tests press actions, keys and the mouse, or call the form's handlers
 * directly. They then check the tree, the coordinates list, the status bar, the window geometry
 * and the source's lines afterwards. Two helpers read the coordinates list as text and find tree
 * nodes by their caption.
 */
#include "EditorFixture.h"
#include "ProgressForm.h"
#include "core/Exceptions.h"
#include "gui/PaintBox.h"

#include <QPushButton>

#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// Joins the two columns of each top-level row with a comma, so a vertex reads as "x,y".
QStringList CoordinateTexts(THSEditForm& editor)
{
    QStringList rows;
    for (int i = 0; i < editor.Coordinates()->topLevelItemCount(); ++i)
        rows << editor.Coordinates()->topLevelItem(i)->text(0) + u',' + editor.Coordinates()->topLevelItem(i)->text(1);
    return rows;
}

// Linear search over every tree item; the first node with that exact text wins. It returns nullptr
// when none matches, and callers pass that result straight on.
THSTreeNode* Node(THSEditForm& editor, const QString& text)
{
    for (int n = 0; n < editor.Tree().Count(); ++n)
        if (editor.Tree().Item(n)->Text() == text)
            return editor.Tree().Item(n);
    return nullptr;
}

// The editor works on its own copy, so cancelling leaves the caller's lines and regions as they
// were. Tree rows read as level and text, so the root of an unnamed component shows as "0 ".
TEST_F(EditorOnMap, OpensOnACopyOfTheShownMap)
{
    const QStringList before = zones.HotspotsDef().Lines();
    const bool accepted = RunEditor(zones, [&](THSEditForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "Hotspot Editor - map.bmp [100 %]");
        // Lines are sorted: Cape, Lake, Reef of map.bmp, then Hill.
        EXPECT_EQ(TreeTexts(editor), (QStringList{"0 ", "3 map.bmp", "2 Cape", "2 Lake", "2 Reef", "1 other.bmp", "2 Hill"}));
        EXPECT_EQ(editor.TreeGroupBox()->title(), "4 Hotspots");
        EXPECT_EQ(editor.PaintBox1()->size(), QSize(200, 100));
        EXPECT_EQ(editor.Regions().Count(), 3);
        EXPECT_EQ(editor.StatusFolderText(), dir.path() + u'/');
        EXPECT_EQ(editor.StatusText(1), "");
        EXPECT_TRUE(editor.Action("HotspotNew")->isEnabled());
        EXPECT_TRUE(editor.Action("ViewZoomIn")->isEnabled());
        EXPECT_FALSE(editor.Action("HotspotDelete")->isEnabled());
        EXPECT_FALSE(editor.Action("FileSave")->isEnabled());
        EXPECT_TRUE(editor.Action("FileSave")->isVisible());
        EXPECT_TRUE(editor.Action("DrawPolygon")->isChecked());
        // The editor's regions are its own; the caller's stay as they were.
        EXPECT_NE(editor.WorkCopy()->HotspotsDef().Objects(0), zones.HotspotsDef().Objects(0));
        editor.FileCancelClick();
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(zones.HotspotsDef().Lines(), before);
    EXPECT_EQ(zones.Regions().size(), 3u);
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("; ").toStdString();
}

// Selecting a node drives the current region, the grab squares, the status text and the
// coordinates box. Grab squares are 6 x 6, centred on each vertex. A round rectangle lists a fifth
// row, its corner size (10, 10).
TEST_F(EditorOnMap, ChoosingHotspotsInTheTree)
{
    RunEditor(zones, [&](THSEditForm& editor) {
        editor.SetSelectedNode(Node(editor, "Lake"));
        ASSERT_GE(editor.SelectedIndex(), 0);
        EXPECT_EQ(editor.State().CurrentRegion.TargetName, "Lake");
        EXPECT_NE(editor.State().CurrentRegionHandle, 0u);
        ASSERT_EQ(editor.GrabSquares().size(), 4u);
        EXPECT_EQ(editor.GrabSquares()[2], QRect(47, 37, 6, 6)); // around (50, 40)
        EXPECT_EQ(editor.StatusText(3), "Lake");
        EXPECT_EQ(CoordinateTexts(editor), (QStringList{"10,10", "50,10", "50,40", "10,40"}));
        EXPECT_EQ(editor.CoordinatesGroupBox()->title(), "Rectangle");
        EXPECT_TRUE(editor.Action("HotspotDelete")->isEnabled());
        EXPECT_TRUE(editor.Action("HotspotDefine")->isEnabled());
        EXPECT_FALSE(editor.TreeReadOnly()); // its label can be edited

        editor.SetSelectedNode(Node(editor, "Cape"));
        EXPECT_EQ(editor.State().CurrentRegion.TargetName, "Cape");
        EXPECT_EQ(CoordinateTexts(editor).size(), 5);
        EXPECT_EQ(CoordinateTexts(editor).last(), "10,10");
        EXPECT_EQ(editor.CoordinatesGroupBox()->title(), "Rounded Rectangle");

        // A hotspot of a picture not loaded: listed, not selected.
        editor.SetSelectedNode(Node(editor, "Hill"));
        EXPECT_EQ(editor.SelectedIndex(), -1);
        EXPECT_TRUE(editor.GrabSquares().empty());
        EXPECT_EQ(editor.StatusText(3), "");
        EXPECT_EQ(editor.State().CurrentRegion.TargetName, "Cape"); // kept
        EXPECT_EQ(editor.CoordinatesGroupBox()->title(), "Polygon 4 Vertices");
        EXPECT_EQ(CoordinateTexts(editor).size(), 4);
        EXPECT_FALSE(editor.Action("HotspotDelete")->isEnabled());

        // The root: nothing selected, labels locked, no coordinates.
        editor.SetSelectedNode(editor.Tree().FirstNode());
        EXPECT_EQ(editor.SelectedIndex(), -1);
        EXPECT_TRUE(editor.TreeReadOnly());
        EXPECT_TRUE(CoordinateTexts(editor).isEmpty());
        EXPECT_EQ(editor.CoordinatesGroupBox()->title(), "");
    });
}

// At 150 %, screen (180, 60) divides to picture (120, 40), Reef's centre. (151, 31) maps to about
// (100.7, 20.7), inside Reef's box but outside its ellipse. (20, 20) maps to about (13, 13),
// inside Lake.
TEST_F(EditorOnMap, APressOnAHotspotChoosesItsNode)
{
    RunEditor(zones, [&](THSEditForm& editor) {
        editor.Action("ViewZoomIn")->trigger();
        editor.Action("ViewZoomIn")->trigger(); // 150 %
        // Reef's ellipse spans (100, 20) to (140, 60): its middle at 150 %.
        QTest::mouseClick(editor.PaintBox1(), Qt::LeftButton, Qt::NoModifier, QPoint(180, 60));
        ASSERT_NE(editor.SelectedNode(), nullptr);
        EXPECT_EQ(editor.SelectedNode()->Text(), "Reef");
        EXPECT_EQ(editor.State().CurrentRegion.TargetName, "Reef");
        EXPECT_EQ(editor.StatusText(3), "Reef");
        EXPECT_EQ(editor.CoordinatesGroupBox()->title(), "Ellipse");
        // The ellipse's box corner lies outside the ellipse: nothing changes.
        QTest::mouseClick(editor.PaintBox1(), Qt::LeftButton, Qt::NoModifier, QPoint(151, 31));
        EXPECT_EQ(editor.SelectedNode()->Text(), "Reef");
        QTest::mouseClick(editor.PaintBox1(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        EXPECT_EQ(editor.SelectedNode()->Text(), "Lake");
    });
}

// The toolbar button and the menu action step the same zoom. Grab squares are placed at the zoomed
// vertex, so (50, 40) at 150 % becomes (75, 60) and its square starts at (72, 57). Twenty extra
// steps stop at the 500 and 25 bounds.
TEST_F(EditorOnMap, ZoomKeepsTheSelectionAndFollowsInTheCaption)
{
    RunEditor(zones, [&](THSEditForm& editor) {
        editor.SetSelectedNode(Node(editor, "Lake"));
        // The tool button, then the menu's action.
        QWidget* zoomIn = editor.ToolBar()->findChild<QWidget*>("BtnZoomIn");
        ASSERT_NE(zoomIn, nullptr);
        QTest::mouseClick(zoomIn, Qt::LeftButton);
        EXPECT_EQ(editor.Zoom(), 125);
        editor.Action("ViewZoomIn")->trigger();
        EXPECT_EQ(editor.Zoom(), 150);
        EXPECT_EQ(editor.windowTitle(), "Hotspot Editor - map.bmp [150 %]");
        EXPECT_EQ(editor.PaintBox1()->size(), QSize(300, 150));
        EXPECT_EQ(editor.State().CurrentRegion.TargetName, "Lake");
        ASSERT_EQ(editor.GrabSquares().size(), 4u);
        EXPECT_EQ(editor.GrabSquares()[2], QRect(72, 57, 6, 6)); // (50, 40) at 150 %
        for (int i = 0; i < 20; ++i)
            editor.Action("ViewZoomIn")->trigger();
        EXPECT_EQ(editor.Zoom(), 500);
        EXPECT_EQ(editor.PaintBox1()->size(), QSize(1000, 500));
        editor.Action("ViewZoom100")->trigger();
        EXPECT_EQ(editor.Zoom(), 100);
        for (int i = 0; i < 20; ++i)
            editor.Action("ViewZoomOut")->trigger();
        EXPECT_EQ(editor.Zoom(), 25);
        EXPECT_EQ(editor.PaintBox1()->size(), QSize(50, 25));
        EXPECT_EQ(editor.windowTitle(), "Hotspot Editor - map.bmp [25 %]");
        // Picture pixels under the pointer, whatever the zoom.
        editor.PaintBox1MouseMove(0, 10, 7);
        EXPECT_EQ(editor.StatusText(2), "X:   40, Y:   28");
    });
}

// One row per close-box answer: the dialog result fed in, whether the editor hands its changes
// back, and whether the window stays visible afterwards.
struct CloseAnswer {
    const char* Name;
    int Answer;
    bool Accepted;
    bool StaysOpen;
};

// Each run deletes Cape from the work copy and closes with changes pending. Yes hands back the
// lines without Cape, No drops them and Cancel keeps the window open. The source is restored at
// the end of each pass, so every answer starts from the same four lines.
TEST_F(EditorOnMap, TheCloseBoxAsksAboutChanges)
{
    const CloseAnswer answers[] = {
        {"Yes", mrYes, true, false},
        {"No", mrNo, false, false},
        {"Cancel", mrCancel, false, true},
    };
    const QStringList before = zones.HotspotsDef().Lines();
    for (const CloseAnswer& a : answers) {
        SCOPED_TRACE(a.Name);
        dialogs.Messages.clear();
        dialogs.Answers = {a.Answer};
        bool stayedOpen = false;
        const bool accepted = RunEditor(zones, [&](THSEditForm& editor) {
            editor.WorkCopy()->HotspotsDef().Delete(0); // Cape goes
            editor.SetModified(true);
            EXPECT_EQ(editor.StatusText(1), "Modified");
            EXPECT_TRUE(editor.Action("FileSave")->isEnabled());
            editor.close();
            stayedOpen = editor.isVisible();
        });
        EXPECT_EQ(accepted, a.Accepted);
        EXPECT_EQ(stayedOpen, a.StaysOpen);
        ASSERT_GE(dialogs.Messages.size(), 1u);
        // The main window's components have no name.
        EXPECT_EQ(dialogs.Messages[0].Text, "Do you want to save changes to ?");
        EXPECT_EQ(dialogs.Messages[0].Type, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(dialogs.Messages[0].Buttons, unsigned(mbYes | mbNo | mbCancel));
        EXPECT_EQ(zones.HotspotsDef().Lines(), a.Accepted ? before.mid(1) : before);
        zones.HotspotsDef().Clear();
        zones.HotspotsDef().AddStrings(before);
    }
}

// Neither Ctrl+X nor Ctrl+S asks anything. Ctrl+X drops the change and Ctrl+S hands it back, while
// saving with no change hands back nothing. The key clicks reach the window's shortcuts only once
// it is the active window, hence the wait before each.
TEST_F(EditorOnMap, SaveAndExitAndCancelAndExitAskNothing)
{
    const QStringList before = zones.HotspotsDef().Lines();
    // Without a change there is nothing to hand back.
    EXPECT_FALSE(RunEditor(zones, [](THSEditForm& editor) { editor.Action("FileSave")->trigger(); }));
    EXPECT_FALSE(RunEditor(zones, [](THSEditForm& editor) {
        editor.WorkCopy()->HotspotsDef().Delete(0);
        editor.SetModified(true);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        QTest::keyClick(&editor, Qt::Key_X, Qt::ControlModifier);
    }));
    EXPECT_EQ(zones.HotspotsDef().Lines(), before);
    EXPECT_TRUE(RunEditor(zones, [](THSEditForm& editor) {
        editor.WorkCopy()->HotspotsDef().Delete(0);
        editor.SetModified(true);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
    }));
    EXPECT_EQ(zones.HotspotsDef().Lines(), before.mid(1));
    EXPECT_TRUE(dialogs.Messages.empty());
}

// A named component shows its name in the question and at the tree root. With false as RunEditor's
// last argument, Save and Cancel are hidden. The first close, answered No, keeps the window open,
// and the second, answered Yes, closes it without handing anything back.
TEST_F(EditorOnMap, ANamedComponentAndAnEditorWithoutSaving)
{
    zones.setObjectName("World");
    dialogs.Answers = {mrCancel};
    RunEditor(zones, [](THSEditForm& editor) {
        EXPECT_EQ(TreeTexts(editor).first(), "0 World");
        editor.SetModified(true);
        editor.close();
    });
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, "Do you want to save changes to World?");

    // Without saving offered: another question, Yes or No, and nothing back.
    dialogs.Messages.clear();
    dialogs.Answers = {mrNo, mrYes};
    bool stayed = false;
    const bool accepted = RunEditor(
        zones,
        [&](THSEditForm& editor) {
            EXPECT_FALSE(editor.Action("FileSave")->isVisible());
            EXPECT_FALSE(editor.Action("FileCancel")->isVisible());
            editor.SetModified(true);
            editor.close();
            stayed = editor.isVisible();
            editor.close();
        },
        false);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(accepted);
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_EQ(dialogs.Messages[0].Text, "Changes have been made and not saved. Exit anyway?");
    EXPECT_EQ(dialogs.Messages[0].Buttons, unsigned(mbYes | mbNo));
}

// With sorting off, both spellings enter the source. Only the first reaches the work copy, so the
// count grows from 4 to 5, not 6.
TEST_F(EditorOnMap, LinesDifferingOnlyInCaseComeOverOnce)
{
    // An unsorted source can hold both; the working copy keeps the first.
    zones.HotspotsDef().SetSorted(false);
    zones.HotspotsDef().Add("zz.bmp/Sea=-1;0,0;5,5;");
    zones.HotspotsDef().Add("ZZ.BMP/SEA=-1;0,0;5,5;");
    RunEditor(zones, [](THSEditForm& editor) {
        const QStringList lines = editor.WorkCopy()->HotspotsDef().Lines();
        EXPECT_EQ(lines.count("zz.bmp/Sea=-1;0,0;5,5;"), 1);
        EXPECT_EQ(lines.count("ZZ.BMP/SEA=-1;0,0;5,5;"), 0);
        EXPECT_EQ(editor.TreeGroupBox()->title(), "5 Hotspots");
    });
}

// A source with lines but no picture loads no regions and disables every picture command. The
// explorer toggle stays enabled and the tree still lists the pictures from the lines.
TEST_F(EditorOnMap, ASourceWithoutAPicture)
{
    TPictozones bare;
    bare.HotspotsDef().AddStrings(Lines());
    RunEditor(bare, [](THSEditForm& editor) {
        EXPECT_EQ(editor.EditorPicture(), nullptr);
        EXPECT_EQ(editor.Regions().Count(), 0);
        EXPECT_EQ(editor.windowTitle(), "Hotspot Editor");
        EXPECT_FALSE(editor.Action("HotspotNew")->isEnabled());
        EXPECT_FALSE(editor.Action("ViewZoomIn")->isEnabled());
        EXPECT_TRUE(editor.Action("ViewShowExplorer")->isEnabled());
        EXPECT_EQ(editor.StatusFolderText(), "No Pictures Directoy");
        EXPECT_EQ(TreeTexts(editor).mid(0, 2), (QStringList{"0 ", "1 map.bmp"}));
    });
}

// The PopupMenu hook replaces showing a menu: it records the menu's object name and its captions,
// marking disabled ones with "-". Five menus are expected: the three plain right-clicks in the
// tree and the first two right releases on the picture. The Ctrl click and the release after
// HotspotNewClick add none.
TEST_F(EditorOnMap, ThePicturesContextMenusAndTheirStates)
{
    struct Shown {
        QString Menu;
        QStringList Items; // caption, "-" when disabled
    };
    std::vector<Shown> shown;
    RunEditor(zones, [&](THSEditForm& editor) {
        editor.PopupMenu = [&](QMenu* menu, QPoint) {
            Shown s{menu->objectName(), {}};
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    s.Items << (action->isEnabled() ? "" : "-") + action->text();
            shown.push_back(s);
        };
        editor.DisplayTree()->expandAll();
        const auto rightClick = [&](const QString& text, Qt::KeyboardModifiers keys = Qt::NoModifier) {
            const QRect at = editor.DisplayTree()->visualRect(editor.Tree().IndexOf(Node(editor, text)));
            QTest::mouseClick(editor.DisplayTree()->viewport(), Qt::RightButton, keys, at.center());
        };
        rightClick("Lake");
        rightClick("other.bmp");
        rightClick("map.bmp");
        rightClick("Lake", Qt::ControlModifier); // shows nothing
        editor.SetSelectedNode(Node(editor, "Lake"));
        editor.PaintBox1MouseUp(TMouseButton::mbRight, 0, 5, 5);
        editor.Action("ViewShowExplorer")->trigger();
        editor.PaintBox1MouseUp(TMouseButton::mbRight, 0, 5, 5);
        editor.HotspotNewClick(); // refused while a shape is drawn
        editor.PaintBox1MouseUp(TMouseButton::mbRight, 0, 5, 5);
        // FormKeyDown takes the key by reference, so it needs a variable, not a literal.
        int escape = Qt::Key_Escape;
        editor.FormKeyDown(escape, Qt::NoModifier);
        // The shared actions are back to their own captions.
        EXPECT_EQ(editor.Action("ViewZoomIn")->text(), "Zoom &In");
        EXPECT_EQ(editor.Action("HotspotDelete")->text(), "&Delete Hotspot");
        EXPECT_TRUE(editor.Action("ViewShowExplorer")->isChecked() == !editor.ExplorerPanel()->isHidden());
    });
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].Menu, "TreeHotspotPopupMenu");
    EXPECT_EQ(shown[0].Items, (QStringList{"&Rename", "&Delete"}));
    EXPECT_EQ(shown[1].Menu, "TreeImagePopupMenu");
    EXPECT_EQ(shown[1].Items, (QStringList{"&Load", "&Remove"}));
    EXPECT_EQ(shown[2].Items, (QStringList{"-&Load", "&Remove"})); // the loaded picture
    EXPECT_EQ(shown[3].Menu, "FormPopupMenu");
    EXPECT_EQ(shown[3].Items, (QStringList{"&Load New Picture...", "Clea&r Picture", "&New Hotspot", "&Delete Hotspot",
                                           "Hide &Explorer", "&Redefine Hotspot", "Zoom & In", "Zoom &Out", "Zoom 100%"}));
    EXPECT_EQ(shown[4].Items[4], "Show &Explorer");
}

// An empty source leaves only About enabled on the root's menu; the report and remove entries need
// lines.
TEST_F(EditorOnMap, TheRootsMenuWantsLines)
{
    TPictozones empty;
    std::vector<QStringList> shown;
    RunEditor(empty, [&](THSEditForm& editor) {
        EXPECT_EQ(editor.TreeGroupBox()->title(), "No Hotspot");
        editor.PopupMenu = [&](QMenu* menu, QPoint) {
            QStringList items;
            for (QAction* action : menu->actions())
                items << (action->isEnabled() ? "" : "-") + action->text();
            shown.push_back(items);
        };
        const QRect at = editor.DisplayTree()->visualRect(editor.Tree().IndexOf(editor.Tree().FirstNode()));
        QTest::mouseClick(editor.DisplayTree()->viewport(), Qt::RightButton, Qt::NoModifier, at.center());
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (QStringList{"&About...", "-&Save Report...", "-&Print Report", "-&Remove All Images"}));
}

// Loading another picture by double-click resets the zoom to 100 %, swaps the two picture icons
// and marks the work copy as changed. Cancelling still leaves the caller's picture as map.bmp.
TEST_F(EditorOnMap, ADoubleClickLoadsAPictureOfTheTree)
{
    RunEditor(zones, [&](THSEditForm& editor) {
        editor.Action("ViewZoomIn")->trigger();
        editor.SetSelectedNode(Node(editor, "other.bmp"));
        editor.DisplayTreeDblClick();
        EXPECT_EQ(editor.PictureFile(), "other.bmp");
        EXPECT_EQ(editor.windowTitle(), "Hotspot Editor - other.bmp [100 %]");
        EXPECT_EQ(editor.Zoom(), 100);
        EXPECT_EQ(editor.PaintBox1()->size(), QSize(60, 40));
        EXPECT_EQ(Node(editor, "other.bmp")->ImageIndex(), tiLoadedPicture);
        EXPECT_EQ(Node(editor, "map.bmp")->ImageIndex(), tiPicture);
        EXPECT_EQ(editor.Regions().Count(), 1);
        EXPECT_EQ(editor.StatusText(1), "Modified");
        // The loaded picture's own node loads nothing.
        editor.DisplayTreeDblClick();
        EXPECT_EQ(editor.PictureFile(), "other.bmp");
        editor.FileCancelClick();
    });
    EXPECT_EQ(zones.PictureFilename(), "map.bmp");
}

// An unreadable file throws EInvalidGraphic before anything is replaced, so the old picture, its
// regions, the selection and the unmodified status all remain.
TEST_F(EditorOnMap, APictureThatCannotBeReadChangesNothing)
{
    WriteBytes(dir.filePath("broken.bmp"), "not a bitmap");
    RunEditor(zones, [&](THSEditForm& editor) {
        editor.SetSelectedNode(Node(editor, "Lake"));
        EXPECT_THROW(editor.LoadPictureFile(dir.filePath("broken.bmp")), EInvalidGraphic);
        // The picture, its regions and the selection are those of before.
        EXPECT_EQ(editor.PictureFile(), "map.bmp");
        ASSERT_NE(editor.EditorPicture(), nullptr);
        EXPECT_EQ(editor.EditorPicture()->Width(), 200);
        EXPECT_EQ(editor.Regions().Count(), 3);
        EXPECT_EQ(editor.State().CurrentRegion.TargetName, "Lake");
        EXPECT_EQ(editor.GrabSquares().size(), 4u);
        EXPECT_EQ(editor.StatusText(1), "");
    });
}

// 300 lines fill the tree slowly enough to cancel part way; each gets a zero-padded name and x
// values below 200. press reschedules itself with a zero timer until the global HSEditForm and its
// progress window exist, then clicks Cancel. The tree holds the root, map.bmp and up to 300
// hotspots, and each hotspot node at position n must map to line n - 2.
TEST_F(EditorOnMap, CancellingTheFirstFillLeavesAWorkingPartialTree)
{
    zones.HotspotsDef().Clear();
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("map.bmp/P%1=-1;%2,1;%3,9;").arg(i, 3, 10, QChar(u'0')).arg(i % 190).arg(i % 190 + 5);
    zones.HotspotsDef().AddStrings(many);
    // Pressed as soon as the progress window lets messages run.
    std::function<void()> press = [&] {
        if (HSEditForm && HSEditForm->ProgressForm())
            QTest::mouseClick(HSEditForm->ProgressForm()->CancelButton(), Qt::LeftButton);
        else
            QTimer::singleShot(0, press);
    };
    QTimer::singleShot(0, press);
    RunEditor(zones, [&](THSEditForm& editor) {
        const int made = editor.Tree().Count();
        EXPECT_GT(made, 2);
        EXPECT_LT(made, 302);
        // The buttons keep their states from before the window was shown:
        // saving was not brought in line with the unchanged copy.
        EXPECT_TRUE(editor.Action("FileSave")->isEnabled());
        for (int n = 2; n < made; ++n)
            EXPECT_EQ(NodeToLineIndex(editor.Tree(), editor.Tree().Item(n)), n - 2);
        editor.SetSelectedNode(editor.Tree().Item(made - 1));
        EXPECT_EQ(editor.State().CurrentRegion.TargetName, editor.Tree().Item(made - 1)->Text());
    });
}

// Hiding the explorer shrinks the window by 168 but keeps its right edge at least at 480, matching
// EdgeAfterHiding. Showing it again and the toolbar and status bar toggles keep each action's
// check in line with the part. A status tip shows in the status bar, and an empty tip clears it.
TEST_F(EditorOnMap, ViewTogglesAndHints)
{
    RunEditor(zones, [&](THSEditForm& editor) {
        const QRect before = editor.frameGeometry();
        editor.Action("ViewShowExplorer")->trigger();
        EXPECT_TRUE(editor.ExplorerPanel()->isHidden());
        EXPECT_FALSE(editor.Action("ViewShowExplorer")->isChecked());
        EXPECT_EQ(editor.frameGeometry().width(), std::max(480 - before.left(), before.width() - 168));
        editor.Action("ViewShowExplorer")->trigger();
        EXPECT_FALSE(editor.ExplorerPanel()->isHidden());
        EXPECT_TRUE(editor.Action("ViewShowExplorer")->isChecked());

        editor.Action("ViewShowToolbar")->trigger();
        EXPECT_TRUE(editor.ToolBar()->isHidden());
        EXPECT_FALSE(editor.Action("ViewShowToolbar")->isChecked());
        editor.Action("ViewShowStatusbar")->trigger();
        EXPECT_TRUE(editor.statusBar()->isHidden());
        editor.Action("ViewShowToolbar")->trigger();
        editor.Action("ViewShowStatusbar")->trigger();
        EXPECT_FALSE(editor.statusBar()->isHidden());

        // Hints show in the status bar while there is one.
        QStatusTipEvent hint("Zoom in");
        QApplication::sendEvent(&editor, &hint);
        EXPECT_EQ(editor.statusBar()->currentMessage(), "Zoom in");
        QStatusTipEvent none("");
        QApplication::sendEvent(&editor, &none);
        EXPECT_EQ(editor.statusBar()->currentMessage(), "");
        EXPECT_EQ(editor.Action("ViewZoomIn")->statusTip(), "Zoom in");
        EXPECT_EQ(editor.ToolBar()->findChild<QWidget*>("BtnCancel")->toolTip(), "Cancel  changes and exit");
    });
}

// 368 x 151 is below the least 480 x 260, so the least room is used; the height adds the menu bar.
TEST_F(EditorOnMap, TheWindowIsFittedToASmallPictureWithTheLeastRoom)
{
    RunEditor(zones, [&](THSEditForm& editor) {
        // 160 + 200 + 8 and 19 + 100 + 32 are below the least room.
        EXPECT_EQ(editor.width(), 480);
        EXPECT_EQ(editor.height(), 260 + editor.menuBar()->sizeHint().height());
    });
}

// FrameMargins lets the test add a window manager's frame only after the window is shown. The
// expose event that follows must refit once, so the framed window fits and is centred on the
// available screen. A later resize and expose must keep the user's size.
TEST_F(EditorOnMap, TheFirstFitIsMadeAgainWhenTheWindowManagerFramesTheWindow)
{
    // A window manager adds its frame (here 1 pixel at the sides, a title
    // bar of 20 and a bottom edge of 5) after the window is shown, before it
    // puts the window on the screen.
    const QMargins frame(1, 20, 1, 5);
    struct Case {
        const char* Name;
        QSize Picture;
    };
    const Case cases[] = {{"larger than the screen", {4000, 3000}}, {"small", {200, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WritePicture(dir.filePath("shown.bmp"), c.Picture.width(), c.Picture.height(), Qt::white);
        zones.LoadPicture("shown.bmp");
        THSEditForm editor(nullptr, zones);
        editor.WithSave = true;
        bool framed = false;
        editor.FrameMargins = [&] { return framed ? frame : QMargins(); };
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        const QRect screen = editor.screen()->availableGeometry();
        const QSize unframed = editor.size();
        framed = true;
        QExposeEvent exposed(QRect(QPoint(), editor.size()));
        QApplication::sendEvent(editor.windowHandle(), &exposed);
        // The window with its frame fits the screen, centred on it.
        const QRect outer = editor.geometry().marginsAdded(frame);
        if (c.Picture.width() > screen.width()) {
            EXPECT_EQ(unframed, screen.size());
            EXPECT_EQ(outer.size(), screen.size());
        } else {
            EXPECT_EQ(editor.size(), unframed);
        }
        EXPECT_EQ(outer.topLeft() - screen.topLeft(),
                  QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2));
        // Once framed, the window's size is the user's.
        const QSize chosen = editor.size() - QSize(50, 40);
        editor.resize(chosen);
        QExposeEvent again(QRect(QPoint(), editor.size()));
        QApplication::sendEvent(editor.windowHandle(), &again);
        EXPECT_EQ(editor.size(), chosen);
    }
}

// The tree box stays 180 high, and the coordinates box takes any extra height, shown here by
// growing the window by 100.
TEST_F(EditorOnMap, TheTreeBoxKeepsItsHeightOnASmallMap)
{
    RunEditor(zones, [&](THSEditForm& editor) {
        QCoreApplication::processEvents(); // the layout of the fitted size
        EXPECT_EQ(editor.TreeGroupBox()->height(), 180);
        // The coordinates box takes what is left, also when the window grows.
        const int coordinates = editor.CoordinatesGroupBox()->height();
        editor.resize(editor.width(), editor.height() + 100);
        QCoreApplication::processEvents();
        EXPECT_EQ(editor.TreeGroupBox()->height(), 180);
        EXPECT_EQ(editor.CoordinatesGroupBox()->height(), coordinates + 100);
    });
}

// A press and release, then the double click and its release, as a user's
// double click comes.
void DoubleClick(QTreeView* tree, const QModelIndex& index)
{
    // Scrolling first keeps the node's rectangle inside the viewport, which the assert then checks
    // before any click is sent there.
    tree->scrollTo(index);
    const QPoint at = tree->visualRect(index).center();
    ASSERT_TRUE(tree->viewport()->rect().contains(at));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
}

// Each pass first reloads map.bmp if other.bmp is loaded, so the double click always loads a
// picture. Whether the node was open or closed, loading leaves it open. The already loaded
// picture's node and the root then simply toggle open and closed.
TEST_F(EditorOnMap, ADoubleClickOnAPictureNodeLoadsItAndLeavesItOpen)
{
    RunEditor(zones, [&](THSEditForm& editor) {
        QTreeView* tree = editor.DisplayTree();
        const QModelIndex other = editor.Tree().IndexOf(Node(editor, "other.bmp"));
        for (const bool expandedBefore : {false, true}) {
            SCOPED_TRACE(expandedBefore ? "open before" : "closed before");
            if (editor.PictureFile() == "other.bmp") {
                editor.SetSelectedNode(Node(editor, "map.bmp"));
                editor.DisplayTreeDblClick();
            }
            tree->setExpanded(other, expandedBefore);
            DoubleClick(tree, other);
            EXPECT_EQ(editor.PictureFile(), "other.bmp");
            EXPECT_TRUE(tree->isExpanded(other));
        }
        // The root and the loaded picture's node still open and close.
        const QModelIndex root = editor.Tree().IndexOf(editor.Tree().FirstNode());
        DoubleClick(tree, other);
        EXPECT_FALSE(tree->isExpanded(other));
        DoubleClick(tree, root);
        EXPECT_FALSE(tree->isExpanded(root));
        DoubleClick(tree, root);
        EXPECT_TRUE(tree->isExpanded(root));
    });
}

// The picture is white, and (30, 10) lies on Lake's top edge from (10, 10) to (50, 10). Show All
// inverts every outline there to black, and the second toggle turns it back. Selecting Lake then
// outlines it alone.
TEST_F(EditorOnMap, ShowAllOutlinesEveryHotspotOfThePicture)
{
    RunEditor(zones, [&](THSEditForm& editor) {
        const auto border = [&] { return editor.PaintBox1()->grab().toImage().pixelColor(30, 10); };
        EXPECT_EQ(border(), QColor(Qt::white));
        editor.Action("HotspotShowAll")->trigger();
        EXPECT_TRUE(editor.ShowAllHotspots());
        EXPECT_TRUE(editor.Action("HotspotShowAll")->isChecked());
        EXPECT_EQ(border(), QColor(Qt::black)); // Lake's top edge, inverted
        editor.HotspotShowAllClick();
        EXPECT_FALSE(editor.Action("HotspotShowAll")->isChecked());
        EXPECT_EQ(border(), QColor(Qt::white));
        // Only the selected one without Show All.
        editor.SetSelectedNode(Node(editor, "Lake"));
        EXPECT_EQ(border(), QColor(Qt::black));
    });
}

} // namespace

namespace {

// Each window, menu, action and panel carries its help number in a HelpContext property; several
// actions carry 0.
TEST_F(EditorOnMap, HelpContextsOfTheControls)
{
    THSEditForm editor(nullptr, zones);
    const auto context = [](const QObject* object) { return object->property("HelpContext").toInt(); };
    EXPECT_EQ(context(&editor), 50);
    EXPECT_EQ(context(editor.findChild<QMenu*>("FileMenu")), 60);
    EXPECT_EQ(context(editor.findChild<QMenu*>("ViewMenu")), 70);
    EXPECT_EQ(context(editor.findChild<QMenu*>("HotspotMenu")), 80);
    const std::pair<const char*, int> actions[] = {
        {"FileLoadPicture", 60}, {"FileClearPicture", 60}, {"LoadFromFile", 0},   {"SaveToFile", 0},
        {"FileSave", 60},        {"FileCancel", 60},       {"ViewShowToolbar", 70}, {"ViewZoom100", 70},
        {"HotspotNew", 80},      {"HotspotShowAll", 80},   {"TreePopupLoad", 0},  {"HotspotRemoveImage", 80},
        {"RemoveAllImages", 0},
    };
    for (const auto& [name, number] : actions)
        EXPECT_EQ(context(editor.Action(name)), number) << name;
    EXPECT_EQ(context(editor.TreeGroupBox()), 90);
    EXPECT_EQ(context(editor.CoordinatesGroupBox()), 100);
    EXPECT_EQ(context(editor.statusBar()), 110);
    EXPECT_EQ(context(editor.ToolBar()), 120);
    EXPECT_EQ(context(editor.ScrollBox()), 130);
}

// Cursor numbers from crHandGrab to crDrawRoundRect load as bitmap cursors, and 0 and 10 fall back
// to the arrow. After two SetApplicationCursor calls, one Restore is expected to leave no override
// cursor at all.
TEST(EditorCursors, TheSixCursorsComeFromTheProgramsResources)
{
    TEditorCursors cursors;
    cursors.Load();
    for (int n = crHandGrab; n <= crDrawRoundRect; ++n) {
        EXPECT_TRUE(cursors.Loaded(n)) << n;
        EXPECT_EQ(cursors.Cursor(n).shape(), Qt::BitmapCursor) << n;
    }
    EXPECT_EQ(cursors.Cursor(0).shape(), Qt::ArrowCursor);
    EXPECT_EQ(cursors.Cursor(10).shape(), Qt::ArrowCursor);
    // The whole application shows one until it is restored.
    cursors.SetApplicationCursor(crDrawPoly);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    cursors.SetApplicationCursor(crSizeAll);
    cursors.Restore();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
