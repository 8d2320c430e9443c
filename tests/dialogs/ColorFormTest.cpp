/*
 * Tests for the Environment Options dialog, built on SettingsFixture. Each test writes a
 * registry-style store file, reads it into a controller with MakeSettings, opens TColorForm on
 * that controller and registry, then compares the widgets, the store file and the controller. Font
 * and file dialogs come from the fixture's dialogs queues; an empty queue acts as a cancelled
 * dialog. The cases cover loading, OK writing exactly the button, interface and position values,
 * the three ways out that store nothing, and a store write that fails.
 */
#include "SettingsFixture.h"

#include "widgets/ColorComboBox.h"
#include "widgets/FilenameEdit.h"
#include "widgets/LinkLabel.h"
#include "quiz/OvalButton.h"
#include "dialogs/uColorForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// The full expected state of the dialog for one Check. Width may be negative, colours are TColor
// values with red in the low byte, and Position is the window's top-left.
struct Shown {
    QString Caption;
    int Width;
    TColor Face, Sel, FontColor;
    QString FontName;
    int FontSize;
    TFontStyles Styles;
    QString FaceName, SelName; // texts of the two colour boxes
    QString Music;
    bool MusicOn, SoundOn, NormalScroll, NormalZoom;
    QPoint Position;
};

struct ShowCase {
    const char* Name;
    QByteArray Store;
    Shown Expected;
};

class ColorForm : public SettingsFixture {
protected:
    // Reads the settings anew from storePath on each call and replaces any earlier form, so an
    // Open after WriteStore shows the newly written store.
    TColorForm& Open()
    {
        TZarnController& settings = MakeSettings();
        form = std::make_unique<TColorForm>(settings, *registry);
        form->show();
        return *form;
    }
    void Check(const Shown& e)
    {
        const TOvalButton& preview = Child<TOvalButton>(*form, "OvalButton1");
        EXPECT_EQ(preview.Caption(), e.Caption);
        // The spin box keeps a negative width but the preview cannot have one: a width of -20
        // shows as 0.
        EXPECT_EQ(preview.width(), std::max(0, e.Width)); // a width below 0 shows as none
        EXPECT_EQ(preview.height(), 50);
        EXPECT_EQ(preview.Color(), e.Face);
        EXPECT_EQ(preview.FontColor(), e.FontColor);
        EXPECT_EQ(preview.font().family(), e.FontName);
        EXPECT_EQ(preview.font().pointSize(), e.FontSize);
        // TFontStyles reduces a font to four flags, first bold and last strike-out. A stored
        // FontStyle of 3 sets the first two flags and 0xC sets the last two.
        EXPECT_EQ(TFontStyles::Of(preview.font()), e.Styles);
        EXPECT_EQ(Child<QSpinBox>(*form, "RxSpinEdit1").value(), e.Width);
        const auto& face = Child<TColorComboBox>(*form, "ColorComboBox1");
        EXPECT_EQ(face.ColorValue(), e.Face);
        EXPECT_EQ(face.currentText(), e.FaceName);
        const auto& sel = Child<TColorComboBox>(*form, "ColorComboBox2");
        EXPECT_EQ(sel.ColorValue(), e.Sel);
        EXPECT_EQ(sel.currentText(), e.SelName);
        EXPECT_EQ(Child<TColorComboBox>(*form, "FontColorComboBox").ColorValue(), e.FontColor);
        // The link shows the font, underlined and blue.
        const auto& link = Child<TLinkLabel>(*form, "Label4");
        EXPECT_EQ(link.text(), "Font");
        EXPECT_EQ(link.font().family(), e.FontName);
        EXPECT_EQ(link.font().pointSize(), e.FontSize);
        EXPECT_TRUE(link.font().underline());
        EXPECT_EQ(link.font().bold(), e.Styles.Bold);
        EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_EQ(Child<TFilenameEdit>(*form, "FilenameEdit1").FileName(), e.Music);
        EXPECT_EQ(Child<QCheckBox>(*form, "CheckBox1").isChecked(), e.MusicOn);
        EXPECT_EQ(Child<QCheckBox>(*form, "SoundCheckBox").isChecked(), e.SoundOn);
        EXPECT_EQ(Child<QCheckBox>(*form, "CheckBox2").isChecked(), e.NormalScroll);
        // The hidden NormalScroll box is still loaded from the store, so its checked state is
        // tested even though it cannot be seen.
        EXPECT_FALSE(Child<QCheckBox>(*form, "CheckBox2").isVisible());
        EXPECT_EQ(Child<QCheckBox>(*form, "CheckBox3").isChecked(), e.NormalZoom);
        EXPECT_EQ(form->pos(), e.Position);
    }

