#pragma once
// The small window with a progress bar and "Cancel" that the editor shows
// while a long operation runs. The worker moves the bar, lets pending
// window messages run and stops when it reads the result "abort". Modal to
// the window it belongs to, so no other command of that window runs in the
// middle of the work; Cancel still works.

#include "core/Clock.h"
#include "gui/Dialogs.h"

#include <QDialog>
#include <memory>

class QProgressBar;
class QPushButton;

class TProgressForm : public QDialog {
    Q_OBJECT
public:
    TProgressForm(QWidget* owner, const QString& caption, const IClock& clock = SystemClock());

    int ModalResult() const { return FModalResult; }
    QProgressBar* ProgressBar() const { return FProgressBar; }
    QPushButton* CancelButton() const { return FCancel; }
    // Moves the bar (values below 0 show as 0) and lets pending window
    // messages run at the first step and then every kMessagesEvery
    // milliseconds of work; false once Cancel was pressed.
    bool Step(int position);
    static constexpr qint64 kMessagesEvery = 25;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QProgressBar* FProgressBar;
    QPushButton* FCancel;
    const IClock& FClock;
    int FModalResult = mrNone;
    bool FStepped = false;
    qint64 FMessagesRun = 0;
};

// The progress window of one long step: made and shown at once, known
// through slot while the step lasts, gone with the scope.
class TProgressScope {
public:
    TProgressScope(QWidget* owner, const QString& caption, TProgressForm*& slot)
        : FForm(std::make_unique<TProgressForm>(owner, caption)), FSlot(slot)
    {
        FSlot = FForm.get();
        FForm->show();
    }
    ~TProgressScope() { FSlot = nullptr; }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

private:
    std::unique_ptr<TProgressForm> FForm;
    TProgressForm*& FSlot;
};
