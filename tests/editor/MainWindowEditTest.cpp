// Edit Hotspots from the main window, end to end: the editor runs on the
// shown map, and what it hands back is saved to the tab's file.

#include "../trees/TreeFixtures.h"
#include "EditorFixture.h"
#include "PictozonesScrollBox.h"
#include "ZarnpickForms.h"
#include "gui/Timer.h"
#include "browse/uListBrowseMaps.h"
#include "trees/uPictozonesTreeView.h"
#include "settings/uZarnController.h"
#include "quiz/uZarnGame.h"

#include <QTest>

#include <optional>

namespace {

// Builds a Europe folder holding a 400 by 300 picture and a two-hotspot file, then points the
// settings and controller lists at it. Tear-down releases the window, then the current game, then
// the settings.
class EditFromMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder must exist before the picture and the file are written into it.
        QDir().mkpath(icons.FilePath("Europe"));
        WritePicture(icons.FilePath("Europe/Europe.bmp"), 400, 300);
        WriteBytes(icons.FilePath("Europe/Europe.hsf"), kFile);
        CreateSettings(store.filePath("registry.reg"), ProgramFolder());
        ZarnController->AllFolders = QStringList{ProgramFolder() + "Europe/"};
        ZarnController->AllHsfFiles = QStringList{ProgramFolder() + "Europe/Europe.hsf"};
    }
    void TearDown() override
    {
        window.reset();
        CurrentGame.reset();
        DestroySettings();
    }
    void Open()
    {
        // Each Open makes a new window on the fixture's fake forms and manual timers.
        window = std::make_unique<TListBrowseMaps>(forms, timers);
        // As the start-up wires it.
        window->EditHotspots = [](TCustomPictozones& zones, bool withSave, const QString& dir, const QString& file,
                                  const std::function<bool()>& holdsFileLines) {
            return EditHotspots(zones, withSave, dir, file, holdsFileLines);
        };
        window->show();
        // Waits until the window is on screen before asking it for the shown map.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_NE(window->CurrentPictozone(), nullptr);
    }
    // Runs Edit Hotspots with steps inside the editor.
    void Edit(const std::function<void(THSEditForm&)>& steps)
    {
        // The editor runs inside HotSpotEditActionExecute, so the steps are queued on the event
        // loop before that call. The attempt re-queues itself until the editor is usable, runs the
        // steps, then queues a cancel so the call returns. The shared pointer lets queued copies
        // see the function cleared once Edit is done.
        auto attempt = std::make_shared<std::function<void()>>();
        int attempts = 0;
        *attempt = [&, attempt] {
            THSEditForm* editor = HSEditForm;
            // Not shown yet, or still behind a progress form: try again on the next turn of the
            // event loop.
            if (!editor || !editor->isVisible() || editor->ProgressForm()) {
                // *attempt is empty once Edit has returned, so a retry still queued by then stops.
                // The 1000-try limit bounds the wait.
                if (*attempt && ++attempts < 1000)
                    QTimer::singleShot(0, *attempt);
                return;
            }
            steps(*editor);
            // Queued rather than called, so an editor the steps already closed is not cancelled
            // again. The QPointer covers a form that is gone.
            QTimer::singleShot(0, [mine = QPointer<THSEditForm>(editor)] {
                if (mine && mine->isVisible())
                    mine->FileCancelClick();
            });
        };
        QTimer::singleShot(0, *attempt);
        window->HotSpotEditActionExecute();
        *attempt = nullptr;
    }
    // The captions of the main window's hotspot list, in list order.
    QStringList ListNames() const
    {
        QStringList names;
        for (int i = 0; i < window->HotSpotList()->count(); ++i)
            names << window->HotSpotList()->Item(i)->Caption();
        return names;
    }
    // The names the shown map reports at a point given in picture coordinates.
    QStringList Hit(int x, int y) const
    {
        QStringList names;
        window->CurrentPictozone()->Pictozones()->HotspotsAt(x, y, names);
        return names;
    }

    // The messages shown, but for the editor's missing cursor; `question`
    // among them a warning answered Yes or No.
    QStringList Asked(const QString& question) const
    {
        QStringList asked;
        for (const RecordedMessage& m : dialogs.Messages) {
            if (m.Text != "Missing Cursor file")
                asked << m.Text;
            // The overwrite question must be a warning with Yes and No buttons.
            if (m.Text == question) {
                EXPECT_EQ(m.Type, TMsgDlgType::mtWarning);
                EXPECT_EQ(m.Buttons, unsigned(mbYes | mbNo));
            }
        }
        return asked;
    }

    // The file holds `after`, or is gone when there is none.
    static void ExpectFile(const QString& file, const std::optional<QByteArray>& after)
    {
        if (after)
            EXPECT_EQ(ReadBytes(file), *after);
        else
            EXPECT_FALSE(QFile::exists(file));
    }

    // Two hotspots with CRLF endings: France, a rectangle over 50..150, and Spain, an ellipse over
    // 160..260. The hits tested at (60,60) and (210,210) fall inside them.
    static constexpr const char* kFile = "Europe.bmp/France=-1;50,50;150,150;\r\nEurope.bmp/Spain=-3;160,160;260,260;\r\n";
    IconFolder icons;
    QTemporaryDir store;
    FakeDialogs dialogs;
    ManualTimers timers;
    TAppForms forms;
    std::unique_ptr<TListBrowseMaps> window;
};

