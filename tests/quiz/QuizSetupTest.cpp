// Setting up a level: candidates, exclusions, the two ways a level cannot
// be drawn, the multiplier, the countdown; the quiz tree and its boxes; what
// showing the window applies.

#include "QuizFixture.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

class QuizSetup : public QuizFixture {};

enum class Outcome { Shown, NotEnough, NoValues };

struct SetupCase {
    const char* name;
    int qpl;
    QStringList files; // below the program folder, in list order
    QStringList excluded;
    Outcome outcome;
    int candidates; // after the exclusions, repetitions counted (Shown only)
};

class LevelSetup : public QuizSetup, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(LevelSetup, CountsCandidatesWithRepetitionsBeforeTheExclusions)
{
    const SetupCase c = GetParam();
    ZarnController->QPL = c.qpl;
    ZarnController->SelectedFiles.clear();
    for (const QString& file : c.files)
        ZarnController->SelectedFiles << Path(file);
    ZarnController->ExcludedTargets = c.excluded;
    NewGame();
    dialogs.Messages.clear();
    StartNextLevel();

    switch (c.outcome) {
    case Outcome::Shown:
        EXPECT_TRUE(quiz->isVisible());
        EXPECT_EQ(Panel().PossibleValuesList().size(), c.candidates);
        EXPECT_DOUBLE_EQ(CurrentGame->Multiplier(), c.candidates / 100.0 + 2.0 + (50 - c.qpl) / 50.0);
        EXPECT_EQ(Buttons().size(), c.qpl);
        EXPECT_EQ(quiz->ProgressBar1()->maximum(), c.qpl * 10 - 5);
        EXPECT_TRUE(quiz->ProgressBarTimer().Enabled());
        EXPECT_EQ(Texts(), QStringList{});
        EXPECT_EQ(dialogs.Errors, QStringList{});
        EXPECT_FALSE(CurrentGame->Ended());
        return;
    case Outcome::NotEnough:
        ASSERT_EQ(Texts(), (QStringList{"Not enough hotspots!", "GAME OVER\r\nScore 0"}));
        EXPECT_EQ(dialogs.Captions, QStringList{"Warning"});
        EXPECT_EQ(dialogs.Messages[0].Buttons, TMsgDlgButtons(mbOK));
        EXPECT_EQ(dialogs.Errors, QStringList{});
        break;
    case Outcome::NoValues:
        EXPECT_EQ(Texts(), QStringList{"GAME OVER\r\nScore 0"});
        EXPECT_EQ(dialogs.Errors, QStringList{"No values to generate test"});
        break;
    }
    // The level is not shown, nothing runs on, the game has ended once.
    EXPECT_FALSE(quiz->isVisible());
    EXPECT_FALSE(AnyQuizTimerRuns());
    EXPECT_TRUE(CurrentGame->Ended());
    EXPECT_TRUE(QFile::exists(Path("score.dat")));
    EXPECT_EQ(ScoreFile(), QByteArray()); // a score of 0 is not listed
    timers.Advance(60000);
    EXPECT_EQ(dialogs.Messages.size(), c.outcome == Outcome::NotEnough ? 2u : 1u);
    EXPECT_EQ(TakeSounds(), QStringList{});
}

const QString kLand = QStringLiteral("Land/Land.hsf");
const QString kGhost = QStringLiteral("Empty/Ghost.hsf");

