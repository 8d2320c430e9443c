#pragma once
// A label that acts like a link: a hand pointer over it, and a click with
// the left button (pressed and released on it) raises OnClick.

#include "PictozUtils.h"
#include "gui/InputTypes.h"

#include <QLabel>

class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString& text, QWidget* parent = nullptr);

    TNotifyEvent OnClick;

    // The text colour, a colour as the settings store it.
    void SetFontColor(TColor color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool FPressed = false;
};
