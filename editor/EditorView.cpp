/*
 * Works out the editor's view without any widgets: zoom stepping within fixed bounds, the zoomed
 * area size, the caption, and the window rectangle fitted to a picture and a screen.
 */
#include "EditorView.h"

#include <algorithm>
#include <limits>

std::optional<int> ZoomInStep(int zoom)
{
    // 475 steps to 500, and anything above 475 has no step up.
    if (zoom > kMaxZoom - kZoomStep)
        return std::nullopt;
    return zoom + kZoomStep;
}

std::optional<int> ZoomOutStep(int zoom)
{
    if (zoom < kMinZoom + kZoomStep)
        return std::nullopt;
    return zoom - kZoomStep;
}

QSize ZoomedSize(QSize picture, int zoom)
{
    const auto side = [zoom](int v) {
        // The product is taken in 64 bits, truncated and clamped to int: 333 pixels at 150 gives
        // 499.
        return static_cast<int>(std::clamp<qint64>(qint64(v) * zoom / 100, 0, std::numeric_limits<int>::max()));
    };
    return QSize(side(picture.width()), side(picture.height()));
}

QString EditorCaption(const QString& base, const QString& pictureName, int zoom)
{
    if (pictureName.isEmpty())
        return base;
    return base + QStringLiteral(" - ") + pictureName + QStringLiteral(" [") + QString::number(zoom) +
           QStringLiteral(" %]");
}

QRect FitWindowRect(QSize picture, const TFitParts& parts, const QRect& placement, const QRect& screen, bool centre)
{
    // The area never goes below the least size and the window never goes past the screen: explorer
    // 160, picture 200 and splitter 4 make 364, raised to 480 before the frame is added.
    const int width = std::min(
        std::max(parts.ExplorerWidth + picture.width() + parts.SplitterWidth, kLeastAreaWidth) + parts.Frame.width(),
        screen.width());
    const int height = std::min(
        std::max(parts.StatusBarHeight + picture.height() + parts.ToolBarHeight, kLeastAreaHeight) +
            parts.Frame.height(),
        screen.height());
    int left = placement.left();
    int top = placement.top();
    if (centre) {
        left = screen.left() + std::max((screen.width() - width) / 2, 0);
        top = screen.top() + std::max((screen.height() - height) / 2, 0);
    } else {
        // The window is only pulled back from the right and bottom, and a window past the left or
        // top edge stays there.
        if (left + width > screen.left() + screen.width())
            left = screen.left() + screen.width() - width;
        if (top + height > screen.top() + screen.height())
            top = screen.top() + screen.height() - height;
    }
    return QRect(left, top, width, height);
}

int EdgeAfterHiding(int edge, int size, int least)
{
    return std::max(least, edge - size);
}

int EdgeAfterShowing(int edge, int size, int screenEdge)
{
    return std::min(screenEdge, edge + size);
}
