// Target names: the rules, their messages and the duplicate questions, in
// one table; and the lines the editor writes.

#include "FakeDialogs.h"
#include "HotspotNames.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// 128 letters, the longest name the rules accept. The cases built from it add one character, or
// add blanks around it.
const QString kLong = QString(128, u'a');
// %1 is the target of the existing line and %2 its picture. The \r separates the message's lines.
// One question is shown per matching line, which is why the Yes Yes case expects it twice.
const QString kQuestionSame = "There is already a hotspot named %1 for picture %2.\rDo you want to add one?";
// Asked when an existing target equals the new name except for letter case. %1 is the name as the
// line holds it and %3 the name as typed, so typing LAKE against Lake gives arg("Lake",
// "map1.jpg", "LAKE").
const QString kQuestionCase = "There is a hotspot named %1 for picture %2.\rThis may cause the explorer tree not to be "
                              "sorted correctly.\rDo you want add %3 anyway?";

TEST(HotspotNames, RulesMessagesAndQuestions)
{
    TStringList lines(true);
    // Two Lake lines on map1.jpg make a Lake name ask twice. MAP1.JPG/Cape and map2.jpg/Lake are
    // on pictures spelled differently from map1.jpg, so the cases expect them to raise no question
    // for map1.jpg.
    lines.AddStrings(QStringList{"map1.jpg/Lake=-1;0,0;5,5;", "map1.jpg/Lake=-3;0,0;9,9;", "map1.jpg/Hill=-1;1,1;5,5;",
                                 "MAP1.JPG/Cape=-1;0,0;5,5;", "map2.jpg/Lake=-1;0,0;5,5;"});
    // Answers are the replies the fake dialogs give to the questions in turn. Messages are the
    // texts expected to be shown, in order. Accepted is what ValidateName must return.
    struct Case {
        const char* Name;
        QString NewName, OldName, Picture;
        std::vector<int> Answers;
        bool Accepted;
        QStringList Messages;
    };
    const QString tooLong = "You can only use up to 128 characters.";
    const QString badChar = "A target name can only contain letters, numbers or spaces.";
    // Read together, the cases expect three things: blanks around a name are dropped before any
    // rule is applied, the length rule is checked before the character rule, and a No to any
    // question refuses the name without asking about the remaining lines.
    const std::vector<Case> cases = {
        {"plain new name", "Pond", "", "map1.jpg", {}, true, {}},
        {"empty", "", "", "map1.jpg", {}, false, {}},
        {"blanks only", "   ", "", "map1.jpg", {}, false, {}},
        {"unchanged", "Hill", "Hill", "map1.jpg", {}, false, {}},
        {"unchanged but for blanks", "  Hill ", "Hill", "map1.jpg", {}, false, {}},
        {"128 characters", kLong, "", "map1.jpg", {}, true, {}},
        {"128 characters and blanks", "  " + kLong + " ", "", "map1.jpg", {}, true, {}},
        {"129 characters", kLong + "b", "", "map1.jpg", {}, false, {tooLong}},
        {"length before characters", kLong + "-", "", "map1.jpg", {}, false, {tooLong}},
        {"hyphen", "Lake-2", "", "map1.jpg", {}, false, {badChar}},
        {"accented letter", QString::fromUtf8("Zürich"), "", "map1.jpg", {}, false, {badChar}},
        {"tab", "Lake\t2", "", "map1.jpg", {}, false, {badChar}},
        {"digits and inner blanks", "Lake 2 b", "", "map1.jpg", {}, true, {}},
        {"duplicate, both lines asked, Yes Yes",
         "Lake",
         "",
         "map1.jpg",
         {mrYes, mrYes},
         true,
         {kQuestionSame.arg("Lake", "map1.jpg"), kQuestionSame.arg("Lake", "map1.jpg")}},
        {"duplicate, first No ends", "Lake", "", "map1.jpg", {mrNo}, false, {kQuestionSame.arg("Lake", "map1.jpg")}},
        {"duplicate in another case",
         "LAKE",
         "",
         "map1.jpg",
         {mrYes, mrNo},
         false,
         {kQuestionCase.arg("Lake", "map1.jpg", "LAKE"), kQuestionCase.arg("Lake", "map1.jpg", "LAKE")}},
        {"another picture asks nothing", "Hill", "", "map2.jpg", {}, true, {}},
        {"picture compared exactly", "Cape", "", "map1.jpg", {}, true, {}},
        {"only the case changes", "HILL", "hill", "map1.jpg", {}, true, {}},
        {"renaming to a name another hotspot carries", "Lake", "Hill", "map1.jpg", {mrYes, mrYes}, true,
         {kQuestionSame.arg("Lake", "map1.jpg"), kQuestionSame.arg("Lake", "map1.jpg")}},
    };
    // Each case gets fresh dialogs, so answers and messages cannot carry over from one case to the
    // next.
    for (const Case& c : cases) {
        FakeDialogs dialogs;
        dialogs.Answers.assign(c.Answers.begin(), c.Answers.end());
        EXPECT_EQ(ValidateName(c.NewName, c.OldName, c.Picture, lines, dialogs), c.Accepted) << c.Name;
        QStringList shown;
        for (const RecordedMessage& m : dialogs.Messages) {
            shown << m.Text;
            // A question mark marks a question. Questions must be Yes/No confirmations, and every
            // other text an OK-only error.
            const bool question = m.Text.contains("?");
            EXPECT_EQ(m.Type, question ? TMsgDlgType::mtConfirmation : TMsgDlgType::mtError) << c.Name;
            EXPECT_EQ(m.Buttons, question ? TMsgDlgButtons(mbYes | mbNo) : TMsgDlgButtons(mbOK)) << c.Name;
        }
        EXPECT_EQ(shown, c.Messages) << c.Name;
        // An answer left over means a question the case scripted was never asked.
        EXPECT_TRUE(dialogs.Answers.empty()) << c.Name << ": every scripted answer was asked for";
    }
}

