/*
 * Tests for the Game Speed dialog: two spin boxes, SPQ held to 2..30 and QPL to 3..50, and a
 * "Blank Maps" check box. Values are loaded from the store and clamped, written back on OK to the
 * user's Difficulty and Forms sections, and left untouched by Cancel, Esc or closing the frame.
 * The last test fakes a window manager's frame through the WhenFramed FrameMargins hook and an
 * expose event. It checks that the stored place is the frame's corner and does not drift from one
 * start to the next.
 */
#include "SettingsFixture.h"

#include "dialogs/uDifficultyForm.h"

#include "gui/WhenFramed.h"

#include <QCheckBox>
#include <QExposeEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

class DifficultyForm : public SettingsFixture {
protected:
    TDifficultyForm& Open()
    {
        TZarnController& settings = MakeSettings();
        form = std::make_unique<TDifficultyForm>(settings, *registry);
        form->show();
        return *form;
    }
    // Each accessor finds its child by object name on every call, so it always reaches the current
    // form.
    QSpinBox& Spq() { return Child<QSpinBox>(*form, "RxSpinEdit1"); }
    QSpinBox& Qpl() { return Child<QSpinBox>(*form, "RxSpinEdit2"); }
    QCheckBox& BlankMaps() { return Child<QCheckBox>(*form, "ClearedmapsCheckBox"); }
    void ClickOk() { QTest::mouseClick(&Child<QPushButton>(*form, "OkButton"), Qt::LeftButton); }

    std::unique_ptr<TDifficultyForm> form;
};

struct ShowCase {
    const char* Name;
    QByteArray Store;
    int Spq, Qpl;
    bool Blank;
    QPoint Position;
};

// Hex values: SPQ 0x2d is 45 and is held to 30, while QPL 1 is raised to 3. 0xffffffff reads as -1
// and becomes 2, and 0x63 is 99 and becomes 50. With no stored values the controller gives 12 and
// 8, and with no stored place the dialog opens at the design position (154, 51).
const ShowCase kShowCases[] = {
    {"every value stored",
     KeyLine("") + "\"UserName\"=\"anna\"\r\n" + KeyLine("anna\\Difficulty") +
         "\"SPQ\"=dword:0000000f\r\n\"QPL\"=dword:00000014\r\n\"ClearedMaps\"=dword:00000001\r\n" +
         KeyLine("anna\\Forms") + "\"DifficultyLeft\"=dword:00000064\r\n\"DifficultyTop\"=dword:0000003c\r\n",
     15, 20, true, {100, 60}},
    {"values beyond the ranges are held to them",
     KeyLine("") + "\"UserName\"=\"anna\"\r\n" + KeyLine("anna\\Difficulty") +
         "\"SPQ\"=dword:0000002d\r\n\"QPL\"=dword:00000001\r\n",
     30, 3, false, {154, 51}},
    {"the other bounds", KeyLine("Difficulty") + "\"SPQ\"=dword:ffffffff\r\n\"QPL\"=dword:00000063\r\n", 2, 50,
     false, {154, 51}},
    {"nothing stored: the controller's defaults", QByteArray(), 12, 8, false, {154, 51}},
};

TEST_F(DifficultyForm, ShowsWhatTheStoreHolds)
{
    for (const ShowCase& c : kShowCases) {
        SCOPED_TRACE(c.Name);
        WriteStore(c.Store);
        Open();
        EXPECT_EQ(form->windowTitle(), "Game Speed");
        EXPECT_EQ(Spq().value(), c.Spq);
        EXPECT_EQ(Qpl().value(), c.Qpl);
        EXPECT_EQ(BlankMaps().isChecked(), c.Blank);
        EXPECT_EQ(BlankMaps().text(), "Blank Maps");
        EXPECT_EQ(form->pos(), c.Position);
        form.reset();
    }
}

// Typed text, or a value set from outside when Typed is null.
struct Entry {
    const char* Typed;
    int Set;
};

// With Typed null, setValue is used and the spin box clamps the value itself. Otherwise the text
// is selected, erased with Backspace and the new text typed, so an empty Typed leaves the field
// with no number.
void Enter(QSpinBox& edit, const Entry& entry)
{
    if (!entry.Typed) {
        edit.setValue(entry.Set);
        return;
    }
    edit.findChild<QLineEdit*>()->selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QString::fromLatin1(entry.Typed));
}

struct OkCase {
    const char* Name;
    Entry SpqEntry, QplEntry;
    int Spq, Qpl;
};

// Empty text and typed values below the range both give the lower bounds, 2 and 3. Setting 45 and
// 99 from code gives the upper bounds, 30 and 50.
const OkCase kOkCases[] = {
    {"typed values in range", {"7", 0}, {"25", 0}, 7, 25},
    {"typed bounds", {"2", 0}, {"50", 0}, 2, 50},
    {"no number counts as the lower bound", {"", 0}, {"", 0}, 2, 3},
    {"typed below the range", {"1", 0}, {"2", 0}, 2, 3},
    {"set above the range", {nullptr, 45}, {nullptr, 99}, 30, 50},
    {"set below the range", {nullptr, 0}, {nullptr, -4}, 2, 3},
};