TEST_F(EditFromMainWindow, AcceptedChangesAreSavedAndShown)
{
    Open();
    Edit([](THSEditForm& editor) {
        // The title carries the picture name and the zoom, here 100 %.
        EXPECT_EQ(editor.windowTitle(), "Hotspot Editor - Europe.bmp [100 %]");
        TStringList& lines = editor.WorkCopy()->HotspotsDef();
        // The line is found by its exact text, without its CRLF.
        lines.Delete(lines.IndexOf("Europe.bmp/France=-1;50,50;150,150;"));
        lines.Add("Europe.bmp/Italy=-1;300,10;350,90;");
        // SetModified marks the work copy as changed. FileSaveClick then hands it back, and the
        // window writes the file.
        editor.SetModified(true);
        editor.FileSaveClick();
    });
    // The lines come back in name order, with Italy before Spain although it was added after, and
    // each one ends in CRLF.
    EXPECT_EQ(ReadBytes(ProgramFolder() + "Europe/Europe.hsf"),
              "Europe.bmp/Italy=-1;300,10;350,90;\r\nEurope.bmp/Spain=-3;160,160;260,260;\r\n");
    EXPECT_EQ(ListNames(), (QStringList{"Italy", "Spain"}));
    // The shown map answers with the new hotspots at once.
    EXPECT_EQ(Hit(320, 50), QStringList{"Italy"});
    // France is gone, so its area at (60,60) now hits nothing.
    EXPECT_TRUE(Hit(60, 60).isEmpty());
    EXPECT_EQ(Hit(210, 210), QStringList{"Spain"});
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("; ").toStdString();
}

TEST_F(EditFromMainWindow, DrawingDraggingRenamingAndDeletingReachTheFile)
{
    Open();
    const auto node = [](THSEditForm& editor, const QString& text) -> THSTreeNode* {
        for (int n = 0; n < editor.Tree().Count(); ++n)
            if (editor.Tree().Item(n)->Text() == text)
                return editor.Tree().Item(n);
        return nullptr;
    };
    const auto press = [](THSEditForm& e, int x, int y) { e.PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, x, y); };
    const auto move = [](THSEditForm& e, int x, int y) { e.PaintBox1MouseMove(ssLeft, x, y); };
    const auto release = [](THSEditForm& e, int x, int y) { e.PaintBox1MouseUp(TMouseButton::mbLeft, 0, x, y); };
    // The name prompts take these in order: Lake for the polygon, then Isle for the ellipse.
    dialogs.Inputs = {QString("Lake"), QString("Isle")};
    Edit([&](THSEditForm& e) {
        // A polygon around a lake.
        e.HotspotNewClick();
        // The fourth click lands one pixel from the first and closes the polygon. The saved line
        // has three points, so that click does not become a corner.
        for (const QPoint p : {QPoint(300, 200), QPoint(350, 200), QPoint(350, 250), QPoint(301, 201)}) {
            press(e, p.x(), p.y());
            release(e, p.x(), p.y());
        }
        // An ellipse for a small island.
        e.Action("DrawEllipse")->trigger();
        e.HotspotNewClick();
        press(e, 20, 250);
        move(e, 40, 280);
        release(e, 40, 280);
        // France dragged, then one of its corners.
        press(e, 100, 100);
        move(e, 110, 105);
        release(e, 110, 105);
        // A move with no button, then a press on the moved corner at (160,155). Dragging that
        // corner by (10,5) gives 170,160, so the line becomes 60,55;170,160.
        e.PaintBox1MouseMove(0, 160, 155);
        press(e, 160, 155);
        move(e, 170, 160);
        release(e, 170, 160);
        // Spain renamed, the island deleted.
        e.SetSelectedNode(node(e, "Spain"));
        // The rename goes through the tree's edit handler, as typing in place would.
        e.Tree().setData(e.Tree().IndexOf(e.SelectedNode()), QString("Espana"), Qt::EditRole);
        e.SetSelectedNode(node(e, "Isle"));
        // This Yes answers the delete confirmation for Isle.
        dialogs.Answers = {mrYes};
        e.HotspotDeleteClick();
        e.FileSaveClick();
    });
    // Espana keeps Spain's shape and points, Isle is absent, and the lines are in name order.
    EXPECT_EQ(ReadBytes(ProgramFolder() + "Europe/Europe.hsf"),
              "Europe.bmp/Espana=-3;160,160;260,260;\r\nEurope.bmp/France=-1;60,55;170,160;\r\n"
              "Europe.bmp/Lake=3;300,200;350,200;350,250;\r\n");
    EXPECT_EQ(ListNames(), (QStringList{"Espana", "France", "Lake"}));
    EXPECT_EQ(Hit(320, 210), QStringList{"Lake"});
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("; ").toStdString();
    // Both scripted names were used.
    EXPECT_TRUE(dialogs.Inputs.empty());

    // Opened again and cancelled: nothing changes.
    Edit([](THSEditForm& e) { e.FileCancelClick(); });
    // A cancelled second session leaves the file exactly as the first save wrote it.
    EXPECT_EQ(ReadBytes(ProgramFolder() + "Europe/Europe.hsf"),
              "Europe.bmp/Espana=-3;160,160;260,260;\r\nEurope.bmp/France=-1;60,55;170,160;\r\n"
              "Europe.bmp/Lake=3;300,200;350,200;350,250;\r\n");
}

