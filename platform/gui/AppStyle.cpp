/*
 * Draws glyph icons for the horizontal and vertical tool bar extension buttons; every other
 * standard icon comes from the proxied style.
 */
#include "gui/AppStyle.h"

#include "gui/ToolIcons.h"

TAppStyle::TAppStyle() = default;

QIcon TAppStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    if (which == SP_ToolBarHorizontalExtensionButton)
        return ToolIcon(TToolGlyph::MoreRight);
    if (which == SP_ToolBarVerticalExtensionButton)
        return ToolIcon(TToolGlyph::MoreDown);
    return QProxyStyle::standardIcon(which, option, widget);
}
