#pragma once
// Status panel 0 of the editor: the pictures folder on one line, centred
// vertically, a path too long for the panel shortened in its middle.

#include <QFrame>
#include <functional>

class TPathPanel : public QFrame {
public:
    explicit TPathPanel(QWidget* parent = nullptr);
    // The text to draw, asked at every paint.
    std::function<QString()> Text;
    // The text as drawn in a panel of that width.
    static QString ShownText(const QString& text, const QFontMetrics& metrics, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
};
