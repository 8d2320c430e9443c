#pragma once
// The small window with a progress bar and "Cancel" that the editor shows
// while a long operation runs. The worker moves the bar, lets pending
// window messages run and stops when it reads the result "abort". Modal to
// the window it belongs to, so no other command of that window runs in the
// middle of the work; Cancel still works.

#include "gui/Dialogs.h"

#include <QDialog>

class QProgressBar;
class QPushButton;

class TProgressForm : public QDialog {
    Q_OBJECT
public:
    TProgressForm(QWidget* owner, const QString& caption);

    int ModalResult() const { return FModalResult; }
    QProgressBar* ProgressBar() const { return FProgressBar; }
    QPushButton* CancelButton() const { return FCancel; }
    // Moves the bar (values below 0 show as 0) and lets pending window
    // messages run when it moved; false once Cancel was pressed.
    bool Step(int position);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QProgressBar* FProgressBar;
    QPushButton* FCancel;
    int FModalResult = mrNone;
    bool FStepped = false;
};