    std::unique_ptr<TColorForm> form;
};

// Stored dwords are hex: ButtonWidth 0xc8 is 200, FontSize 0x12 is 18, and the position 0x64, 0x32
// is (100, 50). In the second case there is no UserName, so the sections sit under the product key
// and the caption is empty. Values it leaves out take the defaults: width 180, size 14, music on,
// normal zoom on.
const ShowCase kShowCases[] = {
    {"a user with every value stored",
     KeyLine("") + "\"UserName\"=\"anna\"\r\n" + KeyLine("anna\\ButtonOptions") +
         "\"ButtonWidth\"=dword:000000c8\r\n\"SelColor\"=dword:00800000\r\n\"FaceColor\"=dword:000000ff\r\n"
         "\"FontColor\"=dword:00ff0000\r\n\"FontSize\"=dword:00000012\r\n\"FontName\"=\"DejaVu Serif\"\r\n"
         "\"FontStyle\"=dword:00000003\r\n" +
         KeyLine("anna\\InterfaceOptions") +
         "\"NormalScroll\"=dword:00000001\r\n\"NormalZoom\"=dword:00000000\r\n\"MusicOn\"=dword:00000000\r\n"
         "\"SoundOn\"=dword:00000001\r\n\"MusicFileName\"=\"/music/tune.mp3\"\r\n" +
         KeyLine("anna\\Forms") + "\"ColorLeft\"=dword:00000064\r\n\"ColorTop\"=dword:00000032\r\n",
     {"anna", 200, 0x0000FF, 0x800000, 0xFF0000, "DejaVu Serif", 18, {true, true, false, false}, "Red", "Navy",
      "/music/tune.mp3", false, true, true, false, {100, 50}}},
    {"no user chosen yet: sections under the product key, colours without a name",
     KeyLine("") + KeyLine("ButtonOptions") +
         "\"SelColor\"=dword:0000ff00\r\n\"FaceColor\"=dword:00123456\r\n\"FontColor\"=dword:00654321\r\n"
         "\"FontStyle\"=dword:0000000c\r\n" +
         KeyLine("InterfaceOptions") + "\"SoundOn\"=dword:00000000\r\n\"MusicFileName\"=\"\"\r\n" + KeyLine("Forms") +
         "\"ColorLeft\"=dword:00000007\r\n\"ColorTop\"=dword:00000009\r\n",
     // The section without "FontName" reads as the empty name: Qt's default font.
     {"", 180, 0x123456, 0x00FF00, 0x654321, "", 14, {false, false, true, true}, "Custom", "Lime", "", true,
      false, false, true, {7, 9}}},
};

TEST_F(ColorForm, ShowsWhatTheStoreHolds)
{
    // Each case resets the form, so the next Open reads that case's store from scratch.
    for (const ShowCase& c : kShowCases) {
        SCOPED_TRACE(c.Name);
        WriteStore(c.Store);
        Open();
        EXPECT_EQ(form->windowTitle(), "Environment Options");
        Check(c.Expected);
        form.reset();
    }
}

