/*
 * Checks TOvalButton as a widget on its own. Clicks count only inside the ellipse that fills the
 * button, and a press and release must both land there. A throwing handler is routed to the error
 * dialog instead of Qt. The hint is the tooltip only while shown, stored colours have a byte order
 * that differs from Qt's, and painting fills the oval while leaving the corners to the parent.
 * Each fixture shows a 180 × 66 button that records every sender passed to OnClick.
 */
#include "FakeDialogs.h"
#include "quiz/OvalButton.h"
#include "QtPrinters.h"
#include "core/Exceptions.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Oval : public ::testing::Test {
protected:
    void SetUp() override
    {
        button.setGeometry(0, 0, 180, 66);
        // The handler records senders, so a test can count clicks and check who sent them.
        button.OnClick = [&](QObject* sender) { senders.push_back(sender); };
        button.show();
    }
    TOvalButton button;
    std::vector<QObject*> senders;
};

struct PointCase {
    QPoint pos;
    bool inside;
};

class OvalPoints : public Oval, public ::testing::WithParamInterface<PointCase> {};

TEST_P(OvalPoints, ClicksCountOnlyInsideTheOval)
{
    const PointCase c = GetParam();
    EXPECT_EQ(button.IsInOval(c.pos), c.inside);
    // A real synthetic click must agree with IsInOval: one recorded sender inside, none outside.
    QTest::mouseClick(&button, Qt::LeftButton, {}, c.pos);
    EXPECT_EQ(senders.size(), c.inside ? 1u : 0u);
}

// Edge midpoints such as (0, 33) and (90, 0) are inside, while corners and points near them, such
// as (20, 8), are outside. (30, 8) at the same height is inside.
INSTANTIATE_TEST_SUITE_P(Game, OvalPoints,
                         ::testing::Values(PointCase{{90, 33}, true}, PointCase{{0, 33}, true},
                                           PointCase{{179, 32}, true}, PointCase{{90, 0}, true},
                                           PointCase{{89, 65}, true}, PointCase{{0, 1}, false},
                                           PointCase{{179, 0}, false}, PointCase{{0, 65}, false},
                                           PointCase{{179, 65}, false}, PointCase{{20, 8}, false},
                                           PointCase{{30, 8}, true}, PointCase{{160, 60}, false}));

TEST_F(Oval, TheSenderIsTheButton)
{
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(90, 33));
    EXPECT_EQ(senders, std::vector<QObject*>{&button});
}

// A click is recorded only if both the press and the release lie in the oval, whichever of the two
// falls outside.
TEST_F(Oval, PressInsideReleaseOutsideIsNoClick)
{
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(90, 33));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(90, 33));
    EXPECT_TRUE(senders.empty());
}

TEST_F(Oval, DisabledButtonsAndEmptyHandlersTakeNoClick)
{
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(90, 33));
    EXPECT_TRUE(senders.empty());
    button.setEnabled(true);
    button.OnClick = nullptr;
    // With OnClick set to null, a click inside must simply do nothing, without calling the
    // handler.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(90, 33)); // nothing to call
}

TEST_F(Oval, AFailingHandlerEndsInTheErrorBoxNotInQt)
{
    FakeDialogs dialogs;
    button.OnClick = [](QObject*) { throw Exception("handler failed"); };
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(90, 33)); // must not unwind through Qt
    // The exception text reaches the error dialog exactly once.
    EXPECT_EQ(dialogs.Errors, QStringList{"handler failed"});
}

// The hint is stored on its own, and ShowHint copies it to the tooltip or clears it.
TEST_F(Oval, HintIsTheToolTipWhileShown)
{
    button.SetHint("Democratic Republic of the Congo");
    EXPECT_EQ(button.toolTip(), "");
    button.SetShowHint(true);
    EXPECT_EQ(button.toolTip(), "Democratic Republic of the Congo");
    button.SetShowHint(false);
    EXPECT_EQ(button.toolTip(), "");
}

// A stored colour keeps red in the lowest byte. 0x123456 therefore becomes red 0x56, green 0x34
// and blue 0x12.
TEST(OvalColours, StoredColoursTurnIntoQtColours)
{
    EXPECT_EQ(TColorToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(TColorToQColor(0x00FFFF), QColor(255, 255, 0));
    EXPECT_EQ(TColorToQColor(0x800000), QColor(0, 0, 128));
    EXPECT_EQ(TColorToQColor(0x123456), QColor(0x56, 0x34, 0x12));
}

// Returns the sum of the absolute red, green and blue differences, which is 0 only for an exact
// match.
int Distance(QRgb a, const QColor& b)
{
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

TEST(OvalPainting, FaceInTheOvalParentInTheCornersCaptionInItsColour)
{
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, Qt::white);
    parent.setPalette(palette);
    parent.resize(200, 80);
    TOvalButton button(&parent);
    button.setGeometry(0, 0, 180, 66);
    button.SetColor(0x00FFFF);      // yellow
    button.SetFontColor(0x800000);  // navy
    QFont font("DejaVu Sans");
    font.setPixelSize(30);
    font.setBold(true);
    button.setFont(font);
    button.SetCaption("I");
    parent.show();

    // The parent is grabbed instead of the button, so the corners show what lies behind the oval.
    const QImage image = parent.grab(button.geometry()).toImage();
    const QColor yellow(255, 255, 0), navy(0, 0, 128), white(255, 255, 255);
    EXPECT_EQ(Distance(image.pixel(20, 33), yellow), 0);
    EXPECT_EQ(Distance(image.pixel(150, 33), yellow), 0);
    // The corners outside the oval must show the parent's white window colour.
    EXPECT_EQ(Distance(image.pixel(1, 1), white), 0);
    EXPECT_EQ(Distance(image.pixel(178, 64), white), 0);
    // The caption is drawn in the middle in the font colour.
    int inks = 0;
    for (int y = 20; y < 46; ++y)
        for (int x = 80; x < 100; ++x)
            inks += Distance(image.pixel(x, y), navy) < 40;
    // The text colour may blend at glyph edges, so a pixel counts as ink when it lies within 40 of
    // navy. Some twenty such pixels in the central box show the caption was drawn.
    EXPECT_GT(inks, 20);

    button.setEnabled(false); // the reveal: face kept, caption faded
    const QImage disabled = parent.grab(button.geometry()).toImage();
    EXPECT_EQ(Distance(disabled.pixel(20, 33), yellow), 0);
    int fullInk = 0;
    for (int y = 20; y < 46; ++y)
        for (int x = 80; x < 100; ++x)
            fullInk += Distance(disabled.pixel(x, y), navy) < 40;
    // When disabled, the face stays exactly yellow, but no pixel in the caption box comes near
    // navy.
    EXPECT_EQ(fullInk, 0);
}

} // namespace
