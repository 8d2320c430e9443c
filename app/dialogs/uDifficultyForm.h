#pragma once
// "Game Speed": seconds per question (2..30), questions per level (3..50)
// and "Blank Maps". OK stores them in the controller and the registry;
// Cancel and closing keep everything as it was. Created once and shown
// without modality (show(), or ShowForm of AppForms.h).

#include "dialogs/OptionDialog.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class TKxReg;
class TZarnController;

class TDifficultyForm : public TOptionDialog {
    Q_OBJECT
public:
    TDifficultyForm(TZarnController& controller, TKxReg& registry, QWidget* parent = nullptr);

private:
    void FormShow() override;
    void OkButtonClick();

    TZarnController& FController;
    QSpinBox* RxSpinEdit1;
    QSpinBox* RxSpinEdit2;
    QCheckBox* ClearedmapsCheckBox;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};
