#pragma once
// "User Name": choose a known user or type a new name. OK switches the
// controller to that user (which loads the user's settings and lists); a
// name that cannot serve as a user is refused with a message and the dialog
// stays open. Created once and shown without modality (show(), or ShowForm of
// AppForms.h).

#include "dialogs/OptionDialog.h"

class QComboBox;
class QPushButton;
class TZarnController;

class TUserForm : public TOptionDialog {
    Q_OBJECT
public:
    explicit TUserForm(TZarnController& controller, QWidget* parent = nullptr);

    // The message shown for a refused name.
    static QString RefusedNameMessage(const QString& name);

private:
    void FormShow() override;
    void OKButtonClick();

    TZarnController& FController;
    QComboBox* ComboBox1;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};
