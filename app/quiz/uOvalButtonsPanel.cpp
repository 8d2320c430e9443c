#include "quiz/uOvalButtonsPanel.h"

#include "HotspotLines.h"
#include "core/Rounding.h"
#include "gui/EventGuard.h"

#include <algorithm>

namespace {

// The font's size in points; pixel-sized fonts count at 96 pixels per inch.
int FontSize(const QFont& font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    if (font.pixelSize() > 0)
        return RoundHalfEven(font.pixelSize() * 72.0 / 96.0);
    return 0;
}

// The first `length` characters of value, never ending in half a
// surrogate pair.
QString CaptionOf(const QString& value, int length)
{
    QString caption = LeftPart(value, length);
    if (!caption.isEmpty() && caption.back().isHighSurrogate() && caption.size() < value.size())
        caption.chop(1);
    return caption;
}

} // namespace

TOvalButtonsPanel::TOvalButtonsPanel(QWidget* owner, TRandomIndex random)
    : TCustomPanel(owner), FRandom(random ? std::move(random) : SystemRandomIndex())
{
}

void TOvalButtonsPanel::SetButtonWidth(int width)
{
    FButtonWidth = width;
    GenerateTest(FNButtons);
}

void TOvalButtonsPanel::SetFaceColor(TColor color)
{
    for (TOvalButton* button : FButtons) {
        if (button && button->isEnabled())
            button->SetColor(color);
    }
    FFaceColor = color;
}

TOvalButton* TOvalButtonsPanel::Button(int i) const
{
    if (i < 1 || i > MaxButtons)
        return nullptr;
    return FButtons.at(static_cast<size_t>(i - 1));
}

void TOvalButtonsPanel::FreeButton(int i)
{
    TOvalButton*& slot = Slot(i);
    if (!slot)
        return;
    if (slot == FCurrentButton)
        FCurrentButton = nullptr;
    // Deleted once control is back in the event loop: the button may be
    // the one whose click led here.
    slot->hide();
    slot->OnClick = nullptr;
    slot->deleteLater();
    slot = nullptr;
}

void TOvalButtonsPanel::SetNButtons(int n)
{
    n = std::clamp(n, 0, MaxButtons);
    for (int i = 1; i <= MaxButtons; ++i)
        FreeButton(i);
    for (int i = 1; i <= n; ++i) {
        auto* button = new TOvalButton(this); // owned by the panel
        button->OnClick = [this](QObject* sender) { ButtonClick(sender); };
        button->SetColor(FFaceColor);
        button->setFont(font());
        button->SetFontColor(FFontColor);
        button->show();
        Slot(i) = button;
    }
    FNButtons = n;
    FCurrentButton = nullptr;
}

void TOvalButtonsPanel::SetValueList(const QStringList& values)
{
    if (values.size() < FNButtons)
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(values.size()));
    FValueList = values;
    for (int i = 1; i <= FNButtons; ++i) {
        if (TOvalButton* button = Button(i)) {
            button->SetCaption(ShownTargetName(values[i - 1]));
            button->SetHint(ShownTargetName(values[i - 1]));
            button->SetShowHint(true);
        }
    }
}

void TOvalButtonsPanel::GenerateTest(int n)
{
    if (FNButtons < 1)
        return;
    FValueList.clear();
    FValueList = FPossibleValues.Draw(n, FRandom);
    Loaded();
    if (TOvalButton* first = Button(1))
        ButtonClick(first);
}

std::optional<int> TOvalButtonsPanel::CaptionLength() const
{
    const int size = FontSize(font());
    if (size <= 0)
        return std::nullopt; // no size to measure by: the whole value
    return FButtonWidth / size + 2;
}