TEST_F(DifficultyForm, OkStoresTheValuesHeldToTheirRanges)
{
    for (const OkCase& c : kOkCases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a store that holds only a user, so the snapshot lets the test
        // check that OK changes only the Difficulty and Forms sections.
        WriteStore(KeyLine("") + "\"UserName\"=\"anna\"\r\n" + KeyLine("anna") + "\"(Standard)\"=\"\"\r\n");
        const StoreKeys before = Store();
        Open();
        Enter(Spq(), c.SpqEntry);
        Enter(Qpl(), c.QplEntry);
        BlankMaps().setChecked(true);
        form->move(210, 90);
        ClickOk();

        EXPECT_FALSE(form->isVisible());
        StoreKeys expected = before;
        expected["anna\\Difficulty"] = {{"SPQ", Dword(c.Spq)}, {"QPL", Dword(c.Qpl)}, {"ClearedMaps", Dword(1)}};
        expected["anna\\Forms"] = {{"DifficultyLeft", Dword(210)}, {"DifficultyTop", Dword(90)}};
        EXPECT_EQ(StoreDifferences(expected, Store()), QStringList());
        EXPECT_EQ(std::tuple(controller->SPQ, controller->QPL, controller->ClearedMaps),
                  std::tuple(c.Spq, c.Qpl, true));
        form.reset();
    }
}

// With no user in the store, the sections sit under the product key. The clamped SPQ of 30, the
// default QPL of 8 and the design position are all written on OK.
TEST_F(DifficultyForm, StoredSpqAboveTheRangeIsStoredBackAsTheBound)
{
    WriteStore(KeyLine("Difficulty") + "\"SPQ\"=dword:0000002d\r\n\"ClearedMaps\"=dword:00000001\r\n");
    Open();
    EXPECT_EQ(Spq().value(), 30);
    BlankMaps().setChecked(false);
    ClickOk();
    const StoreKeys store = Store();
    EXPECT_EQ(store.at("Difficulty").at("SPQ"), Dword(30));
    EXPECT_EQ(store.at("Difficulty").at("QPL"), Dword(8));
    EXPECT_EQ(store.at("Difficulty").at("ClearedMaps"), Dword(0));
    EXPECT_EQ(store.at("Forms").at("DifficultyLeft"), Dword(154)); // the design position, no user chosen yet
}

TEST_F(DifficultyForm, LeavingWithoutOkStoresNothingAndChangesNothing)
{
    const std::pair<const char*, std::function<void(TDifficultyForm&)>> leaves[] = {
        {"Cancel", [](TDifficultyForm& f) { QTest::mouseClick(&Child<QPushButton>(f, "CancelButton"), Qt::LeftButton); }},
        {"Esc", [](TDifficultyForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"frame close", [](TDifficultyForm& f) { f.close(); }},
    };
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        WriteStore(KeyLine("") + "\"UserName\"=\"anna\"\r\n" + KeyLine("anna\\Difficulty") + "\"SPQ\"=dword:0000000f\r\n");
        const QByteArray before = StoreBytes();
        Open();
        Spq().setValue(5);
        Qpl().setValue(40);
        BlankMaps().setChecked(true);
        form->move(300, 300);
        leave(*form);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(StoreBytes(), before);
        // After leaving, the controller still holds the stored SPQ of 15 and the defaults of 8 and
        // false.
        EXPECT_EQ(std::tuple(controller->SPQ, controller->QPL, controller->ClearedMaps), std::tuple(15, 8, false));

        // Shown again, it shows the held values, not the abandoned ones.
        form->show();
        // Shown again, the widgets are set from the controller, not from the edits that were
        // abandoned.
        EXPECT_EQ(std::tuple(Spq().value(), Qpl().value(), BlankMaps().isChecked()), std::tuple(15, 8, false));
        form.reset();
    }
}

// The place is the frame's corner. A window manager frames the dialog only
// after it is shown (here a title bar of 20 and borders of 1): the dialog
// comes back where it was left, start after start, and so does the stored
// place.
TEST_F(DifficultyForm, TheDialogComesBackWhereItWasLeftStartAfterStart)
{
    WriteStore(KeyLine("Forms") + "\"DifficultyLeft\"=dword:00000064\r\n\"DifficultyTop\"=dword:0000003c\r\n");
    const QMargins frame(1, 20, 1, 1);
    bool framed = false;
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(start);
        // A new controller and form on each pass stand for a restart that reads the store written
        // by the last OK.
        TZarnController& settings = MakeSettings(); // a start: the settings read anew
        form = std::make_unique<TDifficultyForm>(settings, *registry);
        framed = false;
        // The hook gives zero margins until framed is set, like a window manager that adds the
        // frame only after the window is shown.
        form->FramePlace().WhenFramed().FrameMargins = [&] { return framed ? frame : QMargins(); };
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        framed = true;
        QExposeEvent exposed(QRect(QPoint(), form->size()));
        // This expose event arrives once the frame is known, so the form can place itself again
        // with the real margins.
        QApplication::sendEvent(form->windowHandle(), &exposed);
        // The client area sits inside the frame: (100 + 1, 60 + 20) is (101, 80). Storing back
        // (100, 60) each time keeps the window from creeping by the frame size on each start.
        EXPECT_EQ(form->geometry().topLeft(), QPoint(101, 80));
        ClickOk();
        EXPECT_EQ(Store().at("Forms").at("DifficultyLeft"), Dword(100));
        EXPECT_EQ(Store().at("Forms").at("DifficultyTop"), Dword(60));
        form.reset();
    }
}

} // namespace
