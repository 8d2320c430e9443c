#include "settings/FormPlacement.h"

#include "settings/uZarnController.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

const QString kFormsSection = QStringLiteral("Forms");

} // namespace

void ReadFormPosition(TKxReg& registry, QWidget& form, const QString& leftName, const QString& topName)
{
    TRegistryBracket bracket(registry);
    const int left = registry.ReadInteger(kFormsSection, leftName, form.x());
    const int top = registry.ReadInteger(kFormsSection, topName, form.y());
    form.move(left, top);
}

void WriteFormPosition(TKxReg& registry, const QWidget& form, const QString& leftName, const QString& topName)
{
    TRegistryBracket bracket(registry);
    registry.WriteInteger(kFormsSection, leftName, form.x());
    registry.WriteInteger(kFormsSection, topName, form.y());
}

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
