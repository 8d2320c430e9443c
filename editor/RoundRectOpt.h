#pragma once
// The "Rounded Rectangle Options" window: the size of the corner ellipse of
// rounded rectangles drawn next, and a button that gives that size to the
// selected rounded rectangle. Not modal; it stays until the editor goes.

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;

class TRoundRectOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TRoundRectOptionsForm(QWidget* owner);

    int CornerWidth() const;
    int CornerHeight() const;
    QSpinBox* CornerWidthSpinEdit() const { return FCornerWidth; }
    QSpinBox* CornerHeightSpinEdit() const { return FCornerHeight; }
    QPushButton* BtnUpdate() const { return FBtnUpdate; }

    // Shown with its centre on the screen point at, held to the screen.
    void ShowAt(QPoint at);
    // Enables the button when CanUpdate says the selected hotspot can
    // take the present size.
    void UpdateButtonState();
    void BtnUpdateClick();
    void CornerWidthSpinEditChange();

    std::function<bool(int width, int height)> CanUpdate;
    std::function<void()> OnUpdate;

private:
    QSpinBox* FCornerWidth;
    QSpinBox* FCornerHeight;
    QPushButton* FBtnUpdate;
};
