#pragma once
// A window command is one QAction. Its menu item and its tool button both
// show that action, so they always agree on enabled and checked state, and
// either of them runs the command's handler exactly once.

#include <functional>

class QAction;
class QIcon;
class QMenu;
class QRect;
class QString;
class QWidget;
class TSpeedButton;

// A command of window (its owner): hint is what its tool button tells, run
// is guarded (an exception ends the event in the standard error box).
QAction* MakeCommand(QWidget& window, const QIcon& icon, const QString& hint, std::function<void()> run);

// A tool button on bar at geometry that shows and runs command.
TSpeedButton* AddCommandButton(QWidget& bar, const QRect& geometry, QAction& command);

// A second menu item of a command under a caption and icon of its own: it
// runs the command and is enabled exactly while the command is.
QAction* AddCommandAlias(QMenu& menu, const QString& caption, const QIcon& icon, QAction& command);