void TOvalButtonsPanel::Loaded()
{
    if (FValueList.size() < FNButtons)
        return;
    const std::optional<int> length = CaptionLength();
    for (int i = 1; i <= FNButtons; ++i) {
        TOvalButton* button = Button(i);
        if (!button)
            continue;
        const QString& value = FValueList[i - 1];
        button->SetCaption(length ? CaptionOf(value, *length) : value);
        button->SetShowHint(true);
        button->SetHint(ShownTargetName(value));
        button->SetColor(FFaceColor);
        button->setEnabled(true);
        button->setFont(font());
        button->SetFontColor(FFontColor);
    }
    FCurrentButton = Button(1);
    Resize();
}

void TOvalButtonsPanel::CurrentGuessed()
{
    if (!FCurrentButton)
        return;
    const int c = IndexOfButton(FCurrentButton);
    if (c == 0)
        return;
    TOvalButton* next = nullptr;
    for (int i = c % FNButtons + 1; i != c; i = i % FNButtons + 1) {
        TOvalButton* button = Button(i);
        if (button && button->isEnabled()) {
            next = button;
            break;
        }
    }
    if (FRevealMode)
        FCurrentButton->setEnabled(false);
    else
        FreeButton(c);
    if (!next) {
        FCurrentButton = nullptr;
        if (OnAllGuessed)
            OnAllGuessed();
        return;
    }
    next->SetColor(FSelectColor);
    next->repaint();
    FCurrentButton = next;
    Resize();
}

QString TOvalButtonsPanel::GetCurrentValue() const
{
    return FCurrentButton ? FCurrentButton->Hint() : QString();
}

int TOvalButtonsPanel::IndexOfButton(const QObject* button) const
{
    if (!button)
        return 0;
    for (int i = 1; i <= FNButtons; ++i) {
        if (Button(i) == button)
            return i;
    }
    return 0;
}

void TOvalButtonsPanel::SetButtonsFont(const QFont& font, TColor color)
{
    setFont(font);
    FFontColor = color;
    for (TOvalButton* button : FButtons) {
        if (button) {
            button->setFont(font);
            button->SetFontColor(color);
        }
    }
}

void TOvalButtonsPanel::HighlightFirst()
{
    if (TOvalButton* first = Button(1))
        first->SetColor(FSelectColor);
}

void TOvalButtonsPanel::ButtonClick(QObject* sender)
{
    const int index = IndexOfButton(sender);
    if (index == 0)
        return; // not one of ours
    if (FCurrentButton)
        FCurrentButton->SetColor(FFaceColor);
    FCurrentButton = Button(index);
    FCurrentButton->SetColor(FSelectColor);
}

// Layout, with N = NButtons, divisions truncating, and k = 1, 2, 3 ...
// counting only the slots that hold a button:
// - vertical: w := Width div 4, h := Height div (3N + 1); button k at
//   Left w, Top (3k - 2) h, 2w wide, 2h high. Removed buttons keep their
//   rows counted.
// - horizontal (and none): t := Height div 4, b := ButtonWidth div 2;
//   button k at Left (3k - 2) b, Top t, 2b wide, 2t high; the panel then
//   becomes 2 x ButtonWidth x K wide, K the buttons placed, so it shrinks
//   with every removal.
void TOvalButtonsPanel::Resize()
{
    int k = 0;
    if (FOvalDirection == TOvalDirection::OvalVertical) {
        const int w = width() / 4;
        const int h = height() / (3 * FNButtons + 1);
        for (TOvalButton* button : FButtons) {
            if (button)
                button->setGeometry(w, (3 * ++k - 2) * h, std::max(0, 2 * w), std::max(0, 2 * h));
        }
        return;
    }
    const int t = height() / 4;
    const int b = FButtonWidth / 2;
    for (TOvalButton* button : FButtons) {
        if (button)
            button->setGeometry((3 * ++k - 2) * b, t, std::max(0, 2 * b), std::max(0, 2 * t));
    }
    resize(std::max(0, 2 * FButtonWidth * k), height());
}

void TOvalButtonsPanel::resizeEvent(QResizeEvent*)
{
    GuardEvent([&] { Resize(); });
}
