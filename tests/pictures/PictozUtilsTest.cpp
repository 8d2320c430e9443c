/*
 * Tests the small string, font style, bounds, colour and shell helpers used by the picture
 * components, each against tables of edge cases.
 */
#include "PictozUtils.h"
#include "QtPrinters.h"
#include "gui/Shell.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplaceAll, Table)
{
    struct Case {
        QString s, oldText, newText, expected;
    };
    // Replacement scans left to right without overlap, so XXX with XX becomes NX, and never
    // rescans inserted text; an empty search text leaves the string as it is.
    const Case cases[] = {
        {"aXbXc", "X", "YY", "aYYbYYc"},
        {"XXX", "XX", "N", "NX"},
        {"abc", "", "Z", "abc"},
        {"abc", "d", "Z", "abc"},
        {"aaa", "a", "aa", "aaaaaa"}, // the new text is never searched again
        {"Lake", "lake", "Sea", "Lake"}, // letter case counts
        {"", "a", "b", ""},
        {"abab", "ab", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAll(c.s, c.oldText, c.newText), c.expected) << c.s.toStdString();
}

TEST(ReplaceAll, LongTextsWithManyOccurrences)
{
    QString line(900, u'q');
    line[450] = u'/';
    EXPECT_EQ(ReplaceAll(line, "/", "=").size(), 900);
    // Deep enough that a recursive version would exhaust the stack.
    const QString many = QString("ab").repeated(500000);
    // 500,000 "ab" pairs give 1,000,000 characters; each a becomes xy, adding 500,000, for
    // 1,500,000.
    const QString replaced = ReplaceAll(many, "a", "xy");
    EXPECT_EQ(replaced.size(), 1500000);
    EXPECT_TRUE(replaced.startsWith("xybxyb"));
}

TEST(PosOfAndLeftPart, Edges)
{
    // PosOf gives 1-based positions, the first l of hello being 3, and 0 both when the text is
    // absent and when it is empty.
    EXPECT_EQ(PosOf("hello", "l"), 3);
    EXPECT_EQ(PosOf("hello", ""), 0);
    EXPECT_EQ(PosOf("hello", "z"), 0);
    // LeftPart clamps its count: more than the length gives the whole string, zero or less an
    // empty one.
    EXPECT_EQ(LeftPart("hello", 2), "he");
    EXPECT_EQ(LeftPart("hello", 9), "hello");
    EXPECT_EQ(LeftPart("hello", 0), "");
    EXPECT_EQ(LeftPart("hello", -3), "");
}

TEST(FontStyles, BitsBothWays)
{
    EXPECT_EQ(FontStylesToInt({}), 0);
    // Bits follow the member order, so the first and third flags give 1 + 4 = 5. Only the low four
    // bits are read back, so 21 (binary 10101) gives the flags of 5 and -1 gives all four.
    EXPECT_EQ(FontStylesToInt({true, false, true, false}), 5);
    EXPECT_EQ(FontStylesToInt({true, true, true, true}), 15);
    EXPECT_EQ(IntToFontStyles(21), (TFontStyles{true, false, true, false}));
    EXPECT_EQ(IntToFontStyles(-1), (TFontStyles{true, true, true, true}));
    for (int v = 0; v < 16; ++v)
        EXPECT_EQ(FontStylesToInt(IntToFontStyles(v)), v);

    QFont font;
    // 10 sets the second and fourth flags, which the font shows as italic and strike-out;
    // TFontStyles::Of reads the same flags back.
    IntToFontStyles(10).ApplyTo(font);
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.strikeOut());
    EXPECT_FALSE(font.bold());
    EXPECT_EQ(FontStylesToInt(TFontStyles::Of(font)), 10);
}

TEST(Clamp, LowerBoundFirst)
{
    // The lower bound is tested first, so with crossed bounds (10 over 0) a value below 10 gives
    // 10 and one above 0 gives 0.
    EXPECT_EQ(Clamp(0, 150, 100), 100);
    EXPECT_EQ(Clamp(-300, -400, 0), -300);
    EXPECT_EQ(Clamp(10, 5, 0), 10);
    EXPECT_EQ(Clamp(10, 20, 0), 0);
    EXPECT_EQ(Clamp(0, 50, 100), 50);
}

TEST(SplitRGB, LowestByteIsRed)
{
    // The outputs start at -1 so the test sees that each of them is written.
    int r = -1, g = -1, b = -1;
    // The lowest byte is red, then green, then blue; the top byte goes to no channel.
    SplitRGB(0x00336699, r, g, b);
    EXPECT_EQ(r, 0x99);
    EXPECT_EQ(g, 0x66);
    EXPECT_EQ(b, 0x33);
    SplitRGB(static_cast<TColor>(0x80000005), r, g, b); // a system colour id stays as it is
    EXPECT_EQ(r, 5);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
}

TEST(ShellOpen, HandsTheTargetToTheShell)
{
    // A recording shell is installed for the scope of ScopedShell; ShellOpen passes each target
    // through unchanged and in order.
    struct RecordingShell : IShell {
        QStringList opened;
        void Open(const QString& target) override { opened << target; }
    } shell;
    ScopedShell scope(shell);
    ShellOpen("https://example.org/maps");
    ShellOpen("mailto:maps@example.org");
    EXPECT_EQ(shell.opened, (QStringList{"https://example.org/maps", "mailto:maps@example.org"}));
}

} // namespace