TEST_F(EditFromMainWindow, SaveAndExitAsksBeforeOverwritingAnotherProgramsChange)
{
    const QString file = ProgramFolder() + "Europe/Europe.hsf";
    // The question names the file by its full path.
    const QString question = file + " has been changed by another program since it was opened. Overwrite it?";
    const QByteArray appended = QByteArray(kFile) + "Europe.bmp/Malta=-1;5,5;9,9;\r\n";
    const QByteArray edited = "Europe.bmp/France=-1;50,50;150,150;\r\nEurope.bmp/Italy=-1;300,10;350,90;\r\n"
                              "Europe.bmp/Spain=-3;160,160;260,260;\r\n";
    // What another program does to the file while the editor is open.
    const auto append = [&] { WriteBytes(file, appended); };
    // Only the modification time moves, by two seconds. The bytes stay the same, and the No case
    // expects a question anyway.
    const auto touch = [&] {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(2),
                                  QFileDevice::FileModificationTime));
    };
    const auto remove = [&] { ASSERT_TRUE(QFile::remove(file)); };
    struct Case {
        const char* Name;
        std::function<void()> Meanwhile;
        bool CloseBox; // else Save And Exit
        std::deque<int> Answers;
        QStringList Asked;
        bool StaysOpen;
        std::optional<QByteArray> After; // the file then; nothing: no file
    };
    // A No keeps the editor open and the other program's bytes. A Yes writes the edited lines,
    // even where the file was removed. Through the close box, the save question comes first and
    // then the overwrite question.
    const std::vector<Case> cases = {
        {"nobody else", [] {}, false, {}, {}, false, edited},
        {"a line appended, No", append, false, {mrNo}, {question}, true, appended},
        {"a line appended, Yes", append, false, {mrYes}, {question}, false, edited},
        {"a later time alone, No", touch, false, {mrNo}, {question}, true, QByteArray(kFile)},
        {"removed, Yes", remove, false, {mrYes}, {question}, false, edited},
        {"close box, Yes, then No", append, true, {mrYes, mrNo}, {"Do you want to save changes to ?", question}, true,
         appended},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from the original bytes, and the tab change has the window take the
        // file up again before the editor opens.
        WriteBytes(file, kFile);
        window->TabControl1Change();
        // Clears earlier messages so that Asked sees only this case's.
        dialogs.Messages.clear();
        dialogs.Answers = c.Answers;
        Edit([&](THSEditForm& editor) {
            editor.WorkCopy()->HotspotsDef().Add("Europe.bmp/Italy=-1;300,10;350,90;");
            editor.SetModified(true);
            // The other program acts after the editor is open and before the save.
            c.Meanwhile();
            if (c.CloseBox) {
                editor.close();
                EXPECT_EQ(editor.isVisible(), c.StaysOpen);
            } else {
                editor.FileSaveClick();
                // ModalResult stays mrNone when the save was refused and the editor remains open.
                EXPECT_EQ(editor.ModalResult() == mrNone, c.StaysOpen);
            }
            // The changes stay with the editor that stays open.
            EXPECT_TRUE(editor.WorkCopy()->HotspotsDef().Lines().contains("Europe.bmp/Italy=-1;300,10;350,90;"));
        });
        EXPECT_EQ(Asked(question), c.Asked);
        ExpectFile(file, c.After);
    }
}

