#pragma once
// An oval push button painted by us: the oval fills the button's bounds in
// the face colour, the caption sits in its middle in the font colour.
// Only presses and releases inside the oval count as clicks; the corners
// of the bounds belong to whatever lies below.

#include "PictozUtils.h"
#include "gui/InputTypes.h"

#include <QAbstractButton>
#include <QColor>


class TOvalButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TOvalButton(QWidget* parent = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // The hint is the button's tool tip while ShowHint is on.
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& hint);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool show);

    // Raised after a click inside the oval, with this button as sender.
    TNotifyEvent OnClick;

    // Whether a point in widget coordinates lies inside the oval.
    bool IsInOval(const QPoint& pos) const;

    QSize sizeHint() const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateToolTip();

    TColor FColor = 0xC0C0C0;
    TColor FFontColor = 0x000000;
    QString FHint;
    bool FShowHint = false;
};
