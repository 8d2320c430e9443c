/*
 * Builds a fixed-size, non-modal dialog that sets the corner ellipse size with two spin boxes and
 * has one update button. A change in either spin box and each button click runs UpdateButtonState,
 * which passes the present width and height to the owner's CanUpdate callback. A click runs
 * OnUpdate first. ShowAt centres the dialog on a screen point and keeps it inside that screen's
 * size. Until the owner sets CanUpdate, the button stays disabled.
 */
#include "RoundRectOpt.h"

#include "gui/EventGuard.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <algorithm>

TRoundRectOptionsForm::TRoundRectOptionsForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("RoundRectOptionsForm"));
    setWindowTitle(QStringLiteral("Rounded Rectangle Options"));
    setModal(false);
    setProperty("HelpContext", 160);
    auto* label1 = new QLabel(QStringLiteral("Width of cutting ellipse:"), this);
    auto* label2 = new QLabel(QStringLiteral("Height of cutting ellipse:"), this);
    // Both spin boxes are made alike: range 1 to 400, starting at 20. Both connect to
    // CornerWidthSpinEditChange, so a change to either one re-checks the button.
    const auto spin = [this](const char* name) {
        auto* edit = new QSpinBox(this);
        edit->setObjectName(QLatin1String(name));
        edit->setRange(1, 400);
        edit->setValue(20);
        connect(edit, &QSpinBox::valueChanged, this, Guarded([this] { CornerWidthSpinEditChange(); }));
        return edit;
    };
    FCornerWidth = spin("CornerWidthSpinEdit");
    FCornerHeight = spin("CornerHeightSpinEdit");
    label1->setBuddy(FCornerWidth);
    label2->setBuddy(FCornerHeight);
    FBtnUpdate = new QPushButton(QStringLiteral("&Update Selected Hotspot"), this);
    FBtnUpdate->setObjectName(QStringLiteral("BtnUpdate"));
    FBtnUpdate->setToolTip(QStringLiteral("Update the rounded corners of the selected hotspot"));
    // It stays off until UpdateButtonState gets a yes from CanUpdate.
    FBtnUpdate->setEnabled(false);
    // Without this, Enter in a spin box could press the button, as an auto-default button in a
    // QDialog would.
    FBtnUpdate->setAutoDefault(false);
    connect(FBtnUpdate, &QPushButton::clicked, this, Guarded([this] { BtnUpdateClick(); }));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(FCornerWidth, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(FCornerHeight, 1, 1);
    grid->addWidget(FBtnUpdate, 2, 0, 1, 2);
    setTabOrder(FCornerWidth, FCornerHeight);
    setTabOrder(FCornerHeight, FBtnUpdate);
    // The design size, or more when the fonts need it.
    setFixedSize(sizeHint().expandedTo(QSize(217, 117)));
    FCornerWidth->setFocus();
}

int TRoundRectOptionsForm::CornerWidth() const
{
    return FCornerWidth->value();
}

int TRoundRectOptionsForm::CornerHeight() const
{
    return FCornerHeight->value();
}

void TRoundRectOptionsForm::ShowAt(QPoint at)
{
    // Hiding first lets the show below take effect even when the form is already on screen.
    hide();
    const QScreen* screen = QApplication::screenAt(at);
    if (!screen)
        screen = QApplication::primaryScreen();
    // With no screen at all, a 1024 by 768 area is assumed.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // The frame size includes the title bar and borders, so the whole window is kept on screen.
    const QSize size = frameGeometry().size();
    // Example: a screen 1920 wide, a frame 217 wide, and at.x() 100 give 100 - 108 = -8, then
    // min(1703, -8) = -8, which max raises to 0.
    const int left = std::max(0, std::min(area.width() - size.width(), at.x() - size.width() / 2));
    const int top = std::max(0, std::min(area.height() - size.height(), at.y() - size.height() / 2));
    move(left, top);
    show();
    FCornerWidth->setFocus();
}

void TRoundRectOptionsForm::UpdateButtonState()
{
    // An unset CanUpdate counts as no.
    FBtnUpdate->setEnabled(CanUpdate && CanUpdate(CornerWidth(), CornerHeight()));
}

void TRoundRectOptionsForm::BtnUpdateClick()
{
    if (OnUpdate)
        OnUpdate();
    // OnUpdate may change what CanUpdate answers, so the button state is asked for again.
    UpdateButtonState();
}

void TRoundRectOptionsForm::CornerWidthSpinEditChange()
{
    // Both spin boxes call this, so the height also passes through here.
    UpdateButtonState();
}
