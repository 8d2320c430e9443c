/*
 * Puts a dialog's content in a client widget of at least the design size, in a margin-free layout
 * that fixes the form's size.
 */
#include "settings/FormPlacement.h"

#include <QVBoxLayout>
#include <QWidget>

void SetFixedDialogLayout(QWidget& form, QLayout* content, const QSize& clientSize)
{
    auto* client = new QWidget(&form);
    client->setLayout(content);
    client->setMinimumSize(clientSize);
    auto* outer = new QVBoxLayout(&form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(client);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}
