#include "RoundRectOpt.h"

#include "gui/EventGuard.h"

#include <QApplication>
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
    setFixedSize(217, 117);
    setModal(false);
    setProperty("HelpContext", 160);
    auto* label1 = new QLabel(QStringLiteral("Width of cutting ellipse:"), this);
    label1->setGeometry(8, 12, 130, 16);
    auto* label2 = new QLabel(QStringLiteral("Height of cutting ellipse:"), this);
    label2->setGeometry(8, 44, 130, 16);
    const auto spin = [this](const char* name, int y) {
        auto* edit = new QSpinBox(this);
        edit->setObjectName(QLatin1String(name));
        edit->setRange(1, 400);
        edit->setValue(20);
        edit->setGeometry(144, y, 65, 22);
        connect(edit, &QSpinBox::valueChanged, this, Guarded([this] { CornerWidthSpinEditChange(); }));
        return edit;
    };
    FCornerWidth = spin("CornerWidthSpinEdit", 8);
    FCornerHeight = spin("CornerHeightSpinEdit", 40);
    label1->setBuddy(FCornerWidth);
    label2->setBuddy(FCornerHeight);
    FBtnUpdate = new QPushButton(QStringLiteral("&Update Selected Hotspot"), this);
    FBtnUpdate->setObjectName(QStringLiteral("BtnUpdate"));
    FBtnUpdate->setToolTip(QStringLiteral("Update the rounded corners of the selected hotspot"));
    FBtnUpdate->setGeometry(8, 78, 201, 28);
    FBtnUpdate->setEnabled(false);
    FBtnUpdate->setAutoDefault(false);
    connect(FBtnUpdate, &QPushButton::clicked, this, Guarded([this] { BtnUpdateClick(); }));
    setTabOrder(FCornerWidth, FCornerHeight);
    setTabOrder(FCornerHeight, FBtnUpdate);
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
    hide();
    const QScreen* screen = QApplication::screenAt(at);
    if (!screen)
        screen = QApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QSize size = frameGeometry().size();
    const int left = std::max(0, std::min(area.width() - size.width(), at.x() - size.width() / 2));
    const int top = std::max(0, std::min(area.height() - size.height(), at.y() - size.height() / 2));
    move(left, top);
    show();
    FCornerWidth->setFocus();
}

void TRoundRectOptionsForm::UpdateButtonState()
{
    FBtnUpdate->setEnabled(CanUpdate && CanUpdate(CornerWidth(), CornerHeight()));
}

void TRoundRectOptionsForm::BtnUpdateClick()
{
    if (OnUpdate)
        OnUpdate();
    UpdateButtonState();
}

void TRoundRectOptionsForm::CornerWidthSpinEditChange()
{
    UpdateButtonState();
}
