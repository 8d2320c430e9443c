// The drawn tool glyphs: every glyph draws something at the sizes buttons
// and menus ask for, a disabled command's glyph is grey and fainter, and a
// glyph is made once and drawn once per size.
#include "gui/DrawnIcon.h"
#include "gui/ToolIcons.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A summary of the drawn pixels of one image.
struct Ink {
    int Pixels = 0;     // pixels with any cover
    // The highest alpha found, to tell solid strokes from faint ones.
    int MaxAlpha = 0;
    // Set by any covered pixel whose red, green and blue differ, that is, one not grey.
    bool Coloured = false;
};

Ink InkOf(const QImage& picture)
{
    // ARGB32 is not premultiplied, so pixel() gives straight colour components for the grey test.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            ++ink.Pixels;
            ink.MaxAlpha = std::max(ink.MaxAlpha, qAlpha(pixel));
            if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))
                ink.Coloured = true;
        }
    return ink;
}

// The glyphs the test walks; a glyph is checked only if it is listed here.
constexpr TToolGlyph kGlyphs[] = {
    TToolGlyph::Play,     TToolGlyph::User,   TToolGlyph::Check,   TToolGlyph::Options, TToolGlyph::Speed,
    TToolGlyph::Refresh,  TToolGlyph::Scores, TToolGlyph::ZoomIn,  TToolGlyph::ZoomOut, TToolGlyph::Help,
    TToolGlyph::Download, TToolGlyph::About,  TToolGlyph::Close,   TToolGlyph::Edit,    TToolGlyph::AddFile,
    TToolGlyph::DeleteFile, TToolGlyph::Open, TToolGlyph::NewItem, TToolGlyph::Tree,    TToolGlyph::Go,
    TToolGlyph::MoreRight, TToolGlyph::MoreDown};

TEST(ToolIcons, EveryGlyphDrawsAtEverySizeAndFadesWhenDisabled)
{
    for (const TToolGlyph glyph : kGlyphs) {
        SCOPED_TRACE(static_cast<int>(glyph));
        const QIcon icon = ToolIcon(glyph);
        ASSERT_FALSE(icon.isNull());
        for (const int side : {16, 24, 32}) {
            const QPixmap normal = icon.pixmap(QSize(side, side), QIcon::Normal);
            ASSERT_EQ(normal.size(), QSize(side, side));
            const Ink ink = InkOf(normal.toImage());
            // Something drawn, and not the whole square.
            EXPECT_GT(ink.Pixels, side * side / 20) << side;
            EXPECT_LT(ink.Pixels, side * side) << side;
            // At least one nearly opaque pixel.
            EXPECT_GT(ink.MaxAlpha, 200) << side;

            const QImage faded = icon.pixmap(QSize(side, side), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
            const Ink disabled = InkOf(faded);
            // The same shape: what is drawn stays, only the faintest edges may go.
            const QImage drawn = normal.toImage().convertToFormat(QImage::Format_ARGB32);
            int lost = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (qAlpha(drawn.pixel(x, y)) >= 8 && qAlpha(faded.pixel(x, y)) == 0)
                        ++lost;
            EXPECT_EQ(lost, 0) << side;
            EXPECT_FALSE(disabled.Coloured) << side;
            // The disabled glyph's strongest pixel is weaker than the normal glyph's.
            EXPECT_LT(disabled.MaxAlpha, ink.MaxAlpha) << side;
        }
    }
}

TEST(ToolIcons, AGlyphIsMadeOnceAndEachSizeDrawnOnce)
{
    // Equal cache keys show the same icon comes back for one glyph, and different keys show each
    // glyph gets its own.
    EXPECT_EQ(ToolIcon(TToolGlyph::Play).cacheKey(), ToolIcon(TToolGlyph::Play).cacheKey());
    EXPECT_NE(ToolIcon(TToolGlyph::Play).cacheKey(), ToolIcon(TToolGlyph::Close).cacheKey());

    int drawn = 0;
    const QIcon icon = DrawnIcon([&drawn](QPainter& p) {
        ++drawn;
        p.drawRect(QRectF(2, 2, 12, 12));
    });
    // The callback runs only when a pixmap is asked for, once per size, and a repeated size is
    // served without drawing again.
    EXPECT_EQ(drawn, 0) << "drawn before it was asked for";
    const QPixmap first = icon.pixmap(QSize(16, 16));
    const QPixmap again = icon.pixmap(QSize(16, 16));
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(first.toImage(), again.toImage());
    icon.pixmap(QSize(32, 32));
    EXPECT_EQ(drawn, 2);
}

} // namespace
