#include "ProgressForm.h"

#include "gui/EventGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

TProgressForm::TProgressForm(QWidget* owner, const QString& caption, const IClock& clock)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FClock(clock)
{
    setWindowTitle(caption);
    setFixedSize(355, 96);
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    FCancel = new QPushButton(QStringLiteral("Cancel"), this);
    FCancel->setGeometry(140, 55, 75, 25);
    FProgressBar = new QProgressBar(this);
    FProgressBar->setGeometry(25, 16, 305, 25);
    FProgressBar->setRange(0, 100);
    FProgressBar->setValue(0);
    FCancel->setFocus();
    connect(FCancel, &QPushButton::clicked, this, Guarded([this] { FModalResult = mrAbort; }));
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - rect().center());
    }
}

bool TProgressForm::Step(int position)
{
    FProgressBar->setValue(std::clamp(position, 0, 100));
    // Often enough for Cancel and the bar to answer at once, seldom enough
    // that a window repainted each time does not slow the work down.
    const qint64 now = FClock.NowMs();
    if (!FStepped || now - FMessagesRun >= kMessagesEvery) {
        FStepped = true;
        FMessagesRun = now;
        QCoreApplication::processEvents();
    }
    return FModalResult != mrAbort;
}

void TProgressForm::closeEvent(QCloseEvent* event)
{
    // No border icons: the window goes when its work ends, not before.
    event->ignore();
}

void TProgressForm::keyPressEvent(QKeyEvent* event)
{
    // Escape would reject the dialog; only the button cancels.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
