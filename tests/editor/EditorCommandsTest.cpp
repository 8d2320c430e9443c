// The editor's commands on hotspots, pictures and hotspots files, the
// report to a file and to the printer, and its help.

#include "EditorFixture.h"
#include "RecordingShell.h"
#include "core/Exceptions.h"
#include "core/ProgramFolder.h"
#include "gui/PaintBox.h"
#include "gui/Shell.h"

#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace {

THSTreeNode* Node(THSEditForm& e, const QString& text)
{
    // Linear search by text; the first matching item wins, and nullptr comes back when none
    // matches.
    for (int n = 0; n < e.Tree().Count(); ++n)
        if (e.Tree().Item(n)->Text() == text)
            return e.Tree().Item(n);
    return nullptr;
}

QStringList Texts(const FakeDialogs& dialogs)
{
    // The texts of the recorded questions, in the order they were asked.
    QStringList texts;
    for (const RecordedMessage& m : dialogs.Messages)
        texts << m.Text;
    return texts;
}

// Draws a triangle at 100 % with the polygon tool.
void DrawTriangle(THSEditForm& e)
{
    // The fourth click lands next to the first corner and ends the shape; the expected lines keep
    // only the first three corners.
    e.HotspotNewClick();
    for (const QPoint p : {QPoint(60, 60), QPoint(90, 60), QPoint(90, 90), QPoint(61, 61)}) {
        // Each corner is a press and a release at the same point.
        e.PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, p.x(), p.y());
        e.PaintBox1MouseUp(TMouseButton::mbLeft, 0, p.x(), p.y());
    }
}

using EditorOnMapCommands = EditorOnMap;

TEST_F(EditorOnMapCommands, TheNamePromptUntilANameIsTakenOrTheShapeDropped)
{
    // A polygon line gives its vertex count, 3, before the coordinates, as Hill's line of 4 points
    // does.
    const QString triangle = "map.bmp/Pond=3;60,60;90,60;90,90;";
    struct Case {
        const char* Name;
        // Answers to successive name prompts; nullopt stands for a cancelled prompt.
        std::vector<std::optional<QString>> Inputs;
        std::vector<int> Answers;
        QStringList Messages;
        // The whole line expected in the list afterwards.
        QString Added; // empty: nothing
    };
    const std::vector<Case> cases = {
        {"taken at once", {QString("Pond")}, {}, {}, triangle},
        {"blanks kept", {QString(" Pond ")}, {}, {}, "map.bmp/ Pond =3;60,60;90,60;90,90;"},
        {"refused, then taken",
         {QString("Po-nd"), QString(""), QString("Pond")},
         {},
         {"A target name can only contain letters, numbers or spaces."},
         triangle},
        {"cancelled, No, then taken",
         {std::nullopt, QString("Pond")},
         {mrNo},
         {"Cancel edition of this hotspot?"},
         triangle},
        {"cancelled, Yes", {std::nullopt}, {mrYes}, {"Cancel edition of this hotspot?"}, ""},
        {"a duplicate refused, then cancelled",
         {QString("lake"), std::nullopt},
         {mrNo, mrYes},
         {"There is a hotspot named Lake for picture map.bmp.\rThis may cause the explorer tree not to be sorted "
          "correctly.\rDo you want add lake anyway?",
          "Cancel edition of this hotspot?"},
         ""},
    };
    for (const Case& c : cases) {
        dialogs.Messages.clear();
        // Inputs and Answers are queues the fake dialogs consume in order.
        dialogs.Inputs.assign(c.Inputs.begin(), c.Inputs.end());
        dialogs.Answers.assign(c.Answers.begin(), c.Answers.end());
        RunEditor(zones, [&](THSEditForm& e) {
            DrawTriangle(e);
            // Drawing mode is off once the prompt ends, whatever the outcome.
            EXPECT_FALSE(e.State().DrawingMode);
            const QStringList lines = e.WorkCopy()->HotspotsDef().Lines();
            // The fixture holds four lines, so a taken name makes five.
            EXPECT_EQ(lines.size(), c.Added.isEmpty() ? 4 : 5) << c.Name;
            if (!c.Added.isEmpty()) {
                EXPECT_TRUE(lines.contains(c.Added)) << c.Name;
                EXPECT_EQ(e.TreeGroupBox()->title(), "5 Hotspots");
                EXPECT_TRUE(e.Modified());
            } else {
                EXPECT_FALSE(e.Modified()) << c.Name;
                // Only the three regions of the loaded picture's hotspots remain; the dropped
                // shape's region is gone.
                EXPECT_EQ(e.Regions().Owned(), 3) << c.Name << ": the shape's region is not kept";
            }
        });
        EXPECT_EQ(Texts(dialogs), c.Messages) << c.Name;
        // Every queued name was asked for, so no prompt was skipped.
        EXPECT_TRUE(dialogs.Inputs.empty()) << c.Name;
        EXPECT_TRUE(dialogs.Errors.isEmpty()) << c.Name;
    }
}

