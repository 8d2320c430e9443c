/*
 * Checks TOvalButtonsPanel, which lays out a row or column of oval buttons, draws a test from
 * candidate values and tracks the current button. A draw asks a scripted random source for an
 * index into the remaining distinct values, once per button. It sets captions trimmed to the
 * button width and makes button 1 current in the select colour. CurrentGuessed either removes the
 * current button or, in reveal mode, disables it in place. It then moves on to the next usable
 * button in slot order, wrapping round, and calls OnAllGuessed once when none remain.
 */
#include "quiz/OvalButton.h"
#include "PanelTestSupport.h"
#include "QtPrinters.h"
#include "quiz/uOvalButtonsPanel.h"

#include <QPointer>
#include <QTest>

namespace {

// Colours use the stored byte order, with red in the lowest byte, so 0x00FFFF is yellow.
constexpr TColor kFace = 0x00FFFF;   // yellow
constexpr TColor kSelect = 0x008000; // green
constexpr TColor kNavy = 0x800000;

// Oslo appears twice, so the draw tests can check that duplicates are treated as one value.
const QStringList kCities{"Oslo", "Rome", "Bern", "Kyiv", "Riga", "Oslo"};

QFont PointFont(int points)
{
    QFont font("Arial");
    font.setPointSize(points);
    return font;
}

class Panel : public ::testing::Test {
protected:
    // A button width of 180 is set while there are no buttons, so later draws trim captions for
    // that width.
    void SetUp() override
    {
        panel.resize(400, 133);
        panel.SetOvalDirection(TOvalDirection::OvalHorizontal);
        panel.SetFaceColor(kFace);
        panel.SetSelectColor(kSelect);
        panel.SetButtonsFont(PointFont(14), kNavy);
        panel.SetButtonWidth(180); // no buttons: draws nothing
    }
    // n buttons, the candidates, and a test drawn with the picks given.
    void Draw(int n, const QStringList& candidates, std::deque<int> picks)
    {
        panel.SetNButtons(n);
        panel.SetPossibleValuesList(candidates);
        random.picks = std::move(picks);
        panel.GenerateTest(panel.NButtons());
    }
    // Oslo, Rome, Bern, Kyiv on buttons 1 to 4.
    void DrawFour() { Draw(4, kCities, {0, 0, 0, 0}); }
    // An empty slot shows as "-" and, in Colors, as -1, so removed buttons show up in the
    // comparisons.
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 1; i <= panel.NButtons(); ++i)
            captions.push_back(panel.Button(i) ? panel.Button(i)->Caption() : "-");
        return captions;
    }
    std::vector<TColor> Colors() const
    {
        std::vector<TColor> colors;
        for (int i = 1; i <= panel.NButtons(); ++i)
            colors.push_back(panel.Button(i) ? panel.Button(i)->Color() : -1);
        return colors;
    }

    ScriptedRandom random;
    // random is declared before panel, so the scripted source the panel holds is built first and
    // outlives it.
    TOvalButtonsPanel panel{nullptr, random.Source()};
};

TEST_F(Panel, StartsEmpty)
{
    // A panel built without arguments shows the defaults: vertical, no buttons, no current button,
    // and index 0 for none.
    TOvalButtonsPanel fresh;
    EXPECT_EQ(fresh.NButtons(), 0);
    EXPECT_EQ(fresh.ButtonWidth(), 0);
    EXPECT_EQ(fresh.OvalDirection(), TOvalDirection::OvalVertical);
    EXPECT_EQ(fresh.FaceColor(), 0);
    EXPECT_FALSE(fresh.RevealMode());
    EXPECT_EQ(fresh.CurrentButton(), nullptr);
    EXPECT_EQ(fresh.GetCurrentValue(), "");
    EXPECT_EQ(fresh.CurrentIndex(), 0);
}

