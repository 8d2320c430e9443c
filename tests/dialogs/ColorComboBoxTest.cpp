/*
 * Tests for the colour combo box: sixteen fixed named entries, plus one custom entry at index 16
 * that is added when needed, with calls to OnChange counted. A TColor keeps red in its low byte,
 * as the table shows (Red is 0x0000FF, Blue is 0xFF0000). SplitRGB breaks a TColor into components
 * so it can be compared with a swatch icon's pixel.
 */
#include "QtPrinters.h"

#include "widgets/ColorComboBox.h"

#include <gtest/gtest.h>

namespace {

// Draws the item's icon at the box's icon size and reads its centre pixel, so nothing drawn at the
// icon's edge affects the result.
QColor SwatchCentre(const TColorComboBox& box, int index)
{
    const QImage swatch = box.itemIcon(index).pixmap(box.iconSize()).toImage();
    return swatch.pixelColor(swatch.width() / 2, swatch.height() / 2);
}

TEST(ColorComboBox, OffersTheSixteenNamedColoursWithSwatches)
{
    // The table order must match the box's item order, because entry i is compared with item i.
    const std::pair<const char*, TColor> named[] = {
        {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000},   {"Olive", 0x008080},
        {"Navy", 0x800000},  {"Purple", 0x800080}, {"Teal", 0x808000},    {"Gray", 0x808080},
        {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},   {"Lime", 0x00FF00},    {"Yellow", 0x00FFFF},
        {"Blue", 0xFF0000},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},   {"White", 0xFFFFFF},
    };
    TColorComboBox box;
    ASSERT_EQ(box.count(), 16);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(named[i].first);
        EXPECT_EQ(box.itemText(i), named[i].first);
        box.setCurrentIndex(i);
        EXPECT_EQ(box.ColorValue(), named[i].second);
        int r = 0, g = 0, b = 0;
        SplitRGB(named[i].second, r, g, b);
        // Navy, for example, is 0x800000; split, it gives r=0, g=0, b=0x80, so its swatch must be
        // QColor(0, 0, 128).
        EXPECT_EQ(SwatchCentre(box, i), QColor(r, g, b));
    }
}

TEST(ColorComboBox, AColourWithoutANameIsKeptAsOneCustomEntry)
{
    TColorComboBox box;
    int changes = 0;
    box.OnChange = [&](QObject* sender) {
        EXPECT_EQ(sender, &box);
        ++changes;
    };

    box.SetColorValue(0x0000FF);
    EXPECT_EQ(box.currentText(), "Red");
    EXPECT_EQ(changes, 1);
    // Setting the colour that is already selected fires no second change.
    box.SetColorValue(0x0000FF);
    EXPECT_EQ(changes, 1); // no change, no event

    // 0x123456 matches no named colour, so a "Custom" item is appended at index 16. Its swatch is
    // (0x56, 0x34, 0x12) because the low byte is red.
    box.SetColorValue(0x123456);
    EXPECT_EQ(box.count(), 17);
    EXPECT_EQ(box.currentText(), "Custom");
    EXPECT_EQ(box.ColorValue(), 0x123456);
    EXPECT_EQ(SwatchCentre(box, 16), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(changes, 2);

    // A second unnamed colour reuses index 16 instead of appending another item, so the count
    // stays 17.
    box.SetColorValue(0x654321); // replaces the custom colour in place
    EXPECT_EQ(box.count(), 17);
    EXPECT_EQ(box.ColorValue(), 0x654321);
    EXPECT_EQ(SwatchCentre(box, 16), QColor(0x21, 0x43, 0x65));
    EXPECT_EQ(changes, 3);

    // Setting White is the fourth change and the user's pick of index 2 is the fifth, so OnChange
    // fires both for values set in code and for choices in the box.
    box.SetColorValue(0xFFFFFF);
    EXPECT_EQ(box.currentText(), "White");
    box.setCurrentIndex(2); // the user's choice
    EXPECT_EQ(box.ColorValue(), 0x008000);
    EXPECT_EQ(changes, 5);
}

} // namespace