INSTANTIATE_TEST_SUITE_P(
    Quiz, LevelSetup,
    ::testing::Values(
        // 7 candidates for 6 buttons; Cape excluded leaves 6 distinct.
        SetupCase{"MoreCandidatesThanButtons", 6, {kLand, kGhost}, {"cape"}, Outcome::Shown, 6},
        // 7 for 7: refused although 7 distinct names could be drawn.
        SetupCase{"AsManyCandidatesAsButtons", 7, {kLand, kGhost}, {}, Outcome::NotEnough, 0},
        // Exclusions come after the count: 5 distinct names are left.
        SetupCase{"ExclusionsLeaveTooFew", 6, {kLand, kGhost}, {"cape", "LAKE"}, Outcome::NoValues, 0},
        // 12 candidates pass the count, but only 6 distinct names.
        SetupCase{"RepetitionsCountButDoNotDraw", 7, {kLand, kLand}, {}, Outcome::NoValues, 0},
        // An excluded name held twice loses one copy; n counts repetitions.
        SetupCase{"ExclusionTakesOneCopy", 4, {kLand, kLand}, {"CAPE", "unknown"}, Outcome::Shown, 11},
        // A selected file that cannot be read adds nothing.
        SetupCase{"MissingFileAddsNothing", 3, {kLand, "Land/None.hsf"}, {}, Outcome::Shown, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuizSetup, ExcludedTargetLosesOnlyOneOfItsCopies)
{
    ZarnController->SelectedFiles = QStringList{Path(kLand), Path(kLand)};
    ZarnController->ExcludedTargets = QStringList{"cape", "CITY"};
    StartGame();
    EXPECT_EQ(Panel().PossibleValuesList(),
              (QStringList{"Continent", "Country", "Island", "Lake", "Continent", "Country", "City", "Island", "Lake",
                           "Cape"}));
}

TEST_F(QuizSetup, CountdownStopsBeforeTheGameOverOfALevelThatCannotBeDrawn)
{
    // 7 candidates pass the count; Continent and Country are left for 3 buttons.
    ZarnController->ExcludedTargets = QStringList{"cape", "lake", "island", "ghost", "city"};
    ModalDialogs modal(dialogs);
    bool countdownDuringGameOver = true;
    modal.WhileOpen = [&](const QString& text) {
        if (text.startsWith("GAME OVER")) {
            countdownDuringGameOver = quiz->ProgressBarTimer().Enabled();
            timers.Advance(30000); // the message stays open a while
        }
    };
    NewGame();
    StartNextLevel();
    EXPECT_EQ(dialogs.Errors, QStringList{"No values to generate test"});
    EXPECT_FALSE(countdownDuringGameOver);
    EXPECT_EQ(TakeSounds(), QStringList{}); // no time-out under the message
    EXPECT_FALSE(quiz->EndLevelTimer().Enabled());
    EXPECT_EQ(Texts(), (QStringList{"Level 1\r\nScore 0", "GAME OVER\r\nScore 0"}));
}

TEST_F(QuizSetup, TreeHoldsOnlyTheSelectedFoldersWithoutJpegNodes)
{
    QDir().mkpath(Path("Atlas"));
    WriteBytes(Path("Atlas/Atlas.jpg"), "not decoded unless shown");
    WriteBytes(Path("Atlas/Atlam.jpg"), "not decoded unless shown");
    WriteBytes(Path("Atlas/Atlas.hsf"), "Atlas.jpg/Peak=-1;0,0;5,5;\r\n");
    ZarnController->AllFolders << Path("Atlas/");
    ZarnController->SelectedFiles = QStringList{Path("Atlas/Atlas.hsf"), Path(kLand)};
    StartGame();

    QStringList nodes;
    for (TTreeNode* node = quiz->TreeView()->FirstNode(); node; node = node->GetNext())
        nodes << QString("%1 %2").arg(node->Text()).arg(node->ImageIndex());
    EXPECT_EQ(nodes, (QStringList{"Maps 0", "Atlas 0", "Land 0", "Land 2"}));
    EXPECT_TRUE(quiz->TreeView()->isVisible());

    TTreeNode* atlas = quiz->TreeView()->Item(1);
    TTreeNode* land = quiz->TreeView()->Item(2);
    TTreeNode* landPicture = quiz->TreeView()->Item(3);
    // A folder shows its picture's box; the ".jpg" pictures only that way.
    ASSERT_NE(TBrowseMaps::BoxOf(atlas), nullptr);
    EXPECT_EQ(TBrowseMaps::BoxOf(atlas)->PicturePath(), Path("Atlas/Atlas.jpg"));
    EXPECT_EQ(TBrowseMaps::BoxOf(land), TBrowseMaps::BoxOf(landPicture));
    // Each box holds the selected files of its folder only.
    const TPictozonesScrollBox* box = TBrowseMaps::BoxOf(landPicture);
    EXPECT_EQ(box->HotSpotFiles(), QStringList{"Land.hsf"});
    EXPECT_TRUE(box->IsHotspotIn("Country"));
    EXPECT_FALSE(box->IsHotspotIn("Secret"));
    EXPECT_FALSE(box->IsHotspotIn("Peak"));
    // The last node is shown.
    EXPECT_EQ(quiz->TreeView()->Selected(), landPicture);
    EXPECT_EQ(quiz->CurrentPictozone(), box);
    EXPECT_EQ(quiz->OverviewFileName(), Path("Land/Land.bmp"));
}

TEST_F(QuizSetup, BoxesDoNotPileUpFromLevelToLevel)
{
    const auto boxes = [this] { return quiz->findChildren<TPictozonesScrollBox*>().size(); };
    const auto referred = [this] {
        QSet<const TPictozonesScrollBox*> used;
        for (TTreeNode* node = quiz->TreeView()->FirstNode(); node; node = node->GetNext())
            if (const TPictozonesScrollBox* box = TBrowseMaps::BoxOf(node))
                used.insert(box);
        return used.size();
    };
    StartGame();
    // The first fill (at the level's set-up) gives Maps no box; the fill
    // when the window shows gives it one. Land and its picture share one.
    // (A box is made when first asked for: referred() makes every one.)
    EXPECT_EQ(referred(), 2);
    EXPECT_EQ(boxes(), 2);
    for (int level = 2; level <= 4; ++level) {
        WinLevel();
        timers.Advance(2500);
        EXPECT_EQ(referred(), 0) << "closing frees the boxes";
        EXPECT_EQ(boxes(), 0);
        StartNextLevel();
        ASSERT_TRUE(quiz->isVisible());
        EXPECT_EQ(CurrentGame->Level(), level);
        EXPECT_EQ(referred(), 2);
        EXPECT_EQ(boxes(), 2);
    }
    // A second game builds the tree at its first level and again when shown.
    NewGame();
    StartNextLevel();
    EXPECT_EQ(referred(), 2);
    EXPECT_EQ(boxes(), 2);
}

TEST_F(QuizSetup, ShowingAppliesTheButtonSettingsAndLaysTheStripOut)
{
    ZarnController->ButtonWidth = 120;
    ZarnController->FaceColor = 0x00C0FF;
    ZarnController->SelColor = 0x0000FF;
    ZarnController->ButtonFontColor = 0x404040;
    ZarnController->ButtonFont = QFont("Arial");
    ZarnController->ButtonFont.setPointSize(12);
    StartGame();

    TOvalButtonsPanel& panel = Panel();
    EXPECT_EQ(panel.OvalDirection(), TOvalDirection::OvalHorizontal);
    EXPECT_EQ(panel.ButtonWidth(), 120);
    EXPECT_EQ(panel.FaceColor(), TColor(0x00C0FF));
    EXPECT_EQ(panel.SelectColor(), TColor(0x0000FF));
    EXPECT_EQ(panel.FontColor(), TColor(0x404040));
    EXPECT_EQ(panel.font().pointSize(), 12);
    EXPECT_FALSE(panel.RevealMode());
    ASSERT_EQ(Buttons().size(), 3);
    EXPECT_EQ(panel.Button(1)->Color(), TColor(0x0000FF)); // the current one
    EXPECT_EQ(panel.Button(2)->Color(), TColor(0x00C0FF));
    EXPECT_EQ(panel.Button(3)->Color(), TColor(0x00C0FF));
    EXPECT_EQ(panel.Button(2)->FontColor(), TColor(0x404040));
    EXPECT_EQ(panel.Button(2)->font().pointSize(), 12);

    // The panel fills the strip's height; the buttons sit in a row.
    const int height = quiz->ScrollBox1()->viewport()->height();
    EXPECT_EQ(quiz->ScrollBox1()->height(), 133);
    EXPECT_EQ(panel.height(), height);
    EXPECT_EQ(panel.width(), 2 * 120 * 3);
    EXPECT_EQ(panel.Button(2)->geometry(), QRect(4 * 60, height / 4, 120, 2 * (height / 4)));

    // The countdown shows in whole seconds, above the overview.
    EXPECT_TRUE(quiz->ProgressBar1()->isVisible());
    EXPECT_EQ(quiz->ProgressBar1()->height(), 17);
    EXPECT_EQ(quiz->ProgressBar1()->text(), "25");

    // Tools that would change the game are off; the others stay. The state
    // is the command's: its action and its button agree.
    for (TSpeedButton* off : {quiz->NewBtn, quiz->UserBtn, quiz->SpeedButton2, quiz->SpeedButton3,
                              quiz->DifficultySpeedButton}) {
        EXPECT_FALSE(off->isEnabled());
        EXPECT_FALSE(off->defaultAction()->isEnabled());
    }
    for (TSpeedButton* on : {quiz->SpeedButton4, quiz->ExitBtn}) {
        EXPECT_TRUE(on->isEnabled());
        EXPECT_TRUE(on->defaultAction()->isEnabled());
    }
    EXPECT_EQ(quiz->SpeedButton4->toolTip(), "Browse Maps");

    // The hint lies behind the maps: any shown box covers it.
    QLabel* label = quiz->Label1();
    EXPECT_EQ(label->text(), "Select map on right! ");
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pixelSize(), 19);
    QWidget* area = quiz->CurrentPictozone()->parentWidget();
    ASSERT_EQ(label->parentWidget(), area);
    EXPECT_LT(area->children().indexOf(label), area->children().indexOf(quiz->CurrentPictozone()));
}

TEST_F(QuizSetup, StripFollowsItsOwnHeight)
{
    StartGame();
    quiz->ScrollBox1()->setFixedHeight(200);
    EXPECT_GT(Panel().height(), 150);
    EXPECT_EQ(Panel().height(), quiz->ScrollBox1()->viewport()->height());
    EXPECT_EQ(Panel().Button(1)->y(), Panel().height() / 4);
}

} // namespace
