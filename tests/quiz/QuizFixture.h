#pragma once
// A program folder with map sets, the settings in a temporary store, the
// main window, the quiz window and the high-score list on hand-driven
// timers, scripted draws, recorded sounds and dialogs.
//
// The map "Land/Land.bmp" (400 x 300, so its picture component is 402 x 302)
// holds six rectangles; their centres, as the hit test computes them:
//   Continent (0,0)-(200,150)     centre (100, 75)
//   Country   (20,20)-(180,140)   centre (100, 80)   inside Continent
//   City      (150,110)-(170,130) centre (160, 120)  inside Country
//   Island    (300,200)-(380,280) centre (340, 240)
//   Lake      (250,20)-(350,80)   centre (300, 50)
//   Cape      (220,220)-(260,260) centre (240, 240)
// "Empty/Ghost.hsf" names a target, Ghost, on a picture that does not
// exist, so no map of the quiz holds it. "Sea/Sea.bmp" holds Bay and LAKE.

#include "FakeDialogs.h"
#include "PictozonesScrollBox.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "core/ProgramFolder.h"
#include "gui/PaintBox.h"
#include "gui/SpeedButton.h"
#include "browse/uListBrowseMaps.h"
#include "trees/uPictozonesTreeView.h"
#include "quiz/uQuizMaps.h"
#include "quiz/uScoreForm.h"
#include "settings/uZarnController.h"
#include "quiz/uZarnGame.h"

#include <QDir>
#include <QHash>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Dialogs whose questions and error boxes can let time pass while they are
// open, as the program's modal boxes do while timers keep firing.
class ModalDialogs final : public IDialogs {
public:
    explicit ModalDialogs(FakeDialogs& recorder) : FRecorder(recorder), FScope(*this) {}
    // Runs inside every message, with its text, before it is answered.
    std::function<void(const QString& text)> WhileOpen;

    int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) override
    {
        Open(text);
        return FRecorder.MessageDlg(text, type, buttons);
    }
    int MessageBox(const QString& text, const QString& caption, TMsgDlgButtons buttons) override
    {
        Open(text);
        return FRecorder.MessageBox(text, caption, buttons);
    }
    void ShowMessage(const QString& text) override
    {
        Open(text);
        FRecorder.ShowMessage(text);
    }
    void ShowException(const QString& message) override
    {
        Open(message);
        FRecorder.ShowException(message);
    }
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override
    {
        return FRecorder.InputQuery(caption, prompt, value);
    }
    std::optional<QString> OpenFileName(const FileDialogRequest& r) override { return FRecorder.OpenFileName(r); }
    std::optional<QString> SaveFileName(const FileDialogRequest& r) override { return FRecorder.SaveFileName(r); }
    std::optional<QFont> ChooseFont(const QFont& f) override { return FRecorder.ChooseFont(f); }
    std::optional<QColor> ChooseColor(const QColor& c) override { return FRecorder.ChooseColor(c); }

private:
    void Open(const QString& text)
    {
        if (WhileOpen)
            WhileOpen(text);
    }
    FakeDialogs& FRecorder;
    ScopedDialogs FScope;
};

inline void WriteIconBitmap(const QString& path)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    if (!image.save(path, "BMP"))
        qFatal("cannot write icon %s", qPrintable(path));
}

class QuizFixture : public ::testing::Test {
protected:
    QuizFixture() : folderScope(programDir.path() + u'/') {}

    void SetUp() override
    {
        QDir().mkpath(Path("Components"));
        WriteIconBitmap(Path("Components/map.bmp"));
        WriteIconBitmap(Path("Components/jpg.bmp"));
        QDir().mkpath(Path("Land"));
        WritePicture(Path("Land/Land.bmp"), 400, 300);
        WriteBytes(Path("Land/Land.hsf"), "Land.bmp/Continent=-1;0,0;200,150;\r\n"
                                          "Land.bmp/Country=-1;20,20;180,140;\r\n"
                                          "Land.bmp/City=-1;150,110;170,130;\r\n"
                                          "Land.bmp/Island=-1;300,200;380,280;\r\n"
                                          "Land.bmp/Lake=-1;250,20;350,80;\r\n"
                                          "Land.bmp/Cape=-1;220,220;260,260;\r\n");
        // In the folder, but not selected: no box of the quiz loads it.
        WriteBytes(Path("Land/Secret.hsf"), "Land.bmp/Secret=-1;0,0;400,300;\r\n");
        QDir().mkpath(Path("Empty"));
        WriteBytes(Path("Empty/Ghost.hsf"), "Nowhere.bmp/Ghost=-1;0,0;10,10;\r\n");
        QDir().mkpath(Path("Sea"));
        WritePicture(Path("Sea/Sea.bmp"), 200, 200);
        WriteBytes(Path("Sea/Sea.hsf"), "Sea.bmp/Bay=-1;0,0;100,100;\r\n"
                                        "Sea.bmp/LAKE=-1;100,100;200,200;\r\n");

        CreateSettings(storeDir.filePath("registry.reg"), Folder());
        ZarnController->AllFolders = QStringList{Path("Empty/"), Path("Land/"), Path("Sea/")};
        ZarnController->AllHsfFiles = QStringList{Path("Empty/Ghost.hsf"), Path("Land/Land.hsf"), Path("Land/Secret.hsf"),
                                                  Path("Sea/Sea.hsf")};
        ZarnController->SelectedFiles = QStringList{Path("Land/Land.hsf"), Path("Empty/Ghost.hsf")};
        ZarnController->ExcludedTargets = QStringList{"cape"};
        ZarnController->QPL = 3;
        ZarnController->SPQ = 10;
        ZarnController->MusicOn = false;

        scores = std::make_unique<TScoreForm>(Folder());
        main = std::make_unique<TListBrowseMaps>(forms, timers);
        quiz = std::make_unique<TQuizMaps>(forms, timers, [this](int count) { return Pick(count); });
        quiz->SetSoundPlayer([this](const QString& name) { sounds << name; });
        forms.ListBrowseMaps = main.get();
        forms.QuizMaps = quiz.get();
        forms.ScoreForm = scores.get();
        // Without "pointer.cur" each browse window says so once.
        ASSERT_EQ(Texts(), (QStringList{"Missing Cursor file", "Missing Cursor file"}));
        dialogs.Messages.clear();
    }

