/*
 * Builds window commands as QActions owned by their window, tool buttons that show those actions,
 * and menu aliases that mirror a command's enabled state and forward their triggers to it.
 */
#include "browse/CommandActions.h"

#include "gui/EventGuard.h"
#include "gui/SpeedButton.h"

#include <QAction>
#include <QMenu>

QAction* MakeCommand(QWidget& window, const QIcon& icon, const QString& hint, std::function<void()> run)
{
    auto* command = new QAction(icon, QString(), &window);
    command->setToolTip(hint);
    // The window is the connection's context, so the handler is disconnected once the window is
    // destroyed.
    QObject::connect(command, &QAction::triggered, &window, Guarded([run = std::move(run)] { run(); }));
    return command;
}

TSpeedButton* AddCommandButton(QWidget& bar, const QRect& geometry, QAction& command)
{
    auto* button = new TSpeedButton(&bar);
    button->setGeometry(geometry);
    button->setDefaultAction(&command);
    return button;
}

QAction* AddCommandAlias(QMenu& menu, const QString& caption, const QIcon& icon, QAction& command)
{
    QAction* alias = menu.addAction(icon, caption);
    alias->setEnabled(command.isEnabled());
    // The alias copies only the enabled state; its check state is not mirrored.
    QObject::connect(&command, &QAction::changed, alias, [alias, &command] { alias->setEnabled(command.isEnabled()); });
    // Triggering the command runs its handler through the command's own connection, so the handler
    // is never connected twice.
    QObject::connect(alias, &QAction::triggered, &command, [&command] { command.trigger(); });
    return alias;
}
