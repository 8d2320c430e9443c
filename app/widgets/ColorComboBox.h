#pragma once
// A drop-down list of the sixteen named colours, each shown with a swatch.
// Its value is a colour as the settings store it (red in the lowest byte).
// A colour without a name is offered as an extra "Custom" entry, so showing
// a hand-edited colour and storing it again never changes it.

#include "PictozUtils.h"
#include "gui/InputTypes.h"

#include <QComboBox>
#include <span>

struct TNamedColor {
    const char* Name;
    TColor Color;
};

class TColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorComboBox(QWidget* parent = nullptr);

    TColor ColorValue() const;
    void SetColorValue(TColor color);

    // Raised after every change of the shown colour, by the user or by
    // SetColorValue.
    TNotifyEvent OnChange;

    // The named colours in list order.
    static std::span<const TNamedColor> NamedColors();
    static constexpr const char* CustomName = "Custom";

private:
    void AddColorItem(const QString& name, TColor color);
};
