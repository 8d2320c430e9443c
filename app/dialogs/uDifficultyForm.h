#pragma once
// "Game Speed": seconds per question (2..30), questions per level (3..50)
// and "Blank Maps". OK stores them in the controller and the registry;
// Cancel and closing keep everything as it was. Created once and shown
// without modality (show(), or ShowForm of AppForms.h).

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;
class TKxReg;
class TZarnController;

class TDifficultyForm : public QDialog {
    Q_OBJECT
public:
    TDifficultyForm(TZarnController& controller, TKxReg& registry, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void OkButtonClick();

    TZarnController& FController;
    TKxReg& FRegistry;
    QSpinBox* RxSpinEdit1;
    QSpinBox* RxSpinEdit2;
    QCheckBox* ClearedmapsCheckBox;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};
