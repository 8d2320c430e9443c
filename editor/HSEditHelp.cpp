// F1 and Escape: the window sees keys before the focused control; F1
// opens the help at the section of what is focused or highlighted.

#include "HSEdit.h"

#include "EditorHelp.h"
#include "core/ProgramFolder.h"
#include "gui/EventGuard.h"
#include "gui/Shell.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

constexpr int kWindowHelpContext = 50;

} // namespace

bool THSEditForm::BelongsHere(const QObject* object) const
{
    for (const QObject* o = object; o; o = o->parent())
        if (o == this)
            return true;
    return false;
}

int THSEditForm::CurrentHelpContext(const QObject* control) const
{
    if (const auto* menu = qobject_cast<const QMenu*>(control)) {
        if (const QAction* item = menu->activeAction())
            if (const int context = HelpContextOf(item); context > 0)
                return context;
    }
    if (const int context = HelpContextOf(control); context > 0)
        return context;
    return kWindowHelpContext;
}

void THSEditForm::ShowHelp(int context)
{
    Shell().Open(HelpAddress(ProgramFolder(), context));
}

bool THSEditForm::HandleKey(QObject* receiver, QKeyEvent* event)
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (!widget || !BelongsHere(widget))
        return false;
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        GuardEvent([&] { ShowHelp(CurrentHelpContext(receiver)); });
        return true;
    }
    // The preview covers this window's controls, not its other windows.
    if (widget->window() != this)
        return false;
    int key = event->key();
    GuardEvent([&] { FormKeyDown(key, event->modifiers()); });
    return key == 0;
}
