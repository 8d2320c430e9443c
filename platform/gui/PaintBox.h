#pragma once
// A plain drawing surface that hands its paint and mouse events to its
// owner's handlers, and shows its hint only while ShowHint is on.

#include "InputTypes.h"

#include <QWidget>
#include <functional>

class QPainter;

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // The painter is clipped to the part to repaint.
    std::function<void(QPainter& painter)> OnPaint;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    std::function<void()> OnMouseLeave;

    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool show) { FShowHint = show; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool FShowHint = false;
    bool FClicked = false; // a left press that may still become a click
};
