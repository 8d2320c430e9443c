/*
 * Builds the text prompt and sends every way of closing it through accept or reject. These record
 * the outcome before QDialog closes the window. accept clears Canceled and copies the edit's text
 * into EnteredText; reject sets Canceled and leaves EnteredText as it was.
 */
#include "dialogs/uTxtField.h"

#include "settings/FormPlacement.h"

#include "gui/EventGuard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTextFieldDialog::TTextFieldDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("TextFieldDialog"));

    auto* bevel1 = new QFrame(this);
    bevel1->setFrameShape(QFrame::StyledPanel);
    bevel1->setFrameShadow(QFrame::Sunken);
    auto* label1 = new QLabel(QStringLiteral("Insert Text"), bevel1);
    Edit1 = new QLineEdit(bevel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto* framed = new QVBoxLayout(bevel1);
    framed->addWidget(label1);
    framed->addWidget(Edit1);
    framed->addStretch(1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* content = new QVBoxLayout;
    content->addWidget(bevel1, 1);
    content->addLayout(buttons);
    SetFixedDialogLayout(*this, content, QSize(313, 214));
    // Typing goes straight into the edit when the prompt appears.
    Edit1->setFocus();

    connect(OKBtn, &QPushButton::clicked, this, Guarded([this] { accept(); }));
    connect(CancelBtn, &QPushButton::clicked, this, Guarded([this] { reject(); }));
}

void TTextFieldDialog::accept()
{
    // OKBtnClick runs before QDialog::accept, so Canceled and EnteredText are already set when
    // exec() returns to the owner.
    GuardEvent([this] { OKBtnClick(); });
    QDialog::accept();
}

void TTextFieldDialog::reject()
{
    // On cancel, EnteredText keeps whatever it held before, so the owner has to test Canceled
    // before using it.
    GuardEvent([this] { CancelBtnClick(); });
    QDialog::reject();
}

void TTextFieldDialog::OKBtnClick()
{
    Canceled = false;
    EnteredText = Edit1->text();
}

void TTextFieldDialog::CancelBtnClick()
{
    Canceled = true;
}