TEST_F(EditFromMainWindow, SaveAndExitAsksAboutAChangeMadeBeforeTheEditorOpened)
{
    const QString file = ProgramFolder() + "Europe/Europe.hsf";
    const QString question = file + " has been changed by another program since it was opened. Overwrite it?";
    const QByteArray appended = QByteArray(kFile) + "Europe.bmp/Malta=-1;5,5;9,9;\r\n";
    // What happens to the file after the main window read it.
    const auto append = [&] { WriteBytes(file, appended); };
    const auto remove = [&] { ASSERT_TRUE(QFile::remove(file)); };
    // The same bytes with a later time. Here the case expects no question, unlike the touch made
    // while the editor was open in the test above.
    const auto rewrite = [&] {
        WriteBytes(file, kFile);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(2),
                                  QFileDevice::FileModificationTime));
    };
    const auto rename = [&] { // this program's own change, in the list
        QString name = "Iberia";
        // Goes through the list's own edit handler. The case expects this program's own rename to
        // be saved without a question.
        window->HotSpotList()->OnEdited(window->HotSpotList(), window->HotSpotList()->Item(1), name);
    };
    struct Case {
        const char* Name;
        std::function<void()> Before;
        std::deque<int> Answers;
        QStringList Asked;
        bool StaysOpen;
        std::optional<QByteArray> After; // the file then; nothing: no file
    };
    const std::vector<Case> cases = {
        {"a line appended, No", append, {mrNo}, {question}, true, appended},
        {"a line appended, Yes", append, {mrYes}, {question}, false, "Europe.bmp/Spain=-3;160,160;260,260;\r\n"},
        {"removed, No", remove, {mrNo}, {question}, true, std::nullopt},
        {"written again as it was", rewrite, {}, {}, false, "Europe.bmp/Spain=-3;160,160;260,260;\r\n"},
        {"renamed in the list", rename, {}, {}, false, "Europe.bmp/Iberia=-3;160,160;260,260;\r\n"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(file, kFile);
        window->TabControl1Change();
        c.Before();
        dialogs.Messages.clear();
        dialogs.Answers = c.Answers;
        Edit([&](THSEditForm& editor) {
            TStringList& lines = editor.WorkCopy()->HotspotsDef();
            lines.Delete(lines.IndexOf("Europe.bmp/France=-1;50,50;150,150;"));
            editor.SetModified(true);
            editor.FileSaveClick();
            EXPECT_EQ(editor.ModalResult() == mrNone, c.StaysOpen);
        });
        EXPECT_EQ(Asked(question), c.Asked);
        ExpectFile(file, c.After);
    }
}

TEST_F(EditFromMainWindow, SavingToTheWatchedFileInTheEditorIsNoOtherProgramsChange)
{
    const QString file = ProgramFolder() + "Europe/Europe.hsf";
    Open();
    Edit([&](THSEditForm& editor) {
        editor.WorkCopy()->HotspotsDef().Add("Europe.bmp/Italy=-1;300,10;350,90;");
        editor.SetModified(true);
        dialogs.FileNames = {file};
        dialogs.Answers = {mrYes}; // replace it
        // The replace question is answered Yes. The later FileSaveClick to the same file is
        // expected to ask nothing more.
        editor.SaveToFileClick();
        editor.WorkCopy()->HotspotsDef().Add("Europe.bmp/Malta=-1;5,5;9,9;");
        editor.SetModified(true);
        editor.FileSaveClick();
    });
    QStringList asked;
    for (const RecordedMessage& m : dialogs.Messages)
        if (m.Text != "Missing Cursor file")
            asked << m.Text;
    // The only message expected is Save To File's replace question.
    EXPECT_EQ(asked, QStringList{file + " already exists.\rDo you want to replace it?"});
    EXPECT_EQ(ReadBytes(file), "Europe.bmp/France=-1;50,50;150,150;\r\nEurope.bmp/Italy=-1;300,10;350,90;\r\n"
                               "Europe.bmp/Malta=-1;5,5;9,9;\r\nEurope.bmp/Spain=-3;160,160;260,260;\r\n");
}

