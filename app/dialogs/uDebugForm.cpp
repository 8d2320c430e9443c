/*
 * Builds a top-level window, despite having a parent, whose memo fills the whole client area with
 * no margins.
 */
#include "dialogs/uDebugForm.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TDebugForm::TDebugForm(QWidget* parent) : QWidget(parent, Qt::Window), FMemo1(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("DebugForm"));
    FMemo1->setObjectName(QStringLiteral("Memo1"));
    auto* client = new QVBoxLayout(this);
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(FMemo1);
}