TEST_F(EditorOnMapCommands, ALineTheListHoldsIsRefusedAndNothingIsAdded)
{
    RunEditor(zones, [&](THSEditForm& e) {
        // Same kind and corners as Lake, differing only in the case of the name; AddHotspotLine
        // refuses it as a line already in the list.
        THotspotRecord rec;
        rec.TargetName = "lake";
        rec.Kind = THotspotKind::hkRectangle;
        rec.Count = 4;
        rec.P(1) = {10, 10};
        rec.P(3) = {50, 40};
        // The region count before the attempt, to show that the region made for the record is
        // deleted again.
        const int regions = e.Regions().Owned();
        TRegionHandle region = e.Regions().CreateChecked(rec);
        EXPECT_THROW(e.AddHotspotLine(rec, region), Exception);
        EXPECT_EQ(e.Regions().Owned(), regions) << "the region it got is deleted";
        EXPECT_EQ(e.WorkCopy()->HotspotsDef().Count(), 4);
        EXPECT_FALSE(e.Modified());
    });
    EXPECT_EQ(Texts(dialogs), QStringList{"Not Hotspot was added"});
}

TEST_F(EditorOnMapCommands, ALineGoesOnlyForAReplacementTheListTakes)
{
    // Two hotspots one pixel apart, and a copy of Lake under another name.
    zones.HotspotsDef().Add("map.bmp/Lake=-1;11,10;51,40;");
    // Together with the fixture's Lake at 10,10, this adds a second Lake one pixel to the right
    // and a Pond with the fixture Lake's exact corners.
    zones.HotspotsDef().Add("map.bmp/Pond=-1;10,10;50,40;");
    // Regions are rebuilt so the two added lines have regions on the loaded picture.
    zones.BuildRegions(zones.HotspotsDef(), zones.Regions(), "map.bmp");
    RunEditor(zones, [&](THSEditForm& e) {
        const QStringList before = e.WorkCopy()->HotspotsDef().Lines();
        // Lake dragged one pixel onto its twin: refused, the old line stays.
        e.PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, 20, 20);
        // One pixel to the right, which would make the dragged Lake's line equal to its twin's.
        e.PaintBox1MouseMove(ssLeft, 21, 20);
        // The release throws because the list refuses the duplicate line.
        EXPECT_THROW(e.PaintBox1MouseUp(TMouseButton::mbLeft, 0, 21, 20), Exception);
        // The drag is over despite the exception, so the editor accepts other commands.
        EXPECT_FALSE(e.Busy());
        EXPECT_EQ(e.WorkCopy()->HotspotsDef().Lines(), before);
        // Still one region for each of the loaded picture's five hotspots.
        EXPECT_EQ(e.Regions().Count(), 5);
        EXPECT_EQ(e.Regions().Owned(), 5);
        // Lake renamed Pond (asked, Yes): the line would equal Pond's.
        e.SetSelectedNode(Node(e, "Lake"));
        ASSERT_EQ(NodeToLineIndex(e.Tree(), e.SelectedNode()), 1);
        dialogs.Answers = {mrYes};
        // Renaming through the model's setData, as the tree's label edit does.
        e.Tree().setData(e.Tree().IndexOf(e.SelectedNode()), QString("Pond"), Qt::EditRole);
        // Yes to the name question leads the list to refuse the now identical line, reported as an
        // error.
        EXPECT_EQ(dialogs.Errors, QStringList{"String list does not allow duplicates"});
        EXPECT_EQ(e.SelectedNode()->Text(), "Lake");
        EXPECT_EQ(e.WorkCopy()->HotspotsDef().Lines(), before);
        EXPECT_EQ(e.Regions().Count(), 5);
    });
    EXPECT_EQ(Texts(dialogs), (QStringList{"Not Hotspot was added",
                                           "There is already a hotspot named Pond for picture map.bmp.\rDo you want to add one?"}));
}

