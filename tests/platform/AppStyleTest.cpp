// The application's style: the bars' extension buttons get the drawn
// glyphs, every other standard icon is the desktop style's own.
#include "gui/AppStyle.h"
#include "gui/ToolIcons.h"

#include <QApplication>
#include <QMenuBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(AppStyle, MenuBarsGetTheDrawnExtensionGlyphAndOtherIconsStayTheStyles)
{
    TAppStyle style;
    QMenuBar bar;
    bar.setStyle(&style);
    EXPECT_EQ(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).cacheKey(),
              ToolIcon(TToolGlyph::MoreRight).cacheKey());
    EXPECT_EQ(style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).cacheKey(),
              ToolIcon(TToolGlyph::MoreDown).cacheKey());
    EXPECT_FALSE(style.standardIcon(QStyle::SP_DialogOkButton).isNull());
    EXPECT_EQ(style.baseStyle()->name(), QApplication::style()->name());

    // A bar made under the application's style takes the glyph at once.
    const QString before = QApplication::style()->name(); // the style goes with setStyle
    QApplication::setStyle(new TAppStyle);
    {
        QMenuBar made;
        const auto* extension = made.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        ASSERT_NE(extension, nullptr);
        EXPECT_EQ(extension->icon().cacheKey(), ToolIcon(TToolGlyph::MoreRight).cacheKey());
    }
    QApplication::setStyle(before);
}

} // namespace