TEST_F(ColorForm, FirstStartShowsTheDefaultsAtTheDesignPosition)
{
    Open();
    // With no store file at all, the user is "default" and the values are the controller's
    // defaults. These include the font colour 0x000080 (Maroon), the music file in Folder(), and
    // the design position (169, 105).
    Check({"default", 180, 0x00FFFF, 0x008000, 0x000080, "Arial", 14, {}, "Yellow", "Green",
           Folder() + "Macaren2.mid", true, true, false, true, {169, 105}});
    EXPECT_FALSE(QFile::exists(storePath)); // showing writes nothing
}

// A store with a user, an empty "(Standard)" value, one interface value and a Difficulty value.
// The OK test checks that values the dialog does not own come through unchanged.
const QByteArray kAnna = KeyLine("") + "\"UserName\"=\"anna\"\r\n" + KeyLine("anna") + "\"(Standard)\"=\"\"\r\n" +
                         KeyLine("anna\\InterfaceOptions") + "\"NormalScroll\"=dword:00000001\r\n" +
                         KeyLine("anna\\Difficulty") + "\"SPQ\"=dword:0000000f\r\n";

TEST_F(ColorForm, OkStoresEveryValueAndNothingElse)
{
    WriteStore(kAnna);
    const StoreKeys before = Store();
    Open();

    QSpinBox& width = Child<QSpinBox>(*form, "RxSpinEdit1");
    width.findChild<QLineEdit*>()->selectAll();
    // Selecting all the text first makes the typed text replace the value; "-20" being accepted
    // shows the spin box's range takes negative widths.
    QTest::keyClicks(&width, "-20"); // any width, also below 0
    Child<TColorComboBox>(*form, "ColorComboBox1").setCurrentIndex(9); // Red
    Child<TColorComboBox>(*form, "ColorComboBox2").setCurrentIndex(4); // Navy
    Child<TColorComboBox>(*form, "FontColorComboBox").setCurrentIndex(5); // Purple
    QFont chosen(QStringLiteral("Liberation Mono"), 11);
    chosen.setBold(true);
    chosen.setStrikeOut(true);
    // The next font dialog, opened by clicking the Label4 link, returns this queued font.
    dialogs.Fonts.push_back(chosen);
    QTest::mouseClick(&Child<TLinkLabel>(*form, "Label4"), Qt::LeftButton);
    dialogs.FileNames.push_back(QStringLiteral("/home/anna/song.mid"));
    // The browse button's file dialog returns this queued path.
    QTest::mouseClick(Child<TFilenameEdit>(*form, "FilenameEdit1").BrowseButton(), Qt::LeftButton);
    Child<QCheckBox>(*form, "CheckBox1").setChecked(false);
    Child<QCheckBox>(*form, "SoundCheckBox").setChecked(false);
    Child<QCheckBox>(*form, "CheckBox3").setChecked(false);
    form->move(240, 130);
    QTest::mouseClick(&Child<QPushButton>(*form, "OkButton"), Qt::LeftButton);

    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs.Errors.isEmpty()) << dialogs.Errors.join(u'\n').toStdString();
    // The expected store is the snapshot from before with three sections replaced whole;
    // StoreDifferences returns an empty list only when every key matches.
    StoreKeys expected = before;
    expected["anna\\ButtonOptions"] = {{"SelColor", Dword(0x800000)},  {"ButtonWidth", Dword(-20)},
                                       {"FaceColor", Dword(0x0000FF)}, {"FontColor", Dword(0x800080)},
                                       {"FontSize", Dword(11)},        {"FontStyle", Dword(9)},
                                       {"FontName", Text("Liberation Mono")}};
    expected["anna\\InterfaceOptions"] = {{"NormalScroll", Dword(1)}, // invisible: stored as shown
                                          {"NormalZoom", Dword(0)},
                                          {"MusicOn", Dword(0)},
                                          {"SoundOn", Dword(0)},
                                          {"MusicFileName", Text("/home/anna/song.mid")}};
    expected["anna\\Forms"] = {{"ColorLeft", Dword(240)}, {"ColorTop", Dword(130)}};
    EXPECT_EQ(StoreDifferences(expected, Store()), QStringList());

    const TZarnController& c = *controller;
    EXPECT_EQ(c.ButtonWidth, -20);
    // OK also updates the controller in memory with the same values it writes to the store.
    EXPECT_EQ(std::tuple(c.FaceColor, c.SelColor, c.ButtonFontColor), std::tuple(0x0000FF, 0x800000, 0x800080));
    EXPECT_EQ(c.ButtonFont.family(), "Liberation Mono");
    EXPECT_EQ(c.ButtonFont.pointSize(), 11);
    EXPECT_EQ(TFontStyles::Of(c.ButtonFont), (TFontStyles{true, false, false, true}));
    EXPECT_EQ(c.MusicFileName, "/home/anna/song.mid");
    EXPECT_EQ(std::tuple(c.MusicOn, c.SoundOn, c.NormalScroll, c.NormalZoom), std::tuple(false, false, true, false));

    // Shown again, the dialog holds what was stored.
    form->show();
    // Opened again, the dialog reloads from the controller, including the negative width that the
    // preview shows as 0.
    Check({"anna", -20, 0x0000FF, 0x800000, 0x800080, "Liberation Mono", 11, {true, false, false, true},
           "Red", "Navy", "/home/anna/song.mid", false, false, true, false, {240, 130}});
}