TEST_F(EditorOnMapCommands, DeletingAHotspotAndThenItsPicture)
{
    RunEditor(zones, [&](THSEditForm& e) {
        // Hill belongs to other.bmp, which is not the loaded picture.
        e.SetSelectedNode(Node(e, "Hill")); // of the picture not loaded
        // No to the first delete, then Yes to the second.
        dialogs.Answers = {mrNo, mrYes};
        e.HotspotDeleteClick();
        EXPECT_EQ(e.WorkCopy()->HotspotsDef().Count(), 4) << "No keeps it";
        e.HotspotDeleteClick();
        EXPECT_EQ(e.WorkCopy()->HotspotsDef().Count(), 3);
        EXPECT_EQ(Node(e, "Hill"), nullptr);
        // The picture node stays although it now has no children.
        ASSERT_NE(Node(e, "other.bmp"), nullptr) << "the picture node stays without children";
        EXPECT_EQ(e.TreeGroupBox()->title(), "3 Hotspots");
        EXPECT_EQ(e.SelectedNode(), nullptr);

        e.SetSelectedNode(Node(e, "Lake"));
        dialogs.Answers = {mrYes};
        e.HotspotDeleteClick();
        EXPECT_EQ(e.SelectedIndex(), -1);
        // The deleted hotspot was the current one, so its region handle is cleared.
        EXPECT_EQ(e.State().CurrentRegionHandle, 0u);
        EXPECT_EQ(e.Regions().Owned(), 2);
        // Only the regions of Cape and Reef remain.
        EXPECT_EQ(e.Regions().Count(), 2);

        e.SetSelectedNode(Node(e, "map.bmp"));
        dialogs.Answers = {mrYes};
        e.HotspotRemoveImageClick();
        EXPECT_EQ(e.WorkCopy()->HotspotsDef().Count(), 0);
        EXPECT_EQ(Node(e, "map.bmp"), nullptr);
        // The loaded picture is dropped together with its node.
        EXPECT_EQ(e.EditorPicture(), nullptr) << "the loaded picture goes with its node";
        EXPECT_EQ(e.PictureFile(), "map.bmp") << "its name stays";
        // Without a picture there is nothing to draw a new hotspot on.
        EXPECT_FALSE(e.Action("HotspotNew")->isEnabled());
        EXPECT_EQ(e.Regions().Owned(), 0);
    });
    EXPECT_EQ(Texts(dialogs), (QStringList{"Delete the hotspot: Hill?", "Delete the hotspot: Hill?",
                                           "Delete the hotspot: Lake?", "Delete all Hotspots of Picture: map.bmp?"}));
    // A single hotspot delete asks as a warning; removing a picture asks as a confirmation.
    EXPECT_EQ(dialogs.Messages[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(dialogs.Messages[3].Type, TMsgDlgType::mtConfirmation);
}

TEST_F(EditorOnMapCommands, RemovingAPictureOfThousandsOfHotspotsTakesItsNodesAtOnce)
{
    QStringList many;
    // Zero-padded names P0000 to P2999, each a 5-pixel square kept inside the picture. For i =
    // 1500: 1500 % 190 = 170 and 1500 % 90 = 60, giving P1500 at 170,60;175,65.
    for (int i = 0; i < 3000; ++i)
        many << QStringLiteral("map.bmp/P%1=-1;%2,%3;%4,%5;")
                    .arg(i, 4, 10, QChar(u'0'))
                    .arg(i % 190)
                    .arg(i % 90)
                    .arg(i % 190 + 5)
                    .arg(i % 90 + 5);
    zones.HotspotsDef().AddStrings(many);
    RunEditor(zones, [&](THSEditForm& e) {
        // 3000 new regions plus the three of the fixture's own map.bmp hotspots.
        ASSERT_EQ(e.Regions().Owned(), 3003);
        e.SetSelectedNode(Node(e, "P1500"));
        // A selected rectangle shows four grab squares, which the removal must clear.
        ASSERT_EQ(e.GrabSquares().size(), 4u);
        e.SetSelectedNode(Node(e, "map.bmp"));
        int removals = 0;
        // Counts every row removal the tree model announces.
        QObject::connect(&e.Tree(), &QAbstractItemModel::rowsAboutToBeRemoved, &e, [&] { ++removals; });
        dialogs.Answers = {mrYes};
        e.HotspotRemoveImageClick();
        // One removal of the picture's node with its sub-tree, not one per hotspot.
        EXPECT_EQ(removals, 1);
        // Only Hill's line of other.bmp is left.
        EXPECT_EQ(e.WorkCopy()->HotspotsDef().Lines(), QStringList{"other.bmp/Hill=4;0,0;30,0;30,30;0,30;"});
        // Each entry reads as a depth and the node's text; the root is the empty node at depth 0.
        EXPECT_EQ(TreeTexts(e), (QStringList{"0 ", "1 other.bmp", "2 Hill"}));
        EXPECT_EQ(e.TreeGroupBox()->title(), "1 Hotspot");
        EXPECT_EQ(e.Regions().Owned(), 0);
        EXPECT_EQ(e.Regions().Count(), 0);
        EXPECT_EQ(e.EditorPicture(), nullptr);
        EXPECT_EQ(e.SelectedNode(), nullptr);
        EXPECT_EQ(e.SelectedIndex(), -1);
        EXPECT_TRUE(e.GrabSquares().empty());
        EXPECT_EQ(e.State().CurrentRegionHandle, 0u);
        EXPECT_EQ(e.State().CurrentRegion.TargetName, "");
        EXPECT_TRUE(e.Modified());
    });
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("; ").toStdString();
}

TEST_F(EditorOnMapCommands, RemovingAnotherPictureKeepsTheLoadedOnesHotspotsOnTheirLines)
{
    RunEditor(zones, [&](THSEditForm& e) {
        e.SetSelectedNode(Node(e, "other.bmp"));
        dialogs.Answers = {mrYes};
        e.HotspotRemoveImageClick();
        // map.bmp and its three hotspots stay; the count in front is each node's depth.
        EXPECT_EQ(TreeTexts(e), (QStringList{"0 ", "3 map.bmp", "2 Cape", "2 Lake", "2 Reef"}));
        ASSERT_NE(e.EditorPicture(), nullptr);
        EXPECT_EQ(e.Regions().Count(), 3);
        // A press still finds each hotspot's own line.
        for (const auto& [at, name] : {std::pair{QPoint(20, 20), QString("Lake")}, {QPoint(120, 40), QString("Reef")}}) {
            e.PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, at.x(), at.y());
            e.PaintBox1MouseUp(TMouseButton::mbLeft, 0, at.x(), at.y());
            ASSERT_NE(e.SelectedNode(), nullptr);
            EXPECT_EQ(e.SelectedNode()->Text(), name);
            EXPECT_EQ(e.State().CurrentRegion.TargetName, name);
        }
        EXPECT_TRUE(e.Modified());

        // A picture node without hotspots goes without a change to the lines.
        e.SetSelectedNode(Node(e, "Cape"));
        // Three answers for the three deletes and one for the removal's confirmation.
        dialogs.Answers = {mrYes, mrYes, mrYes, mrYes};
        for (const char* name : {"Cape", "Lake", "Reef"}) {
            e.SetSelectedNode(Node(e, name));
            e.HotspotDeleteClick();
        }
        // Cleared so the check below shows that removing an empty picture node sets nothing.
        e.SetModified(false);
        e.SetSelectedNode(Node(e, "map.bmp"));
        e.HotspotRemoveImageClick();
        EXPECT_EQ(TreeTexts(e), QStringList{"0 "});
        EXPECT_EQ(e.EditorPicture(), nullptr);
        EXPECT_FALSE(e.Modified());
    });
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("; ").toStdString();
}

TEST_F(EditorOnMapCommands, RenamingInTheTree)
{
    const bool accepted = RunEditor(zones, [&](THSEditForm& e) {
        e.SetSelectedNode(Node(e, "Lake"));
        // The label edit ends with its text: through the model, as the tree does.
        const auto rename = [&](const QString& text) {
            // The label edit ends through the model's setData with EditRole, as the tree view
            // does.
            e.Tree().setData(e.Tree().IndexOf(e.SelectedNode()), text, Qt::EditRole);
        };
        // No to the duplicate question, so the name stays Lake.
        dialogs.Answers = {mrNo};
        rename("Reef"); // a duplicate, declined
        EXPECT_EQ(e.SelectedNode()->Text(), "Lake");
        // A hyphen is refused with a message only, without a question.
        rename("Bad-name");
        EXPECT_EQ(e.SelectedNode()->Text(), "Lake");
        rename("Bay");
        EXPECT_EQ(e.SelectedNode()->Text(), "Bay");
        EXPECT_EQ(e.State().CurrentRegion.TargetName, "Bay");
        EXPECT_EQ(e.StatusText(3), "Bay");
        // The renamed hotspot is found again at its new line and selected.
        EXPECT_EQ(e.GrabSquares().size(), 4u) << "selected again at its new line";
        EXPECT_EQ(e.WorkCopy()->HotspotsDef().Lines(),
                  (QStringList{"map.bmp/Bay=-1;10,10;50,40;", "map.bmp/Cape=-2;150,50;190,90;10,10;",
                               "map.bmp/Reef=-3;100,20;140,60;", "other.bmp/Hill=4;0,0;30,0;30,30;0,30;"}));
        // Bay sorts first under map.bmp, ahead of Cape and Reef.
        EXPECT_EQ(Node(e, "map.bmp")->Child(0)->Text(), "Bay") << "sorted among its siblings";
        // The command opens the label editor.
        e.HotspotRenameClick();
        // The label editor shows up as a QLineEdit inside the display tree.
        EXPECT_NE(e.DisplayTree()->findChild<QLineEdit*>(), nullptr);
        // Save And Exit, so RunEditor reports the edits as accepted.
        e.FileSaveClick();
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(Texts(dialogs), (QStringList{"There is already a hotspot named Reef for picture map.bmp.\rDo you want to add one?",
                                           "A target name can only contain letters, numbers or spaces."}));
    // The rename reached the caller's component.
    EXPECT_TRUE(zones.HotspotsDef().Lines().contains("map.bmp/Bay=-1;10,10;50,40;"));
}

TEST_F(EditorOnMapCommands, RemoveAllAndClearPicture)
{
    RunEditor(zones, [&](THSEditForm& e) {
        e.FileClearPictureClick();
        EXPECT_EQ(e.EditorPicture(), nullptr);
        EXPECT_EQ(e.PictureFile(), "");
        EXPECT_EQ(e.windowTitle(), "Hotspot Editor");
        // The regions of the cleared picture are gone, but its lines stay.
        EXPECT_EQ(e.Regions().Owned(), 0) << "the picture's regions go with it";
        EXPECT_EQ(e.WorkCopy()->HotspotsDef().Count(), 4);
        EXPECT_TRUE(e.Modified());
        // No to the first Remove All, Yes to the second.
        dialogs.Answers = {mrNo, mrYes};
        e.RemoveAllImagesClick();
        EXPECT_EQ(e.WorkCopy()->HotspotsDef().Count(), 4);
        e.RemoveAllImagesClick();
        EXPECT_EQ(e.WorkCopy()->HotspotsDef().Count(), 0);
        // Only the root node is left.
        EXPECT_EQ(e.Tree().Count(), 1);
        EXPECT_EQ(e.TreeGroupBox()->title(), "No Hotspot");
    });
    EXPECT_EQ(Texts(dialogs), (QStringList{"Delete all Hotspots and all Pictures?", "Delete all Hotspots and all Pictures?"}));
}

TEST_F(EditorOnMapCommands, CommandsThatChangeLinesWaitForADrag)
{
    RunEditor(zones, [&](THSEditForm& e) {
        // A press inside Lake starts moving it.
        e.PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, 20, 20);
        ASSERT_TRUE(e.State().Moving);
        e.HotspotDeleteClick();
        e.RemoveAllImagesClick();
        e.FileClearPictureClick();
        e.HotspotNewClick();
        e.SetZoom(200);
        // Every command above is ignored while the drag goes on; the zoom stays at 100 and no
        // question is asked.
        EXPECT_EQ(e.Zoom(), 100);
        EXPECT_TRUE(dialogs.Messages.empty());
        e.PaintBox1MouseMove(ssLeft, 25, 20);
        e.PaintBox1MouseUp(TMouseButton::mbLeft, 0, 25, 20);
        // The drag still finishes: 5 pixels to the right, so 10 becomes 15 and 50 becomes 55.
        EXPECT_TRUE(e.WorkCopy()->HotspotsDef().Lines().contains("map.bmp/Lake=-1;15,10;55,40;"));
    });
}

TEST_F(EditorOnMapCommands, ClosingInTheMiddleOfARedefinitionKeepsTheHotspot)
{
    const bool accepted = RunEditor(zones, [&](THSEditForm& e) {
        e.SetSelectedNode(Node(e, "Reef"));
        e.HotspotDefineClick();
        // The press begins a new shape for Reef, and saving interrupts it.
        e.PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, 10, 80);
        e.FileSaveClick();
    });
    EXPECT_TRUE(accepted);
    // Reef keeps its old line, and the count shows nothing was added.
    EXPECT_TRUE(zones.HotspotsDef().Lines().contains("map.bmp/Reef=-3;100,20;140,60;"));
    EXPECT_EQ(zones.HotspotsDef().Count(), 4);
}

TEST_F(EditorOnMapCommands, SavingWhileAHotspotIsDraggedSavesEveryOtherChange)
{
    // The hotspot in hand goes back to its shape of before the press.
    struct Case {
        const char* Name;
        bool CloseBox; // else Save And Exit
        // 20,20 lies inside Lake; 10,10 is its first corner, where a grab square sits.
        QPoint Press;  // inside Lake, or on its first grab square
    };
    const Case cases[] = {
        {"close box, Yes, during a move", true, {20, 20}},
        {"close box, Yes, during a resize", true, {10, 10}},
        {"Save And Exit during a move", false, {20, 20}},
        {"Save And Exit during a resize", false, {10, 10}},
    };
    // The fixture's lines are restored after each case, since accepting the edits changes zones.
    const QStringList before = zones.HotspotsDef().Lines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dialogs.Messages.clear();
        // The name given to the drawn triangle.
        dialogs.Inputs = {QString("Keep")};
        bool dragging = false;
        const bool accepted = RunEditor(zones, [&](THSEditForm& e) {
            DrawTriangle(e);
            e.SetSelectedNode(Node(e, "Lake"));
            e.PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, c.Press.x(), c.Press.y());
            e.PaintBox1MouseMove(ssLeft, c.Press.x() + 15, c.Press.y() + 5);
            // Recorded so the test proves a move or resize was under way when the window closed.
            dragging = e.State().Moving || e.State().Resizing;
            // Yes to the save question that only the close box asks.
            dialogs.Answers = {mrYes};
            if (c.CloseBox)
                e.close();
            else
                e.FileSaveClick();
        });
        EXPECT_TRUE(dragging);
        EXPECT_TRUE(accepted);
        // Keep is saved, and Lake is back at 10,10;50,40, its shape from before the press.
        EXPECT_EQ(zones.HotspotsDef().Lines(),
                  (QStringList{"map.bmp/Cape=-2;150,50;190,90;10,10;", "map.bmp/Keep=3;60,60;90,60;90,90;",
                               "map.bmp/Lake=-1;10,10;50,40;", "map.bmp/Reef=-3;100,20;140,60;",
                               "other.bmp/Hill=4;0,0;30,0;30,30;0,30;"}));
        // The question names no file, because no hotspots file was set.
        EXPECT_EQ(Texts(dialogs), c.CloseBox ? QStringList{"Do you want to save changes to ?"} : QStringList());
        zones.HotspotsDef().Clear();
        zones.HotspotsDef().AddStrings(before);
    }
}

