#pragma once
// The editor's view without its window: zoom steps, the picture area's size
// at a zoom, the caption, the window size that fits a picture, and the
// window edges when a bar or the explorer is shown or hidden.

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

constexpr int kMinZoom = 25;
constexpr int kMaxZoom = 500;
constexpr int kZoomStep = 25;
constexpr int kStartZoom = 100;

// The next zoom up (up to 500) or down (down to 25); nothing at the end.
std::optional<int> ZoomInStep(int zoom);
std::optional<int> ZoomOutStep(int zoom);

// The picture area: picture width x zoom div 100 by height x zoom div 100.
QSize ZoomedSize(QSize picture, int zoom);

// "Hotspot Editor - map1.jpg [150 %]"; the base alone without a picture.
QString EditorCaption(const QString& base, const QString& pictureName, int zoom);

// Least room for the picture area with the parts around it.
constexpr int kLeastAreaWidth = 480;
constexpr int kLeastAreaHeight = 260;

// The parts around the picture as they are shown now (0 when hidden), and
// what the window adds to its client area (frame, title, menu bar).
struct TFitParts {
    int ExplorerWidth = 0;
    int SplitterWidth = 0;
    int ToolBarHeight = 0;
    int StatusBarHeight = 0;
    QSize Frame;
};

// The window rectangle (frame included) that shows a picture of its own
// size whole when the screen allows: centred on the screen, or kept where
// placement is and moved back onto the screen.
QRect FitWindowRect(QSize picture, const TFitParts& parts, const QRect& placement, const QRect& screen, bool centre);

// A window edge (bottom for the bars, right for the explorer; screen
// coordinates, exclusive) after a part of the given size is hidden, never
// above least, or shown, never past the screen's edge.
int EdgeAfterHiding(int edge, int size, int least);
int EdgeAfterShowing(int edge, int size, int screenEdge);
