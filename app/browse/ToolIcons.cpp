/*
 * Caches each standard icon by its enum value, so the style renders it once per run.
 */
#include "browse/ToolIcons.h"

#include <QApplication>
#include <QHash>

QIcon ToolIcon(QStyle::StandardPixmap which)
{
    static QHash<int, QIcon> made;
    auto it = made.find(which);
    if (it == made.end())
        it = made.insert(which, QApplication::style()->standardIcon(which));
    return *it;
}