TEST_F(EditorOnMapCommands, ADragEndsWhenAQuestionOrWindowTakesTheMouseFromIt)
{
    // The button comes up while the question is open, so the picture never
    // hears of it: the hotspot in hand goes back where the press found it,
    // and nothing the pointer does afterwards moves it or another one.
    const QString file = dir.filePath("watched.hsf");
    struct Case {
        const char* Name;
        std::function<void(THSEditForm&)> Interrupt; // while the button is held
    };
    const std::vector<Case> interrupts = {
        {"close box, Cancel",
         [&](THSEditForm& e) {
             dialogs.Answers = {mrCancel};
             e.close();
             EXPECT_TRUE(e.isVisible());
         }},
        {"Save And Exit over another program's change, No",
         [&](THSEditForm& e) {
             // The watched file changed since it was opened, so saving asks; No keeps the editor
             // open.
             WriteBytes(file, "changed meanwhile\r\n");
             dialogs.Answers = {mrNo};
             e.FileSaveClick();
             EXPECT_EQ(e.ModalResult(), mrNone);
         }},
        {"a window modal over the editor",
         [&](THSEditForm&) {
             // Showing and hiding an application-modal dialog takes the mouse from the picture
             // while the button is held.
             QDialog question;
             question.setWindowModality(Qt::ApplicationModal);
             question.show();
             question.hide();
         }},
        {"the release went elsewhere", [&](THSEditForm& e) { e.PaintBox1MouseMove(0, 80, 70); }},
        {"another hotspot chosen in the tree", [&](THSEditForm& e) { e.SetSelectedNode(Node(e, "Reef")); }},
    };
    // A move from inside Lake and a resize from its first grab square.
    const QPoint presses[] = {{20, 20}, {10, 10}}; // inside Lake, on its first grab square
    const QStringList before = zones.HotspotsDef().Lines();
    const QStringList withKeep{"map.bmp/Cape=-2;150,50;190,90;10,10;", "map.bmp/Keep=3;60,60;90,60;90,90;",
                               "map.bmp/Lake=-1;10,10;50,40;", "map.bmp/Reef=-3;100,20;140,60;",
                               "other.bmp/Hill=4;0,0;30,0;30,30;0,30;"};
    for (const Case& c : interrupts) {
        for (const QPoint press : presses) {
            SCOPED_TRACE(std::string(c.Name) + (press == presses[0] ? ", moving" : ", resizing"));
            // Rewritten each round, so the file counts as unchanged when the editor opens it.
            WriteBytes(file, "as opened\r\n");
            dialogs.Messages.clear();
            dialogs.Answers.clear();
            dialogs.Inputs = {QString("Keep")};
            const bool accepted = RunEditor(zones, [&](THSEditForm& e) {
                e.SetHotspotFile(file);
                DrawTriangle(e);
                e.SetSelectedNode(Node(e, "Lake"));
                e.PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, press.x(), press.y());
                e.PaintBox1MouseMove(ssLeft, press.x() + 15, press.y() + 5);
                // The drag must be under way before the interruption.
                ASSERT_TRUE(e.Busy());
                c.Interrupt(e);
                EXPECT_FALSE(e.Busy());
                // Lake is back at its old corners and only Keep was added.
                EXPECT_EQ(e.WorkCopy()->HotspotsDef().Lines(), withKeep);
                // The pointer wanders without a button; another hotspot is
                // chosen, the pointer wanders on and the picture is clicked.
                e.PaintBox1MouseMove(0, 150, 95);
                e.SetSelectedNode(Node(e, "Reef"));
                e.PaintBox1MouseMove(0, 180, 95);
                // A click on Reef only selects it.
                e.PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, 120, 40);
                e.PaintBox1MouseUp(TMouseButton::mbLeft, 0, 120, 40);
                EXPECT_EQ(e.WorkCopy()->HotspotsDef().Lines(), withKeep);
                EXPECT_EQ(e.SelectedNode()->Text(), "Reef");
                // Yes is queued in case saving asks about the changed file.
                dialogs.Answers = {mrYes}; // over the changed file, when asked
                e.FileSaveClick();
            });
            EXPECT_TRUE(accepted);
            EXPECT_EQ(zones.HotspotsDef().Lines(), withKeep);
            EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("; ").toStdString();
            zones.HotspotsDef().Clear();
            zones.HotspotsDef().AddStrings(before);
        }
    }
}

