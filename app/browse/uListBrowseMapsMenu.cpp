// The main window's menu bar: captions with their accelerators and
// shortcuts. Each item is the action of its command, the one its tool
// button shows too, so both agree and run the same handler.

#include "browse/uListBrowseMaps.h"

#include "browse/CommandActions.h"
#include "gui/ToolIcons.h"
#include "gui/SpeedButton.h"

#include <QAction>
#include <QMenuBar>

void TListBrowseMaps::BuildMenu()
{
    auto add = [this](QMenu* menu, QAction* command, const QString& caption,
                      const QKeySequence& shortcut = QKeySequence()) {
        command->setText(caption);
        command->setShortcut(shortcut);
        menu->addAction(command);
        FActions.push_back(command);
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    add(file, NewBtn->defaultAction(), QStringLiteral("&New game"), QKeySequence(Qt::Key_F2));
    add(file, UserBtn->defaultAction(), QStringLiteral("&User"));
    file->addSeparator();
    add(file, ExitBtn->defaultAction(), QStringLiteral("E&xit"), QKeySequence(Qt::ALT | Qt::Key_X));
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    add(options, SpeedButton2->defaultAction(), QStringLiteral("&Hotspots"));
    add(options, SpeedButton3->defaultAction(), QStringLiteral("&Environment"));
    add(options, DifficultySpeedButton->defaultAction(), QStringLiteral("&Difficulty"));
    QAction* help = SpeedButton5->defaultAction();
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    // "Refresh" in this menu opens the help, as it always did; refreshing
    // is the tool button's.
    FActions.push_back(
        AddCommandAlias(*view, QStringLiteral("&Refresh"), ToolIcon(TToolGlyph::Refresh), *help));
    add(view, SpeedButton6->defaultAction(), QStringLiteral("&Scores"));
    view->addSeparator();
    add(view, ZoomInSpeedButton->defaultAction(), QStringLiteral("Zoom &In"));
    add(view, ZoomOutSpeedButton->defaultAction(), QStringLiteral("Zoom &Out"));
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit, FAddTabAction, QStringLiteral("&Add File"));
    add(edit, FDeteteTabAction, QStringLiteral("&Delete file"));
    add(edit, FHotSpotEditAction, QStringLiteral("&Edit Hotspots"));
    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* about = SpeedButton9->defaultAction();
    about->setIconVisibleInMenu(false); // the menu item never had a picture
    add(helpMenu, about, QStringLiteral("&About"));
    add(helpMenu, help, QStringLiteral("&Contents"));
    helpMenu->addSeparator();
    add(helpMenu, SpeedButton8->defaultAction(), QStringLiteral("&Download Maps"));
}

QAction* TListBrowseMaps::Action(const QString& caption) const
{
    for (QAction* action : FActions)
        if (action->text() == caption)
            return action;
    return nullptr;
}