TEST_F(Panel, ATestPutsOneValuePerButtonAndMakesTheFirstCurrent)
{
    EXPECT_TRUE(random.counts.empty());
    // Pick 5 of 6 is the second Oslo. Both copies then go, leaving Rome, Bern, Kyiv and Riga, so 4
    // is asked next. Pick 2 is Kyiv, then 0 of 3 is Rome and 0 of 2 is Bern.
    Draw(4, kCities, {5, 2, 0, 0}); // Oslo (the last copy), Kyiv, Rome, Bern
    EXPECT_EQ(random.counts, (std::vector<int>{6, 4, 3, 2}));
    EXPECT_EQ(panel.ValueList(), (QStringList{"Oslo", "Kyiv", "Rome", "Bern"}));
    EXPECT_EQ(Captions(), (QStringList{"Oslo", "Kyiv", "Rome", "Bern"}));
    EXPECT_EQ(panel.CurrentIndex(), 1);
    EXPECT_EQ(panel.GetCurrentValue(), "Oslo");
    EXPECT_EQ(Colors(), (std::vector<TColor>{kSelect, kFace, kFace, kFace}));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(panel.Button(i)->isEnabled());
        EXPECT_EQ(panel.Button(i)->FontColor(), kNavy);
        EXPECT_EQ(panel.Button(i)->font().pointSize(), 14);
    }
}

struct CaptionCase {
    const char* name;
    int buttonWidth;
    QFont font;
    QString value;
    QString caption;
};

class Captions : public Panel, public ::testing::WithParamInterface<CaptionCase> {};

// The caption length is button width div point size + 2, so 180 div 14 + 2 = 14 characters. The
// full value stays as the shown hint and as the current value.
TEST_P(Captions, CutToButtonWidthDivFontSizePlusTwoWithTheWholeNameAsHint)
{
    const CaptionCase c = GetParam();
    panel.SetButtonsFont(c.font, kNavy);
    panel.SetNButtons(1);
    panel.SetPossibleValuesList({c.value});
    random.picks = {0};
    // Setting the width triggers the draw, so no GenerateTest call is needed.
    panel.SetButtonWidth(c.buttonWidth); // draws the test
    TOvalButton* button = panel.Button(1);
    EXPECT_EQ(button->Caption(), c.caption);
    EXPECT_EQ(button->Hint(), c.value);
    EXPECT_TRUE(button->ShowHint());
    EXPECT_EQ(button->toolTip(), c.value);
    EXPECT_EQ(panel.GetCurrentValue(), c.value);
}

QFont PixelFont(int pixels)
{
    QFont font("MS Sans Serif");
    font.setPixelSize(pixels);
    return font;
}