// The stored form keeps surrounding blanks and cuts the name to 128 characters. The check, by
// contrast, judges the name without those blanks.
TEST(HotspotNames, TheNameIsStoredAsTypedUpTo128Characters)
{
    EXPECT_EQ(StoredName("  Lake "), "  Lake ");
    EXPECT_EQ(StoredName(kLong + "xyz"), kLong);
}

TEST(HotspotNames, TheEditorWritesEachKindItsWay)
{
    THotspotRecord rec;
    rec.TargetName = "Lake";
    rec.Kind = THotspotKind::hkRoundRect;
    rec.Count = 5;
    rec.P(1) = {12, 30};
    rec.P(2) = {80, 30};
    rec.P(3) = {80, 75};
    rec.P(4) = {12, 75};
    rec.P(5) = {20, 20};
    // A rounded rectangle is written as -2, followed by corners P(1) and P(3) and then P(5).
    // Points 2 and 4 are not written.
    EXPECT_EQ(EditorHotspotLine("map1.jpg", rec), "map1.jpg/Lake=-2;12,30;80,75;20,20;");
    rec.Kind = THotspotKind::hkEllipse;
    // An ellipse (-3) and a rectangle (-1) keep only the opposite corners P(1) and P(3).
    EXPECT_EQ(EditorHotspotLine("map1.jpg", rec), "map1.jpg/Lake=-3;12,30;80,75;");
    rec.Kind = THotspotKind::hkRectangle;
    EXPECT_EQ(EditorHotspotLine("map1.jpg", rec), "map1.jpg/Lake=-1;12,30;80,75;");

    // With its kind left as constructed, the record is written in polygon form: the count, then
    // every point in order.
    THotspotRecord polygon;
    polygon.TargetName = "Lake";
    polygon.Count = 3;
    polygon.P(1) = {10, 10};
    polygon.P(2) = {50, 10};
    polygon.P(3) = {30, 40};
    EXPECT_EQ(EditorHotspotLine("map1.jpg", polygon), "map1.jpg/Lake=3;10,10;50,10;30,40;");
    // A count of 100 checks that all 100 pairs n,2n are written and none is dropped past some
    // smaller size.
    polygon.Count = 100;
    QString expected = "map1.jpg/Lake=100;";
    for (int n = 1; n <= 100; ++n) {
        polygon.P(n) = {n, 2 * n};
        expected += QString("%1,%2;").arg(n).arg(2 * n);
    }
    EXPECT_EQ(EditorHotspotLine("map1.jpg", polygon), expected);
    // A polygon with no points gives no line at all.
    polygon.Count = 0;
    EXPECT_EQ(EditorHotspotLine("map1.jpg", polygon), std::nullopt) << "no empty line";
    // A kind value outside the enumerators also gives no line.
    rec.Kind = static_cast<THotspotKind>(7);
    EXPECT_EQ(EditorHotspotLine("map1.jpg", rec), std::nullopt);
}

} // namespace
