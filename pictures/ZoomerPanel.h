#pragma once
// A zoom bar for one picture component: zoom-in and zoom-out buttons and a
// scroll bar whose position (40 .. 200) is the zoom in percent. The buttons
// step by 10 per press, or, in timed mode, by an amount that grows with the
// time they were held. The buttons' glyphs are read from the program
// folder when the bar is first shown (the browse windows never show theirs).

#include "core/Clock.h"
#include "gui/InputTypes.h"
#include "gui/Panel.h"

#include <QPointer>
#include <functional>

class QScrollBar;
class TPictozones;
class TSpeedButton;

using TOnZoom = std::function<void(int z)>;

class TZoomerPanel : public TCustomPanel {
    Q_OBJECT
public:
    explicit TZoomerPanel(QWidget* owner = nullptr, IClock& clock = SystemClock());

    bool NormalZoom() const { return FNormalZoom; }
    void SetNormalZoom(bool value) { FNormalZoom = value; }
    // Not owned; may be unset.
    TPictozones* Pictozones() const { return FPictozones; }
    void SetPictozones(TPictozones* pictozones) { FPictozones = pictozones; }
    TOnZoom OnZoomAbs;
    TOnZoom OnZoomRel;

    TSpeedButton* ZoomInSpeedButton;
    TSpeedButton* ZoomOutSpeedButton;
    QScrollBar* ZoomScrollBar;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool FGlyphsRead = false;
    void SpeedButtonMouseDown(QObject* sender);
    void SpeedButtonMouseUp(int sign);
    void ZoomScrollBarChange(int position);
    void SyncScrollBar();

    IClock& FClock;
    bool FNormalZoom = false;
    QPointer<TPictozones> FPictozones;
    bool FUpdating = false;
    qint64 FPressTime = 0;
};