TEST_F(EditorOnMapCommands, SavingToAFileKeepsTheEncodingItsLinesWereReadIn)
{
    const QString file = dir.filePath("map.hsf");
    // The folder line is written as UTF-8 and ends in CR LF.
    const QByteArray folder = (dir.path() + "/\r\n").toUtf8();
    struct Case {
        const char* Name;
        QByteArray Prefix; // before the lines, read and written
        QByteArray Line;
    };
    // Each case names the encoding its line is written in; the saved file must keep that encoding
    // and its prefix.
    const Case cases[] = {
        {"Windows-1252", "", "map.bmp/K\xf6ln=-1;10,10;50,40;\r\n"},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbf", "map.bmp/K\xc3\xb6ln=-1;10,10;50,40;\r\n"},
        {"UTF-8", "", "map.bmp/K\xc3\xb6ln=-1;10,10;50,40;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(file, c.Prefix + c.Line);
        TPictozones read;
        // The component reads the lines in whatever encoding the file has, as the editor then sees
        // them.
        read.LoadHotspots(file);
        read.SetPicturesDir(dir.path());
        read.LoadPicture("map.bmp");
        dialogs.Messages.clear();
        RunEditor(read, [&](THSEditForm& e) {
            dialogs.FileNames = {file};
            // Yes to replacing the existing file.
            dialogs.Answers = {mrYes}; // replace it
            e.SaveToFileClick();
        });
        EXPECT_EQ(Texts(dialogs), QStringList{file + " already exists.\rDo you want to replace it?"});
        // The prefix, then the folder line, then the line written back with the bytes it was read
        // in.
        EXPECT_EQ(ReadBytes(file), c.Prefix + folder + c.Line);
    }
}

TEST_F(EditorOnMapCommands, SavingToAFileAndLoadingItBack)
{
    const QString file = dir.filePath("copy.hsf");
    const bool accepted = RunEditor(zones, [&](THSEditForm& e) {
        e.SetSelectedNode(Node(e, "Hill"));
        dialogs.Answers = {mrYes};
        // Hill is deleted, so three hotspot lines are saved together with the folder line.
        e.HotspotDeleteClick();
        dialogs.FileNames = {file};
        e.SaveToFileClick();
        EXPECT_FALSE(e.Modified());
        // Saving to a file clears the modified mark and its status text.
        EXPECT_EQ(e.StatusText(1), "");
        // Save And Exit stays enabled because the changes have not been handed back to the caller
        // yet.
        EXPECT_TRUE(e.Action("FileSave")->isEnabled()) << "the change is still to be handed back";
        // Loading it back: the pictures folder line comes along.
        dialogs.FileNames = {file};
        e.LoadFromFileClick();
        // Three hotspots plus the folder line that was saved with them.
        EXPECT_EQ(e.WorkCopy()->HotspotsDef().Count(), 4);
        EXPECT_TRUE(e.WorkCopy()->HotspotsDef().Lines().contains(dir.path() + "/"));
        EXPECT_EQ(e.EditorPicture(), nullptr);
        EXPECT_EQ(e.PictureFile(), "");
        // The title counts all four lines, the folder line included.
        EXPECT_EQ(e.TreeGroupBox()->title(), "4 Hotspots");
        EXPECT_TRUE(e.Modified());
        // Loading drops the picture, and its regions with it.
        EXPECT_EQ(e.Regions().Owned(), 0);
        e.FileSaveClick();
    });
    EXPECT_TRUE(accepted);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The folder line first, then the three lines in sorted order, each ending in CR LF.
    EXPECT_EQ(saved.readAll(), (dir.path() + "/\r\nmap.bmp/Cape=-2;150,50;190,90;10,10;\r\nmap.bmp/Lake=-1;10,10;50,40;\r\n"
                                             "map.bmp/Reef=-3;100,20;140,60;\r\n")
                                   .toUtf8());
    EXPECT_EQ(zones.HotspotsDef().Count(), 4);
    EXPECT_TRUE(dialogs.Errors.isEmpty());
}

TEST_F(EditorOnMapCommands, TheFolderLineOfALoadedFileIsAPictureNodeOfItsOwn)
{
    // As this system writes the folder, and as the old program did.
    for (const QString& folder : {dir.path() + "/", QString("C:\\maps\\World\\")}) {
        SCOPED_TRACE(folder.toStdString());
        const QString file = dir.filePath("loaded.hsf");
        WriteBytes(file, (folder + "\r\nmap.bmp/Lake=-1;10,10;50,40;\r\n").toUtf8());
        RunEditor(zones, [&](THSEditForm& e) {
            dialogs.FileNames = {file};
            e.LoadFromFileClick();
            // The folder line becomes a picture node of its own with one child whose text is
            // empty.
            EXPECT_EQ(TreeTexts(e), (QStringList{"0 ", "1 " + folder, "2 ", "1 map.bmp", "2 Lake"}));
            // Both lines are counted, the folder line included.
            EXPECT_EQ(e.TreeGroupBox()->title(), "2 Hotspots");
            // Every hotspot node still reaches its own line.
            EXPECT_EQ(NodeToLineIndex(e.Tree(), e.Tree().Item(2)), e.WorkCopy()->HotspotsDef().IndexOf(folder));
            e.SetSelectedNode(Node(e, "Lake"));
            // Lake's kind, -1, is shown as Rectangle.
            EXPECT_EQ(e.CoordinatesGroupBox()->title(), "Rectangle");
        });
    }
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("; ").toStdString();
}

TEST_F(EditorOnMapCommands, SavingSettlesTheNameBeforeAskingToReplaceIt)
{
    const QString existing = dir.filePath("kept.hsf");
    WriteBytes(existing, "old\r\n");
    RunEditor(zones, [&](THSEditForm& e) {
        // A name ending in .txt; the extension is replaced before the file is checked for
        // existence.
        dialogs.FileNames = {dir.filePath("kept.txt")};
        dialogs.Answers = {mrNo};
        e.SaveToFileClick();
    });
    EXPECT_EQ(Texts(dialogs), QStringList{existing + " already exists.\rDo you want to replace it?"});
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // No leaves the old file untouched.
    EXPECT_EQ(kept.readAll(), "old\r\n");
}

TEST_F(EditorOnMapCommands, AFailedLoadChangesNothing)
{
    // Hotspot content under a .txt name, and a file that does not exist: both loads must fail.
    WriteBytes(dir.filePath("wrong.txt"), "a.bmp/A=-1;0,0;5,5;\r\n");
    RunEditor(zones, [&](THSEditForm& e) {
        e.SetSelectedNode(Node(e, "Lake"));
        const QStringList before = e.WorkCopy()->HotspotsDef().Lines();
        for (const QString& name : {dir.filePath("wrong.txt"), dir.filePath("missing.hsf")}) {
            dialogs.FileNames = {name};
            // Each failed load throws and leaves the lines, picture, regions, selection and
            // modified mark as they were.
            EXPECT_THROW(e.LoadFromFileClick(), Exception) << name.toStdString();
            EXPECT_EQ(e.WorkCopy()->HotspotsDef().Lines(), before);
            EXPECT_NE(e.EditorPicture(), nullptr);
            EXPECT_EQ(e.Regions().Owned(), 3);
            EXPECT_EQ(e.SelectedNode()->Text(), "Lake");
            // No progress window is left behind by the failure.
            EXPECT_EQ(e.ProgressForm(), nullptr);
            EXPECT_FALSE(e.Modified());
        }
        // A change made: the question first; No ends it.
        e.SetModified(true);
        dialogs.Answers = {mrNo};
        // With a change pending, the overwrite question comes first; No ends the command before
        // any file is asked for.
        e.LoadFromFileClick();
    });
    EXPECT_EQ(Texts(dialogs), QStringList{"Loading a hotspots file will overwrite current hotspots definition.\rDo you "
                                          "want to proceed?"});
}

TEST_F(EditorOnMapCommands, TheMenusSetTheirItemsWhenTheyOpen)
{
    RunEditor(zones, [&](THSEditForm& e) {
        // Menus update their items when they open, so each check opens the menu again.
        e.HotspotMenuClick();
        EXPECT_FALSE(e.Action("HotspotDelete")->isEnabled());
        EXPECT_FALSE(e.Action("TreePopupLoad")->isEnabled());
        e.SetSelectedNode(Node(e, "other.bmp"));
        e.HotspotMenuClick();
        EXPECT_TRUE(e.Action("TreePopupLoad")->isEnabled());
        EXPECT_TRUE(e.Action("HotspotRemoveImage")->isEnabled());
        e.SetSelectedNode(Node(e, "map.bmp"));
        e.HotspotMenuClick();
        // A picture that is already loaded cannot be loaded again.
        EXPECT_FALSE(e.Action("TreePopupLoad")->isEnabled()) << "the loaded picture";
        e.SetSelectedNode(Node(e, "Lake"));
        e.HotspotMenuClick();
        EXPECT_TRUE(e.Action("HotspotRename")->isEnabled());
        e.FileMenuClick();
        EXPECT_TRUE(e.Action("FileClearPicture")->isEnabled());
        EXPECT_TRUE(e.Action("SaveToFile")->isEnabled());
        // Save And Exit is disabled while nothing has changed.
        EXPECT_FALSE(e.Action("FileSave")->isEnabled());
        e.HotspotNewClick();
        // While a new hotspot is being drawn, the toolbar toggle and a second new hotspot are
        // disabled.
        e.ViewMenuClick();
        EXPECT_FALSE(e.Action("ViewShowToolbar")->isEnabled());
        e.HotspotMenuClick();
        EXPECT_FALSE(e.Action("HotspotNew")->isEnabled());
    });
}

TEST_F(EditorOnMapCommands, TheReportToAFile)
{
    const QString file = dir.filePath("report");
    RunEditor(zones, [&](THSEditForm& e) {
        // A fixed day makes the header of the report predictable.
        e.Today = [] { return QDate(2026, 12, 17); };
        dialogs.FileNames = {file};
        e.FileReportSaveToFileClick();
    });
    // The report name gets ".txt" added.
    QFile report(file + ".txt");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // The date is written in the system locale's short format.
    const QString date = QLocale::system().toString(QDate(2026, 12, 17), QLocale::ShortFormat);
    // A header with 32 blanks before the date, then the counts, then one block per picture;
    // polygons have a layout of their own that names their vertex count.
    EXPECT_EQ(report.readAll(), ("\r\n\r\n" + QString(32, u' ') + date +
                                 "\r\n\r\n     2  Pictures\r\n     4  Hotspots\r\n\r\n\r\nPicture: map.bmp\r\n"
                                 "Rounded Rectangle Cape\r\n          150,50;190,90;10,10;\r\n"
                                 "Rectangle Lake\r\n          10,10;50,40;\r\n"
                                 "Ellipse Reef\r\n          100,20;140,60;\r\n\r\nPicture: other.bmp\r\n"
                                 "     Polygon: Hill (4 Vertices)\r\n          0,0;30,0;30,30;0,30;\r\n")
                                    .toUtf8());
}

TEST_F(EditorOnMapCommands, PrintingToAPdfFile)
{
    // Enough lines for more than one page.
    for (int i = 0; i < 120; ++i)
        zones.HotspotsDef().Add(QString("other.bmp/Spot%1=-1;0,0;5,5;").arg(i));
    const QString pdf = dir.filePath("report.pdf");
    RunEditor(zones, [&](THSEditForm& e) {
        // The printer writes a PDF file, so the test needs no printer.
        e.MakePrinter = [&] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        };
        e.FileReportPrintClick();
        EXPECT_EQ(e.ProgressForm(), nullptr);
    });
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Counts page objects followed by a newline, a carriage return or a space; "/Type /Pages"
    // matches none of these, so at least two means two pages.
    EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_TRUE(dialogs.Errors.isEmpty());
}