// In the NegativeWidth row, -100 div 14 truncates to -7, so the length is -5 and the caption is
// empty. In the NoHalfSurrogate row, a 2-character cut would split the emoji's surrogate pair, so
// only "a" remains.
INSTANTIATE_TEST_SUITE_P(
    Game, Captions,
    ::testing::Values(
        CaptionCase{"Default", 180, PointFont(14), "Democratic Republic of the Congo", "Democratic Rep"},
        CaptionCase{"Short", 180, PointFont(14), "Rome", "Rome"},
        CaptionCase{"ExactlyFourteen", 180, PointFont(14), "Central Africa", "Central Africa"},
        CaptionCase{"ZeroWidth", 0, PointFont(14), "Oslo", "Os"},
        CaptionCase{"Truncating", 100, PointFont(9), "Saint Vincent and the Grenadines", "Saint Vincent"}, // 100 div 9 + 2
        CaptionCase{"PixelFont", 180, PixelFont(19), "Bosnia and Herzegovina", "Bosnia and Her"}, // 19 px is 14 pt
        CaptionCase{"NegativeWidth", -100, PointFont(14), "Oslo", ""},
        CaptionCase{"NoHalfSurrogate", 0, PointFont(14), QString::fromUtf8("a\xF0\x9F\x97\xBA map"), "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Panel, TooFewDistinctValuesRaiseAndKeepTheCaptions)
{
    DrawFour();
    // Compared case-insensitively there are only two distinct values here, too few for four
    // buttons.
    panel.SetPossibleValuesList({"Paris", "paris", "Rome", "ROME"});
    try {
        panel.GenerateTest(4);
        FAIL() << "no exception";
    } catch (const ENoValues& e) {
        EXPECT_EQ(e.Message(), "No values to generate test");
    }
    // After the failure the value list is emptied, but the buttons keep the previous draw's
    // captions.
    EXPECT_TRUE(panel.ValueList().isEmpty());
    EXPECT_EQ(Captions(), (QStringList{"Oslo", "Rome", "Bern", "Kyiv"}));
}

TEST_F(Panel, WithoutButtonsATestDoesNothing)
{
    panel.SetValueList({});
    panel.SetPossibleValuesList({});
    // With no buttons, neither a draw nor a width change consults the random source, even with
    // empty lists.
    EXPECT_NO_THROW(panel.GenerateTest(3));
    EXPECT_NO_THROW(panel.SetButtonWidth(90));
    EXPECT_TRUE(random.counts.empty());
}

TEST_F(Panel, WritingTheButtonWidthDrawsAgain)
{
    DrawFour();
    panel.Button(3)->click(); // Bern current
    random.picks = {1, 0, 0, 0};
    // The width change redraws, so the current button resets to 1 and the colours reset. Bern's
    // earlier selection is lost.
    panel.SetButtonWidth(60);
    EXPECT_EQ(panel.ButtonWidth(), 60);
    EXPECT_EQ(panel.ValueList(), (QStringList{"Rome", "Oslo", "Bern", "Kyiv"}));
    EXPECT_EQ(Captions(), (QStringList{"Rome", "Oslo", "Bern", "Kyiv"})); // 60 div 14 + 2 = 6
    EXPECT_EQ(panel.CurrentIndex(), 1);
    EXPECT_EQ(Colors(), (std::vector<TColor>{kSelect, kFace, kFace, kFace}));
}

TEST_F(Panel, ADrawReenablesButtonsDisabledByTheReveal)
{
    DrawFour();
    panel.SetRevealMode(true);
    // Outside reveal mode, a guessed button is hidden and taken out of its slot. Later deferred
    // deletion destroys it, and the next button in slot order becomes current.
    panel.CurrentGuessed();
    ASSERT_FALSE(panel.Button(1)->isEnabled());
    random.picks = {0, 0, 0, 0};
    panel.GenerateTest(4);
    EXPECT_TRUE(panel.Button(1)->isEnabled());
    EXPECT_EQ(panel.CurrentIndex(), 1);
}

TEST_F(Panel, GuessedButtonsGoAndTheNextOneWrappingBecomesCurrent)
{
    DrawFour();
    int allGuessed = 0;
    panel.OnAllGuessed = [&] { ++allGuessed; };
    panel.ButtonClick(panel.Button(3));
    QPointer<TOvalButton> third = panel.Button(3);

    panel.CurrentGuessed(); // Bern goes, Kyiv next
    EXPECT_EQ(Captions(), (QStringList{"Oslo", "Rome", "-", "Kyiv"}));
    EXPECT_TRUE(third->isHidden());
    EXPECT_EQ(panel.GetCurrentValue(), "Kyiv");
    EXPECT_EQ(Colors(), (std::vector<TColor>{kFace, kFace, -1, kSelect}));

    panel.CurrentGuessed(); // Kyiv goes, wrapping to Oslo
    EXPECT_EQ(panel.CurrentIndex(), 1);
    panel.CurrentGuessed();
    EXPECT_EQ(panel.CurrentIndex(), 2);
    EXPECT_EQ(allGuessed, 0);
    panel.CurrentGuessed(); // the last one
    EXPECT_EQ(panel.CurrentButton(), nullptr);
    EXPECT_EQ(panel.GetCurrentValue(), "");
    EXPECT_EQ(allGuessed, 1);
    // Once all buttons are guessed, further calls do nothing, and the callback is not fired a
    // second time.
    panel.CurrentGuessed();
    EXPECT_EQ(allGuessed, 1);

    // The removed button was scheduled with deferred deletion, so it disappears only after those
    // events are processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(third.isNull());
    EXPECT_EQ(panel.findChildren<TOvalButton*>().size(), 0);
}

// In reveal mode the guessed button is disabled but keeps its place, its caption and its colour.
// The search for the next button skips disabled ones.
TEST_F(Panel, RevealDisablesInPlaceAndSkipsDisabledButtons)
{
    DrawFour();
    panel.SetRevealMode(true);
    panel.ButtonClick(panel.Button(4));
    panel.CurrentGuessed(); // 4 disabled, wraps to 1
    ASSERT_EQ(panel.CurrentIndex(), 1);
    panel.ButtonClick(panel.Button(3));
    const QRect placeOfThree = panel.Button(3)->geometry();

    panel.CurrentGuessed(); // 3 disabled; 4 is disabled already, so 1
    EXPECT_EQ(panel.CurrentIndex(), 1);
    EXPECT_FALSE(panel.Button(3)->isEnabled());
    EXPECT_EQ(panel.Button(3)->geometry(), placeOfThree);
    EXPECT_EQ(panel.Button(3)->Color(), kSelect); // the colour it had
    EXPECT_EQ(Captions(), (QStringList{"Oslo", "Rome", "Bern", "Kyiv"}));
}

TEST_F(Panel, RevealRunsFromTheCurrentButtonInSlotOrderWrapping)
{
    DrawFour();
    panel.ButtonClick(panel.Button(2));
    panel.SetRevealMode(true);
    panel.OnAllGuessed = nullptr; // as the quiz empties it for the reveal
    QStringList revealed;
    while (!panel.GetCurrentValue().isEmpty()) {
        revealed.push_back(panel.GetCurrentValue());
        panel.CurrentGuessed();
    }
    // Starting from button 2 and wrapping, each button is revealed once, after which the current
    // value is empty.
    EXPECT_EQ(revealed, (QStringList{"Rome", "Bern", "Kyiv", "Oslo"}));
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(panel.Button(i)->isEnabled());
}

// The face colour goes only to enabled buttons. Button 1 was disabled while it was current, so it
// keeps the select colour.
TEST_F(Panel, FaceColorRecoloursEnabledButtonsOnly)
{
    DrawFour();
    panel.SetRevealMode(true);
    panel.CurrentGuessed(); // 1 disabled, 2 current
    panel.SetFaceColor(0x0000FF);
    EXPECT_EQ(Colors(), (std::vector<TColor>{kSelect, 0x0000FF, 0x0000FF, 0x0000FF}));
    panel.SetSelectColor(0xFF0000); // stored only
    EXPECT_EQ(panel.Button(2)->Color(), 0x0000FF);
    panel.ButtonClick(panel.Button(2));
    EXPECT_EQ(panel.Button(2)->Color(), 0xFF0000);
    // HighlightFirst paints button 1 in the select colour even though it is disabled.
    panel.HighlightFirst();
    EXPECT_EQ(panel.Button(1)->Color(), 0xFF0000);
    EXPECT_EQ(panel.CurrentIndex(), 2); // highlighting does not make it current
}

TEST_F(Panel, HorizontalRowShrinksWithEveryRemoval)
{
    Draw(8, {"a", "b", "c", "d", "e", "f", "g", "h"}, {0, 0, 0, 0, 0, 0, 0, 0});
    // The panel width is 2 × 8 × 180. Button i sits at 90 + (i - 1) × 270, with y = 133 div 4 and
    // a height of 133 div 2.
    EXPECT_EQ(panel.width(), 2880);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(panel.Button(i)->geometry(), QRect(90 + (i - 1) * 270, 33, 180, 66)) << i;
    panel.CurrentGuessed();
    EXPECT_EQ(panel.width(), 2520);
    // The remaining buttons close up into the freed slot, and the width drops to 2 × 7 × 180 =
    // 2520.
    EXPECT_EQ(panel.Button(2)->geometry(), QRect(90, 33, 180, 66)); // closed up
    EXPECT_EQ(panel.Button(8)->geometry(), QRect(90 + 6 * 270, 33, 180, 66));
}

TEST_F(Panel, NoDirectionIsLaidOutLikeHorizontal)
{
    panel.SetOvalDirection(TOvalDirection::OvalNone);
    panel.SetButtonWidth(100);
    Draw(3, {"a", "b", "c"}, {0, 0, 0});
    panel.resize(50, 80);
    panel.Resize();
    // Resize overrides the 50-pixel width, setting it to 2 × 3 × 100. Button 3 then sits at 50 + 2
    // × 150, with y = 80 div 4 and a height of 80 div 2.
    EXPECT_EQ(panel.width(), 600);
    EXPECT_EQ(panel.Button(3)->geometry(), QRect(350, 20, 100, 40));
}

TEST_F(Panel, VerticalColumnKeepsTheRowsOfRemovedButtons)
{
    panel.SetOvalDirection(TOvalDirection::OvalVertical);
    Draw(3, {"a", "b", "c"}, {0, 0, 0});
    panel.resize(200, 310); // w 50, h 310 div 10
    panel.Resize();
    // In a column, x and width are 200 div 4 and 200 div 2. Rows step by 3 × 31, with a height of
    // 2 × 31.
    EXPECT_EQ(panel.Button(1)->geometry(), QRect(50, 31, 100, 62));
    EXPECT_EQ(panel.Button(3)->geometry(), QRect(50, 217, 100, 62));
    panel.CurrentGuessed();
    // The remaining buttons move up into the top rows, while the panel keeps its size.
    EXPECT_EQ(panel.Button(2)->geometry(), QRect(50, 31, 100, 62));
    EXPECT_EQ(panel.Button(3)->geometry(), QRect(50, 124, 100, 62));
    EXPECT_EQ(panel.size(), QSize(200, 310));
}

TEST_F(Panel, MouseClicksInsideTheOvalChooseTheTarget)
{
    DrawFour();
    panel.show();
    TOvalButton* second = panel.Button(2);

    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(3, 3)); // corner of the bounds
    EXPECT_EQ(panel.CurrentIndex(), 1);
    QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
    EXPECT_EQ(panel.CurrentIndex(), 2);
    EXPECT_EQ(Colors(), (std::vector<TColor>{kFace, kSelect, kFace, kFace}));

    panel.SetRevealMode(true);
    panel.CurrentGuessed(); // 2 disabled, 3 current
    // A disabled button ignores clicks, so button 3 stays current.
    QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
    EXPECT_EQ(panel.CurrentIndex(), 3);
}

TEST_F(Panel, ButtonCountIsHeldToFiftyAndFreshButtonsReplaceOldOnes)
{
    panel.SetNButtons(3);
    QPointer<TOvalButton> old = panel.Button(1);
    // The count is capped at 50, and slots are numbered from 1, so slots 0 and 51 are empty. New
    // buttons take the stored face and font colours, and no button is current.
    panel.SetNButtons(60);
    EXPECT_EQ(panel.NButtons(), 50);
    EXPECT_NE(panel.Button(50), nullptr);
    EXPECT_EQ(panel.Button(51), nullptr);
    EXPECT_EQ(panel.Button(0), nullptr);
    EXPECT_EQ(panel.CurrentButton(), nullptr);
    EXPECT_EQ(panel.Button(1)->Color(), kFace);
    EXPECT_EQ(panel.Button(1)->FontColor(), kNavy);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    // A negative count is treated as zero.
    panel.SetNButtons(-2);
    EXPECT_EQ(panel.NButtons(), 0);
    EXPECT_EQ(panel.Button(1), nullptr);
}

TEST_F(Panel, WritingTheValueListShowsWholeValues)
{
    panel.SetButtonWidth(0);
    panel.SetNButtons(2);
    // Writing the list sets whole captions without trimming, even at width 0, and any extra values
    // get no button.
    panel.SetValueList({"Democratic Republic of the Congo", "Rome", "extra"});
    EXPECT_EQ(Captions(), (QStringList{"Democratic Republic of the Congo", "Rome"}));
    EXPECT_EQ(panel.Button(1)->toolTip(), "Democratic Republic of the Congo");
    // A list shorter than the button count throws, leaving the earlier list and captions
    // unchanged.
    EXPECT_THROW(panel.SetValueList({"Oslo"}), Exception);
    EXPECT_EQ(panel.ValueList(), (QStringList{"Democratic Republic of the Congo", "Rome", "extra"}));
    EXPECT_EQ(Captions(), (QStringList{"Democratic Republic of the Congo", "Rome"}));
}

TEST_F(Panel, LoadedNeedsAValueForEveryButton)
{
    panel.SetNButtons(3);
    panel.SetPossibleValuesList({"a", "b", "c"});
    random.picks = {0, 0};
    // When the draw yields fewer values than there are buttons, the captions are not written.
    panel.GenerateTest(2); // two values for three buttons: captions untouched
    EXPECT_EQ(Captions(), (QStringList{"", "", ""}));
    EXPECT_EQ(panel.CurrentIndex(), 1); // button 1 is still clicked
}

TEST_F(Panel, IndexOfButtonKnowsOnlyItsOwnButtons)
{
    DrawFour();
    TOvalButton stranger;
    // Button indices count from 1, and any button not on this panel, including null, gives 0.
    EXPECT_EQ(panel.IndexOfButton(panel.Button(4)), 4);
    EXPECT_EQ(panel.IndexOfButton(&stranger), 0);
    EXPECT_EQ(panel.IndexOfButton(nullptr), 0);
    // A click from a foreign button is ignored, so button 1 stays current.
    panel.ButtonClick(&stranger);
    EXPECT_EQ(panel.CurrentIndex(), 1);
}

TEST_F(Panel, ButtonsFontGoesToEveryButton)
{
    DrawFour();
    // The font goes to the panel itself and to every button, together with the font colour.
    panel.SetButtonsFont(PixelFont(19), 0x0000FF);
    EXPECT_EQ(panel.font().pixelSize(), 19);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(panel.Button(i)->font().pixelSize(), 19);
        EXPECT_EQ(panel.Button(i)->FontColor(), 0x0000FF);
    }
}

} // namespace