// The ways to leave without storing.
const std::pair<const char*, std::function<void(TColorForm&)>> kCancels[] = {
    {"Cancel", [](TColorForm& f) { QTest::mouseClick(&Child<QPushButton>(f, "CancelButton"), Qt::LeftButton); }},
    {"Esc", [](TColorForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
    {"frame close", [](TColorForm& f) { f.close(); }},
};

TEST_F(ColorForm, LeavingWithoutOkStoresNothingAndChangesNothing)
{
    // For each way out, the store is rewritten and its raw bytes kept. The bytes must not change,
    // and because kAnna holds no button values the controller must still hold the defaults.
    for (const auto& [name, leave] : kCancels) {
        SCOPED_TRACE(name);
        WriteStore(kAnna);
        const QByteArray before = StoreBytes();
        Open();
        Child<QSpinBox>(*form, "RxSpinEdit1").setValue(55);
        Child<TColorComboBox>(*form, "ColorComboBox1").setCurrentIndex(0);
        Child<TColorComboBox>(*form, "ColorComboBox2").setCurrentIndex(0);
        Child<TColorComboBox>(*form, "FontColorComboBox").setCurrentIndex(15);
        dialogs.Fonts.push_back(QFont(QStringLiteral("Liberation Mono"), 30));
        QTest::mouseClick(&Child<TLinkLabel>(*form, "Label4"), Qt::LeftButton);
        Child<QCheckBox>(*form, "CheckBox1").setChecked(false);
        Child<QCheckBox>(*form, "CheckBox3").setChecked(false);
        form->move(300, 300);
        leave(*form);

        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(StoreBytes(), before);
        const TZarnController& c = *controller;
        EXPECT_EQ(c.ButtonWidth, 180);
        EXPECT_EQ(std::tuple(c.FaceColor, c.SelColor, c.ButtonFontColor), std::tuple(0x00FFFF, 0x008000, 0x000080));
        EXPECT_EQ(c.ButtonFont.family(), "Arial");
        EXPECT_EQ(c.ButtonFont.pointSize(), 14);
        EXPECT_EQ(std::tuple(c.MusicOn, c.NormalZoom), std::tuple(true, true));
        form.reset();
    }
}

// A font accepted with OK is stored; a second font, previewed and then cancelled, must change
// neither the controller nor the store. With no store file, OK writes under the "default" user.
TEST_F(ColorForm, FontConfirmedByOkSurvivesACancelledSecondChange)
{
    Open();
    dialogs.Fonts.push_back(QFont(QStringLiteral("DejaVu Sans Mono"), 20));
    QTest::mouseClick(&Child<TLinkLabel>(*form, "Label4"), Qt::LeftButton);
    QTest::mouseClick(&Child<QPushButton>(*form, "OkButton"), Qt::LeftButton);
    form->show();
    dialogs.Fonts.push_back(QFont(QStringLiteral("Liberation Serif"), 9));
    QTest::mouseClick(&Child<TLinkLabel>(*form, "Label4"), Qt::LeftButton);
    EXPECT_EQ(Child<TOvalButton>(*form, "OvalButton1").font().family(), "Liberation Serif");
    QTest::mouseClick(&Child<QPushButton>(*form, "CancelButton"), Qt::LeftButton);
    EXPECT_EQ(controller->ButtonFont.family(), "DejaVu Sans Mono");
    EXPECT_EQ(controller->ButtonFont.pointSize(), 20);
    EXPECT_EQ(Store()["default\\ButtonOptions"]["FontName"], Text("DejaVu Sans Mono"));
}

TEST_F(ColorForm, PreviewFollowsWidthFaceColourAndFont)
{
    Open();
    TOvalButton& preview = Child<TOvalButton>(*form, "OvalButton1");
    Child<QSpinBox>(*form, "RxSpinEdit1").setValue(250);
    EXPECT_EQ(preview.width(), 250);
    Child<QSpinBox>(*form, "RxSpinEdit1").stepUp();
    // The spin box steps by 5: 250 becomes 255.
    EXPECT_EQ(preview.width(), 255); // steps of 5
    Child<TColorComboBox>(*form, "ColorComboBox1").setCurrentIndex(12); // Blue
    EXPECT_EQ(preview.Color(), 0xFF0000);
    // Only the first colour box feeds the preview, so changing the selection colour leaves Blue in
    // place.
    Child<TColorComboBox>(*form, "ColorComboBox2").setCurrentIndex(0); // the selected colour is not previewed
    EXPECT_EQ(preview.Color(), 0xFF0000);

    // A cancelled font dialog changes no font but sets the face colour from
    // the first colour box again.
    preview.SetColor(0x000000);
    QTest::mouseClick(&Child<TLinkLabel>(*form, "Label4"), Qt::LeftButton);
    EXPECT_EQ(preview.Color(), 0xFF0000);
    EXPECT_EQ(preview.font().family(), "Arial");
    EXPECT_EQ(Child<TLinkLabel>(*form, "Label4").font().family(), "Arial");

    // A font given in pixels is kept in points.
    QFont pixels(QStringLiteral("DejaVu Sans"));
    // QFont::pointSize() returns -1 for a font whose size is given in pixels, so a positive point
    // size shows the form turned the size into points.
    pixels.setPixelSize(30);
    dialogs.Fonts.push_back(pixels);
    QTest::mouseClick(&Child<TLinkLabel>(*form, "Label4"), Qt::LeftButton);
    EXPECT_EQ(preview.font().family(), "DejaVu Sans");
    EXPECT_GT(preview.font().pointSize(), 0);
}

TEST_F(ColorForm, CancelledFileDialogKeepsTheMusicFile)
{
    Open();
    // The FileNames queue is empty, so the file dialog counts as cancelled and the default music
    // file stays.
    QTest::mouseClick(Child<TFilenameEdit>(*form, "FilenameEdit1").BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(Child<TFilenameEdit>(*form, "FilenameEdit1").FileName(), Folder() + "Macaren2.mid");
}

TEST_F(ColorForm, FailedStoreWriteShowsTheErrorChangesNothingAndStaysOpen)
{
    // The store's folder is a file: every write fails.
    WriteBytes(storeDir.filePath("blocked"), "x");
    storePath = storeDir.filePath("blocked/registry.reg");
    Open();
    Child<QSpinBox>(*form, "RxSpinEdit1").setValue(300);
    Child<QCheckBox>(*form, "CheckBox1").setChecked(false);
    QTest::mouseClick(&Child<QPushButton>(*form, "OkButton"), Qt::LeftButton);
    // Exactly one error box is shown, the dialog stays open, and the controller keeps its old
    // width and music setting.
    EXPECT_EQ(dialogs.Errors.size(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(controller->ButtonWidth, 180); // the position is the first write
    EXPECT_TRUE(controller->MusicOn);
}

} // namespace
