/*
 * Builds the "Game Speed" dialog and moves its three values between the widgets and the
 * controller. FormShow copies the controller's SPQ, QPL and ClearedMaps into the widgets and reads
 * the stored position. OkButtonClick commits any typed text, writes the values back, stores the
 * position, has the controller save them and accepts. Cancel only rejects, so the controller keeps
 * its values. Only left and top registry keys are given; the width and height entries are left
 * empty.
 */
#include "dialogs/uDifficultyForm.h"

#include "settings/FormPlacement.h"
#include "settings/uZarnController.h"

#include "gui/ToolIcons.h"
#include "gui/EventGuard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Returns the widget it was given, so a widget can be created and made bold in one expression.
template <class W>
W* Bold(W* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
    return widget;
}

// A value set from outside goes to the nearest bound; typed text that is
// out of range or not a number goes to the nearest bound, the lower one
// for no number at all (QSpinBox bounds the value 0 then).
QSpinBox* RangeEdit(QWidget* parent, const QString& name, int lo, int hi, int value)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    edit->setRange(lo, hi);
    // The range is set before the value, so the start value is clamped to these bounds rather than
    // to QSpinBox's default 0..99.
    edit->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    edit->setValue(value);
    return edit;
}

} // namespace

TDifficultyForm::TDifficultyForm(TZarnController& controller, TKxReg& registry, QWidget* parent)
    : TOptionDialog(registry, {QStringLiteral("DifficultyLeft"), QStringLiteral("DifficultyTop"), {}, {}}, parent),
      FController(controller)
{
    setWindowTitle(QStringLiteral("Game Speed"));

    auto* label2 = Bold(new QLabel(QStringLiteral("Seconds Per Question"), this));
    // The 12 and 10 are only start values; FormShow replaces them with the controller's values
    // before each showing.
    RxSpinEdit1 = RangeEdit(this, QStringLiteral("RxSpinEdit1"), TZarnController::MinSPQ, TZarnController::MaxSPQ, 12);
    auto* label1 = Bold(new QLabel(QStringLiteral("Questions per Level"), this));
    RxSpinEdit2 = RangeEdit(this, QStringLiteral("RxSpinEdit2"), TZarnController::MinQPL, TZarnController::MaxQPL, 10);
    ClearedmapsCheckBox = Bold(new QCheckBox(QStringLiteral("Blank Maps"), this));
    ClearedmapsCheckBox->setObjectName(QStringLiteral("ClearedmapsCheckBox"));

    OkButton = new QPushButton(ToolIcon(TToolGlyph::Check), QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton =
        new QPushButton(ToolIcon(TToolGlyph::Close), QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* values = new QGridLayout;
    values->addWidget(label2, 0, 0);
    values->addWidget(RxSpinEdit1, 0, 1);
    values->addWidget(label1, 1, 0);
    values->addWidget(RxSpinEdit2, 1, 1);
    // The check box spans both columns. The stretch on the empty third column keeps the labels and
    // edits at their natural width and takes the spare room at the right.
    values->addWidget(ClearedmapsCheckBox, 2, 0, 1, 2);
    values->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);

    auto* content = new QVBoxLayout;
    content->addLayout(values);
    content->addStretch(1);
    content->addLayout(buttons);
    SetFixedDialogLayout(*this, content, QSize(536, 348));
    move(154, 51);

    connect(OkButton, &QPushButton::clicked, this, Guarded([this] { OkButtonClick(); }));
    connect(CancelButton, &QPushButton::clicked, this, Guarded([this] { reject(); }));
}

void TDifficultyForm::FormShow()
{
    RxSpinEdit1->setValue(FController.SPQ);
    RxSpinEdit2->setValue(FController.QPL);
    ReadPlacement();
    ClearedmapsCheckBox->setChecked(FController.ClearedMaps);
}

void TDifficultyForm::OkButtonClick()
{
    // Typed text counts as when the edits lose the focus.
    RxSpinEdit1->interpretText();
    // interpretText applies the nearest-bound correction now; for example, 45 typed into seconds
    // per question becomes 30 before value() is read.
    RxSpinEdit2->interpretText();
    FController.SPQ = RxSpinEdit1->value();
    FController.QPL = RxSpinEdit2->value();
    WritePlacement();
    FController.ClearedMaps = ClearedmapsCheckBox->isChecked();
    // Saving comes after all three fields are set, so the controller stores the new values
    // together.
    FController.SaveDifficulty();
    accept();
}