TEST_F(EditorOnMapCommands, WithoutAPrinterOneMessageAndNothingElse)
{
    RunEditor(zones, [&](THSEditForm& e) {
        // A null printer stands for no printer being installed.
        e.MakePrinter = [] { return std::unique_ptr<QPrinter>(); };
        e.FileReportPrintClick();
        EXPECT_EQ(e.ProgressForm(), nullptr);
        // Writing the report straight to the printer with an empty name also gives the message,
        // hence two messages.
        e.WriteReport(QString());
    });
    EXPECT_EQ(Texts(dialogs), (QStringList{"No printer is installed, so the report cannot be printed.",
                                           "No printer is installed, so the report cannot be printed."}));
    EXPECT_EQ(dialogs.Messages[0].Type, TMsgDlgType::mtError);
}

TEST_F(EditorOnMapCommands, TheSystemsOwnPrinterWhenThereIsNone)
{
    // Only a machine with no printers can show what the default printer factory does.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    // The default MakePrinter is used here.
    RunEditor(zones, [&](THSEditForm& e) { e.FileReportPrintClick(); });
    EXPECT_EQ(Texts(dialogs), QStringList{"No printer is installed, so the report cannot be printed."});
}

TEST_F(EditorOnMapCommands, F1OpensTheHelpAtTheFocusedControlsSection)
{
    // Records the addresses the editor asks the shell to open.
    RecordingShell shell;
    RunEditor(zones, [&](THSEditForm& e) {
        // The window must be active for focus and key clicks to reach its controls.
        e.activateWindow();
        e.DisplayTree()->setFocus();
        QTest::keyClick(e.DisplayTree(), Qt::Key_F1);
        e.Coordinates()->setFocus();
        QTest::keyClick(e.Coordinates(), Qt::Key_F1);
        e.PaintBox1()->setFocus();
        QTest::keyClick(e.PaintBox1(), Qt::Key_F1);
    });
    const QString page = QUrl::fromLocalFile(ProgramFolder() + "Pictozones.html").toString();
    // Each focused control opens its own anchor of the help page, in the order the keys were
    // pressed.
    EXPECT_EQ(shell.Opened, (QStringList{page + "#context-90", page + "#context-100", page + "#context-130"}));
    // The help pages must lie in the program folder for these links to work.
    EXPECT_TRUE(QFile::exists(ProgramFolder() + "Pictozones.html")) << "laid out beside the program";
    EXPECT_TRUE(QFile::exists(ProgramFolder() + "Zarnpick1.html"));
}

} // namespace
