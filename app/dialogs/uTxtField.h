#pragma once
// A one-line text prompt, shown modally (exec()) by its owner, which then
// reads Canceled and EnteredText. OK and Enter give the typed text; Cancel,
// Esc and closing the window by its frame all count as cancelled.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class TTextFieldDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTextFieldDialog(QWidget* parent = nullptr);

    bool Canceled = false;
    QString EnteredText;

    void accept() override;
    // Cancel, Esc and the frame's close button all come here.
    void reject() override;

private:
    void OKBtnClick();
    void CancelBtnClick();

    QLineEdit* Edit1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};