TEST_F(EditFromMainWindow, CancelAndExitLeavesMapAndFileAsTheyWere)
{
    Open();
    // The window's lines are copied before the edit, for comparison afterwards.
    const QStringList lines = window->CurrentPictozone()->Pictozones()->HotspotsDef().Lines();
    Edit([](THSEditForm& editor) {
        // Everything is cleared in the work copy. Cancelling must leave the window's own lines and
        // the file untouched.
        editor.WorkCopy()->HotspotsDef().Clear();
        editor.SetModified(true);
        editor.Action("FileCancel")->trigger();
    });
    EXPECT_EQ(ReadBytes(ProgramFolder() + "Europe/Europe.hsf"), kFile);
    EXPECT_EQ(window->CurrentPictozone()->Pictozones()->HotspotsDef().Lines(), lines);
    EXPECT_EQ(ListNames(), (QStringList{"France", "Spain"}));
    EXPECT_EQ(Hit(60, 60), QStringList{"France"});
    // Nothing asked (the main window's own note of its missing cursor aside).
    for (const RecordedMessage& m : dialogs.Messages)
        EXPECT_EQ(m.Text, "Missing Cursor file");
}

TEST_F(EditFromMainWindow, BlankMapsAreSavedUnderTheFilesPictureNames)
{
    // A grey Europm.bmp beside Europe.bmp. With ClearedMaps set, the folder node is expected to
    // show it.
    WritePicture(icons.FilePath("Europe/Europm.bmp"), 400, 300, Qt::gray);
    ZarnController->ClearedMaps = true;
    Open();
    // The folder node shows the unlabelled picture.
    window->TreeView()->SetSelected(window->TreeView()->Item(1));
    ASSERT_EQ(window->CurrentPictozone()->ImageFileName(), "Europm.bmp");
    Edit([](THSEditForm& editor) {
        // The editor works on Europm.bmp, yet the saved file names Europe.bmp in every line.
        EXPECT_EQ(editor.PictureFile(), "Europm.bmp");
        TStringList& lines = editor.WorkCopy()->HotspotsDef();
        ASSERT_EQ(lines.Count(), 2);
        lines.Add("Europm.bmp/Italy=-1;300,10;350,90;");
        editor.SetModified(true);
        editor.FileSaveClick();
    });
    EXPECT_EQ(ReadBytes(ProgramFolder() + "Europe/Europe.hsf"),
              "Europe.bmp/France=-1;50,50;150,150;\r\nEurope.bmp/Italy=-1;300,10;350,90;\r\n"
              "Europe.bmp/Spain=-3;160,160;260,260;\r\n");
    EXPECT_EQ(Hit(320, 50), QStringList{"Italy"});
    // The lines the box holds under the unlabelled names are the file's: nothing asked.
    for (const RecordedMessage& m : dialogs.Messages)
        EXPECT_EQ(m.Text, "Missing Cursor file");
}

TEST(EditorStartUp, TheStartUpMakesAnEditorNeverShownAndWiresTheMainWindow)
{
    IconFolder icons;
    QTemporaryDir store;
    FakeDialogs dialogs;
    CreateSettings(store.filePath("registry.reg"), ProgramFolder());
    {
        TZarnpickForms forms;
        // HSEditForm is the last form created. The global HSEditForm points at it while the forms
        // exist, with no work copy and hidden.
        EXPECT_TRUE(forms.CreationOrder().endsWith("HSEditForm"));
        ASSERT_NE(forms.Forms().HSEditForm, nullptr);
        EXPECT_EQ(HSEditForm.data(), forms.Forms().HSEditForm.data());
        EXPECT_EQ(HSEditForm->WorkCopy(), nullptr);
        EXPECT_FALSE(HSEditForm->isVisible());
        EXPECT_EQ(HSEditForm->windowTitle(), "Hotspot Editor");
        ASSERT_NE(forms.Forms().ListBrowseMaps, nullptr);
        EXPECT_TRUE(static_cast<bool>(forms.Forms().ListBrowseMaps->EditHotspots));
    }
    // The global is cleared once the forms are destroyed.
    EXPECT_EQ(HSEditForm.data(), nullptr);
    DestroySettings();
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join("; ").toStdString();
}

} // namespace
