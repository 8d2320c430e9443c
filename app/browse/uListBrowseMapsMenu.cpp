// The main window's menu bar: captions with their accelerators, shortcuts
// and icons, each item running the window's handler of the same command.

#include "browse/uListBrowseMaps.h"

#include "browse/ToolIcons.h"
#include "gui/EventGuard.h"

#include <QAction>
#include <QMenuBar>

void TListBrowseMaps::BuildMenu()
{
    auto add = [this](QMenu* menu, const QString& caption, const QIcon& icon, auto handler,
                      const QKeySequence& shortcut = QKeySequence()) {
        QAction* action = menu->addAction(icon, caption);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, Guarded([this, handler] { handler(this); }));
        FActions.push_back(action);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    add(file, QStringLiteral("&New game"), ToolIcon(QStyle::SP_MediaPlay), [](TListBrowseMaps* w) { w->NewBtnClick(); },
        QKeySequence(Qt::Key_F2));
    add(file, QStringLiteral("&User"), ToolIcon(QStyle::SP_DirHomeIcon), [](TListBrowseMaps* w) { w->UserBtnClick(); });
    file->addSeparator();
    add(file, QStringLiteral("E&xit"), ToolIcon(QStyle::SP_DialogCloseButton),
        [](TListBrowseMaps* w) { w->ExitBtnClick(); }, QKeySequence(Qt::ALT | Qt::Key_X));
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    add(options, QStringLiteral("&Hotspots"), ToolIcon(QStyle::SP_DialogApplyButton),
        [](TListBrowseMaps* w) { w->SpeedButton2Click(); });
    add(options, QStringLiteral("&Environment"), ToolIcon(QStyle::SP_DesktopIcon),
        [](TListBrowseMaps* w) { w->SpeedButton3Click(); });
    add(options, QStringLiteral("&Difficulty"), ToolIcon(QStyle::SP_MediaSeekForward),
        [](TListBrowseMaps* w) { w->DifficultySpeedButtonClick(); });
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    // "Refresh" in this menu opens the help, as it always did; refreshing
    // is the tool button's.
    add(view, QStringLiteral("&Refresh"), ToolIcon(QStyle::SP_BrowserReload),
        [](TListBrowseMaps* w) { w->SpeedButton5Click(); });
    add(view, QStringLiteral("&Scores"), ToolIcon(QStyle::SP_FileDialogListView),
        [](TListBrowseMaps* w) { w->SpeedButton6Click(); });
    view->addSeparator();
    add(view, QStringLiteral("Zoom &In"), ToolIcon(QStyle::SP_ArrowUp),
        [](TListBrowseMaps* w) { w->ZoomInSpeedButtonClick(); });
    add(view, QStringLiteral("Zoom &Out"), ToolIcon(QStyle::SP_ArrowDown),
        [](TListBrowseMaps* w) { w->ZoomOutSpeedButtonClick(); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit, QStringLiteral("&Add File"), ToolIcon(QStyle::SP_FileDialogNewFolder),
        [](TListBrowseMaps* w) { w->AddTabActionExecute(); });
    add(edit, QStringLiteral("&Delete file"), ToolIcon(QStyle::SP_TrashIcon),
        [](TListBrowseMaps* w) { w->DeteteTabActionExecute(); });
    add(edit, QStringLiteral("&Edit Hotspots"), ToolIcon(QStyle::SP_FileDialogDetailedView),
        [](TListBrowseMaps* w) { w->HotSpotEditActionExecute(); });
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, QStringLiteral("&About"), QIcon(), [](TListBrowseMaps* w) { w->SpeedButton9Click(); });
    add(help, QStringLiteral("&Contents"), ToolIcon(QStyle::SP_DialogHelpButton),
        [](TListBrowseMaps* w) { w->SpeedButton5Click(); });
    help->addSeparator();
    add(help, QStringLiteral("&Download Maps"), ToolIcon(QStyle::SP_ArrowDown),
        [](TListBrowseMaps* w) { w->SpeedButton8Click(); });
}

QAction* TListBrowseMaps::Action(const QString& caption) const
{
    for (QAction* action : FActions)
        if (action->text() == caption)
            return action;
    return nullptr;
}
