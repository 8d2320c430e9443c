/*
 * Makes the editor's six cursors from the program's resources once these are registered, and shows
 * one of them as the application's override cursor, with at most one override pushed at a time.
 */
#include "EditorCursors.h"

#include "EditorResources.h"
#include "gui/CursorFile.h"

#include <QGuiApplication>
#include <mutex>

namespace {

constexpr const char* kNames[] = {"HANDGRAB", "SIZEALL", "DRAWPOLY", "DRAWELLIPSE", "DRAWRECT", "DRAWROUNDRECT"};

} // namespace

void UseEditorResources()
{
    static std::once_flag once;
    // call_once registers the resources a single time per run, however often Load or this function
    // is called.
    std::call_once(once, [] { LoadEditorResources(); });
}

void TEditorCursors::Load()
{
    UseEditorResources();
    // kNames follows the enum from crHandGrab on, so slot i holds cursor number crHandGrab + i.
    for (size_t i = 0; i < FCursors.size(); ++i)
        FCursors[i] = LoadCursorFile(QStringLiteral(":/editor/cursors/") + QLatin1String(kNames[i]));
}

bool TEditorCursors::Loaded(int n) const
{
    return n >= crHandGrab && n <= crDrawRoundRect && FCursors[static_cast<size_t>(n - crHandGrab)].has_value();
}

QCursor TEditorCursors::Cursor(int n) const
{
    if (!Loaded(n))
        return QCursor(Qt::ArrowCursor);
    return *FCursors[static_cast<size_t>(n - crHandGrab)];
}

void TEditorCursors::SetApplicationCursor(int n)
{
    // Qt stacks override cursors; restoring the previous one before pushing keeps at most one on
    // the stack, so Restore (0) leaves none.
    if (n == FShown)
        return;
    if (FShown != 0)
        QGuiApplication::restoreOverrideCursor();
    FShown = n;
    if (n != 0)
        QGuiApplication::setOverrideCursor(Cursor(n));
}

void TEditorCursors::Restore()
{
    SetApplicationCursor(0);
}