    void TearDown() override
    {
        CurrentGame.reset();
        quiz.reset();
        main.reset();
        scores.reset();
        DestroySettings();
    }

    QString Folder() const { return ProgramFolder(); }
    QString Path(const QString& relative) const { return Folder() + relative; }

    // The next scripted draw position (0 when the script is used up).
    int Pick(int count)
    {
        int pick = 0;
        if (!picks.empty()) {
            pick = picks.front();
            picks.pop_front();
        }
        EXPECT_LT(pick, count) << "scripted draw out of range";
        return pick;
    }

    // "&New game" of the main window.
    void NewGame() { main->NewBtnClick(); }
    // The level message is closed; one second later the level starts.
    void StartNextLevel() { timers.Advance(1000); }
    // New game, then level 1 on screen.
    void StartGame()
    {
        NewGame();
        StartNextLevel();
        ASSERT_TRUE(quiz->isVisible());
    }

    // A left click on the shown map at picture-area pixels.
    void ClickMap(int x, int y)
    {
        ASSERT_NE(quiz->CurrentPictozone(), nullptr);
        QTest::mouseClick(quiz->CurrentPictozone()->Pictozones()->PaintBox(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x, y));
    }
    void ClickMap(QPoint p) { ClickMap(p.x(), p.y()); }
    // The centre of a Land target, where a click always hits it.
    static QPoint CentreOf(const QString& target)
    {
        static const QHash<QString, QPoint> centres{{"Continent", {100, 75}}, {"Country", {100, 80}},
                                                    {"City", {160, 120}},     {"Island", {340, 240}},
                                                    {"Lake", {300, 50}},      {"Cape", {240, 240}}};
        return centres.value(target, QPoint(-1, -1));
    }
    // Clicks every target of the level on the shown map (Land targets only).
    void WinLevel()
    {
        for (int guard = 0; !Target().isEmpty() && guard < 50; ++guard)
            ClickMap(CentreOf(Target()));
        ASSERT_TRUE(quiz->LevelWon());
    }
    // Makes the named target current through its answer button.
    void AskFor(const QString& target)
    {
        for (int i = 1; i <= Panel().NButtons(); ++i)
            if (const TOvalButton* button = Panel().Button(i); button && button->Hint() == target)
                return ClickButton(i);
        FAIL() << "no button for " << target.toStdString();
    }
    // Shows the picture of a tree node by its text (the last such node).
    void ShowMap(const QString& text)
    {
        TTreeNode* found = nullptr;
        for (TTreeNode* node = quiz->TreeView()->FirstNode(); node; node = node->GetNext())
            if (node->Text() == text)
                found = node;
        ASSERT_NE(found, nullptr);
        quiz->TreeView()->SetSelected(found);
        ASSERT_EQ(quiz->CurrentPictozone(), TBrowseMaps::BoxOf(found));
    }
    // A click in the middle of answer button i (1-based).
    void ClickButton(int i)
    {
        TOvalButton* button = quiz->OvalButtonsPanel1()->Button(i);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    TOvalButtonsPanel& Panel() const { return *quiz->OvalButtonsPanel1(); }
    QString Target() const { return Panel().GetCurrentValue(); }
    // The whole values of the buttons still there, in slot order; a
    // disabled button shows in brackets.
    QStringList Buttons() const
    {
        QStringList values;
        for (int i = 1; i <= Panel().NButtons(); ++i)
            if (const TOvalButton* button = Panel().Button(i))
                values << (button->isEnabled() ? button->Hint() : '[' + button->Hint() + ']');
        return values;
    }
    int Score() const { return CurrentGame ? CurrentGame->Score() : 0; }
    QString ScorePanel() const { return quiz->StatusText(3); }
    int Seconds() const { return quiz->ProgressBar1()->value(); }
    QStringList Texts() const
    {
        QStringList texts;
        for (const RecordedMessage& m : dialogs.Messages)
            texts << m.Text;
        return texts;
    }
    // Sounds requested since the last call.
    QStringList TakeSounds()
    {
        QStringList taken = sounds;
        sounds.clear();
        return taken;
    }
    QByteArray ScoreFile() const { return ReadBytes(Path("score.dat")); }
    bool AnyQuizTimerRuns() const
    {
        return quiz->ProgressBarTimer().Enabled() || quiz->CloseFormTimer().Enabled() || quiz->EndLevelTimer().Enabled();
    }

    QTemporaryDir programDir;
    ScopedProgramFolder folderScope;
    QTemporaryDir storeDir;
    FakeDialogs dialogs;
    ManualTimers timers;
    TAppForms forms;
    std::deque<int> picks;
    QStringList sounds;
    std::unique_ptr<TScoreForm> scores;
    std::unique_ptr<TListBrowseMaps> main;
    std::unique_ptr<TQuizMaps> quiz;
};
