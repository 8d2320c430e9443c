#pragma once
// "Environment Options": the look of the answer buttons (width, the two
// face colours, font and font colour) with a live preview button, the
// music file, and the music, sound and zoom switches. OK stores them in the
// controller and the registry; Cancel and closing keep everything as it was.
// Created once and shown without modality (show(), or ShowForm of
// AppForms.h).

#include "dialogs/OptionDialog.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class TColorComboBox;
class TFilenameEdit;
class TKxReg;
class TLinkLabel;
class TOvalButton;
class TZarnController;

class TColorForm : public TOptionDialog {
    Q_OBJECT
public:
    TColorForm(TZarnController& controller, TKxReg& registry, QWidget* parent = nullptr);

private:
    void FormShow() override;
    void RxSpinEdit1Change();
    void ColorComboBox1Change();
    void FontColorComboBoxChange();
    void Label4Click();
    void OkButtonClick();
    // The link shows the chosen font, underlined and blue.
    void ShowFontOnLink(const QFont& font);

    TZarnController& FController;
    QSpinBox* RxSpinEdit1;
    TColorComboBox* ColorComboBox1;
    TColorComboBox* ColorComboBox2;
    TColorComboBox* FontColorComboBox;
    TLinkLabel* Label4;
    TOvalButton* OvalButton1;
    TFilenameEdit* FilenameEdit1;
    QCheckBox* CheckBox1;
    QCheckBox* SoundCheckBox;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};
