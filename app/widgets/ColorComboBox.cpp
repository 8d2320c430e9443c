/*
 * Fills the combo box with one swatch item per named colour, with the colour stored as each item's
 * data. SetColorValue selects the item holding that colour, or else reuses one slot after the
 * named ones for any other colour. OnChange is raised through the index signal, or directly when
 * only that slot's colour changed.
 */
#include "widgets/ColorComboBox.h"

#include "gui/EventGuard.h"

#include <QPainter>
#include <QPixmap>
#include <array>

namespace {

// List order is item order, so the custom slot, when present, sits at index 16.
constexpr std::array<TNamedColor, 16> kNamedColors{{
    {"Black", 0x000000},
    {"Maroon", 0x000080},
    {"Green", 0x008000},
    {"Olive", 0x008080},
    {"Navy", 0x800000},
    {"Purple", 0x800080},
    {"Teal", 0x808000},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0x0000FF},
    {"Lime", 0x00FF00},
    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
}};

constexpr int kColorRole = Qt::UserRole;

QPixmap Swatch(TColor color)
{
    int r = 0, g = 0, b = 0;
    SplitRGB(color, r, g, b);
    QPixmap swatch(22, 14);
    swatch.fill(QColor(r, g, b));
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // Shrinking by one pixel keeps the right and bottom edges of the black border inside the 22x14
    // pixmap.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return swatch;
}

} // namespace

TColorComboBox::TColorComboBox(QWidget* parent) : QComboBox(parent)
{
    setIconSize(QSize(22, 14));
    for (const TNamedColor& named : kNamedColors)
        AddColorItem(QString::fromLatin1(named.Name), named.Color);
    setCurrentIndex(0);
    connect(this, &QComboBox::currentIndexChanged, this, Guarded([this] {
                if (OnChange)
                    OnChange(this);
            }));
}

std::span<const TNamedColor> TColorComboBox::NamedColors()
{
    return kNamedColors;
}

void TColorComboBox::AddColorItem(const QString& name, TColor color)
{
    addItem(QIcon(Swatch(color)), name, QVariant::fromValue<qint32>(color));
}

TColor TColorComboBox::ColorValue() const
{
    // With no current item, the empty QVariant yields 0.
    return currentData(kColorRole).value<qint32>();
}

void TColorComboBox::SetColorValue(TColor color)
{
    // Kept so that a new colour put into the already-selected custom slot, where the index does
    // not change, still raises OnChange below.
    const TColor before = ColorValue();
    int index = findData(QVariant::fromValue<qint32>(color), kColorRole);
    if (index < 0) {
        // One custom entry at a time, after the named ones, changed in place.
        index = static_cast<int>(kNamedColors.size());
        // The slot is added only the first time; later unnamed colours overwrite its data and
        // icon.
        if (count() == index)
            AddColorItem(QString::fromLatin1(CustomName), color);
        setItemData(index, QVariant::fromValue<qint32>(color), kColorRole);
        setItemIcon(index, QIcon(Swatch(color)));
    }
    if (index != currentIndex())
        setCurrentIndex(index); // raises OnChange through the index signal
    else if (color != before && OnChange)
        OnChange(this);
}
