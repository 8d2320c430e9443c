/*
 * Builds the Environment Options dialog and moves values between it and the controller. FormShow
 * copies the controller's button look, music file and switches into the widgets and into the
 * preview button. The change handlers restyle only the preview. OK takes the preview's face
 * colour, font and font colour, plus the other widgets' values, back into the controller and then
 * saves two option groups. Between a showing and OK, the preview button is the store for the face
 * colour, font and font colour, and the combo boxes only feed it.
 */
#include "dialogs/uColorForm.h"

#include "widgets/ColorComboBox.h"
#include "widgets/FilenameEdit.h"
#include "settings/FormPlacement.h"
#include "widgets/LinkLabel.h"
#include "quiz/OvalButton.h"
#include "settings/uZarnController.h"

#include "gui/ToolIcons.h"
#include "gui/Dialogs.h"
#include "gui/EventGuard.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <limits>

namespace {

constexpr TColor kTeal = 0x808000;
constexpr TColor kBlue = 0xFF0000;
// The preview area is 10 taller than this and the button sits at y 5, leaving 5 above and below
// it.
constexpr int kPreviewHeight = 50;

// Takes the font by value and returns a bold copy, leaving the widget's own font alone until it is
// set.
QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

// Only the corner is kept, under ColorLeft and ColorTop; the empty size names make the placement
// helpers skip width and height, so the fixed layout size stands.
TColorForm::TColorForm(TZarnController& controller, TKxReg& registry, QWidget* parent)
    : TOptionDialog(registry, {QStringLiteral("ColorLeft"), QStringLiteral("ColorTop"), {}, {}}, parent),
      FController(controller)
{
    setWindowTitle(QStringLiteral("Environment Options"));

    auto* label1 = new QLabel(QStringLiteral("Button Width"), this);
    RxSpinEdit1 = new QSpinBox(this);
    RxSpinEdit1->setObjectName(QStringLiteral("RxSpinEdit1"));
    // Any width is accepted, also 0 or below.
    RxSpinEdit1->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    RxSpinEdit1->setSingleStep(5);
    // This is set before the valueChanged connection at the end of the constructor, so it resizes
    // no preview; FormShow sets it again at every showing.
    RxSpinEdit1->setValue(FController.ButtonWidth);

    auto* label2 = new QLabel(QStringLiteral("Color when not\nselected"), this);
    ColorComboBox1 = new TColorComboBox(this);
    ColorComboBox1->setObjectName(QStringLiteral("ColorComboBox1"));
    auto* label3 = new QLabel(QStringLiteral("Color when\nselected"), this);
    ColorComboBox2 = new TColorComboBox(this);
    ColorComboBox2->setObjectName(QStringLiteral("ColorComboBox2"));

    Label4 = new TLinkLabel(QStringLiteral("Font"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont linkFont = Label4->font();
    linkFont.setUnderline(true);
    // A font given in pixels reports no point size and gets 14 points; otherwise the size grows by
    // 4, e.g. 9 becomes 13.
    linkFont.setPointSize(linkFont.pointSize() > 0 ? linkFont.pointSize() + 4 : 14);
    Label4->setFont(linkFont);
    // Until the first showing, when ShowFontOnLink sets the controller's font and kBlue, the link
    // keeps this enlarged font and kTeal.
    Label4->SetFontColor(kTeal);
    // The font dialog gives no colour, so the font colour has its own box.
    auto* fontColorLabel = new QLabel(QStringLiteral("Font Color"), this);
    FontColorComboBox = new TColorComboBox(this);
    FontColorComboBox->setObjectName(QStringLiteral("FontColorComboBox"));

    // The preview sits in an area of its own that clips it, since the width
    // has no limit.
    auto* previewArea = new QWidget(this);
    previewArea->setMinimumSize(260, kPreviewHeight + 10);
    OvalButton1 = new TOvalButton(previewArea);
    OvalButton1->setObjectName(QStringLiteral("OvalButton1"));
    // The width of 193 lasts only until FormShow resizes the preview to the controller's button
    // width.
    OvalButton1->setGeometry(0, 5, 193, kPreviewHeight);

    auto* label5 = new QLabel(QStringLiteral("Music  Filename"), this);
    FilenameEdit1 = new TFilenameEdit(this);
    FilenameEdit1->setObjectName(QStringLiteral("FilenameEdit1"));
    FilenameEdit1->SetFilter(QStringLiteral("Midi files (*.mid);;MP3 files (*.mp3);;All files (*)"));

    CheckBox1 = new QCheckBox(QStringLiteral("Music On"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    SoundCheckBox = new QCheckBox(QStringLiteral("Sound On"), this);
    SoundCheckBox->setObjectName(QStringLiteral("SoundCheckBox"));
    CheckBox2 = new QCheckBox(QStringLiteral("Normal Scroll"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setVisible(false); // kept only to store the value back as shown
    CheckBox3 = new QCheckBox(QStringLiteral("Normal Zoom"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));

    OkButton = new QPushButton(ToolIcon(TToolGlyph::Check), QStringLiteral("Ok"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setFont(Bold(OkButton->font()));
    OkButton->setDefault(true);
    CancelButton =
        new QPushButton(ToolIcon(TToolGlyph::Close), QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setFont(Bold(CancelButton->font()));

    auto* looks = new QGridLayout;
    looks->addWidget(label1, 0, 0);
    looks->addWidget(RxSpinEdit1, 0, 1);
    looks->addWidget(label2, 1, 0);
    looks->addWidget(ColorComboBox1, 1, 1);
    looks->addWidget(label3, 2, 0);
    looks->addWidget(ColorComboBox2, 2, 1);
    looks->addWidget(Label4, 3, 0);
    looks->addWidget(fontColorLabel, 4, 0);
    looks->addWidget(FontColorComboBox, 4, 1);
    looks->addWidget(previewArea, 0, 2, 5, 1);
    looks->setColumnStretch(2, 1);

    auto* music = new QHBoxLayout;
    music->addWidget(label5);
    music->addWidget(FilenameEdit1, 1);

    auto* switches = new QHBoxLayout;
    switches->addWidget(CheckBox1);
    switches->addWidget(SoundCheckBox);
    switches->addWidget(CheckBox2);
    switches->addWidget(CheckBox3);
    switches->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);

    auto* content = new QVBoxLayout;
    content->addLayout(looks);
    content->addLayout(music);
    content->addLayout(switches);
    content->addStretch(1);
    content->addLayout(buttons);
    SetFixedDialogLayout(*this, content, QSize(555, 265));
    // A first position only; ReadPlacement in FormShow replaces it when the registry holds a
    // corner.
    move(169, 105);

    // Only the spin box, OK and Cancel use Qt signals; the colour boxes and the link take
    // callbacks. ColorComboBox2 has no handler, because the selected colour is not shown on the
    // preview and only OK reads it.
    connect(RxSpinEdit1, &QSpinBox::valueChanged, this, Guarded([this] { RxSpinEdit1Change(); }));
    ColorComboBox1->OnChange = [this](QObject*) { ColorComboBox1Change(); };
    FontColorComboBox->OnChange = [this](QObject*) { FontColorComboBoxChange(); };
    Label4->OnClick = [this](QObject*) { Label4Click(); };
    connect(OkButton, &QPushButton::clicked, this, Guarded([this] { OkButtonClick(); }));
    connect(CancelButton, &QPushButton::clicked, this, Guarded([this] { reject(); }));
}

void TColorForm::FormShow()
{
    // Placement is read at every showing, so a place stored by an earlier OK is taken up again.
    ReadPlacement();

    // The preview is filled first, because two of the combo boxes below take their colours back
    // from it.
    OvalButton1->SetCaption(FController.GetUserName());
    OvalButton1->SetColor(FController.FaceColor);
    // A width of zero or below gives a preview of no width, e.g. -20 becomes 0, while the spin box
    // still shows -20.
    OvalButton1->resize(std::max(0, FController.ButtonWidth), kPreviewHeight);
    OvalButton1->setFont(FController.ButtonFont);
    OvalButton1->SetFontColor(FController.ButtonFontColor);

    RxSpinEdit1->setValue(FController.ButtonWidth);
    ColorComboBox1->SetColorValue(OvalButton1->Color());
    ColorComboBox2->SetColorValue(FController.SelColor);
    FontColorComboBox->SetColorValue(OvalButton1->FontColor());
    // Replaces the constructor's enlarged link font with the controller's font.
    ShowFontOnLink(FController.ButtonFont);

    FilenameEdit1->SetFileName(FController.MusicFileName);
    CheckBox1->setChecked(FController.MusicOn);
    SoundCheckBox->setChecked(FController.SoundOn);
    // The hidden box is filled too, so that OK writes the stored value back unchanged.
    CheckBox2->setChecked(FController.NormalScroll);
    CheckBox3->setChecked(FController.NormalZoom);
}

void TColorForm::RxSpinEdit1Change()
{
    // Clamped as in FormShow, so a negative entry hides the preview instead of giving it a
    // negative size.
    OvalButton1->resize(std::max(0, RxSpinEdit1->value()), kPreviewHeight);
}

void TColorForm::ColorComboBox1Change()
{
    OvalButton1->SetColor(ColorComboBox1->ColorValue());
}

void TColorForm::FontColorComboBoxChange()
{
    OvalButton1->SetFontColor(FontColorComboBox->ColorValue());
}

void TColorForm::ShowFontOnLink(const QFont& font)
{
    QFont linkFont = font;
    linkFont.setUnderline(true);
    Label4->setFont(linkFont);
    Label4->SetFontColor(kBlue);
}

void TColorForm::Label4Click()
{
    // The dialog starts from the preview's font. Without a chosen font, the preview and the link
    // keep what they had.
    if (std::optional<QFont> chosen = Dialogs().ChooseFont(OvalButton1->font())) {
        // The settings keep point sizes; a font given in pixels gets the
        // point size it shows in.
        if (chosen->pointSize() <= 0)
            chosen->setPointSize(std::max(1, QFontInfo(*chosen).pointSize()));
        OvalButton1->setFont(*chosen);
        ShowFontOnLink(*chosen);
    }
    // Runs whether or not a font was chosen, so the preview's face colour matches ColorComboBox1
    // again.
    OvalButton1->SetColor(ColorComboBox1->ColorValue());
}

void TColorForm::OkButtonClick()
{
    // A value typed but not yet taken counts, as when the edit loses focus.
    RxSpinEdit1->interpretText();
    // The placement is written before any controller value, so a store error raised here leaves
    // the controller unchanged and the dialog open.
    WritePlacement();

    // Stored unclamped: -20 stays -20 in the controller, though the preview showed a width of 0.
    FController.ButtonWidth = RxSpinEdit1->value();
    // The face colour, font and font colour come from the preview, which holds what the combo
    // boxes and the font dialog gave it.
    FController.FaceColor = OvalButton1->Color();
    FController.SelColor = ColorComboBox2->ColorValue();
    FController.ButtonFont = OvalButton1->font();
    FController.ButtonFontColor = OvalButton1->FontColor();
    FController.MusicFileName = FilenameEdit1->FileName();
    FController.MusicOn = CheckBox1->isChecked();
    FController.SoundOn = SoundCheckBox->isChecked();
    FController.NormalScroll = CheckBox2->isChecked();
    FController.NormalZoom = CheckBox3->isChecked();

    // accept comes last, so the dialog closes only after both saves return.
    FController.SaveButtonOptions();
    FController.SaveInterfaceOptions();
    accept();
}
