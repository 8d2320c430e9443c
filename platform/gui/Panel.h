#pragma once
// A panel with the classic bevel frame: an outer bevel, a border, an inner
// bevel, and optionally a single sunken border around all of it. Children
// are laid out in client coordinates, which start inside the single border.

#include <QWidget>

enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
enum class TBorderStyle { bsNone, bsSingle };

class TCustomPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCustomPanel(QWidget* parent = nullptr);

    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel bevel);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel bevel);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int width);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);

    // Width of the single border on each side (2 when bsSingle, else 0).
    int SingleBorderWidth() const { return FBorderStyle == TBorderStyle::bsSingle ? 2 : 0; }
    // Where client coordinate (0, 0) lies in the widget.
    QPoint ClientOrigin() const { return {SingleBorderWidth(), SingleBorderWidth()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Runs after any change of the frame settings.
    virtual void FrameChanged() { update(); }

private:
    TPanelBevel FBevelInner = TPanelBevel::bvNone;
    TPanelBevel FBevelOuter = TPanelBevel::bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TBorderStyle FBorderStyle = TBorderStyle::bsNone;
};
