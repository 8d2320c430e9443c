/*
 * Maps each editor command name to an icon, using the shared toolbar glyphs where one fits and
 * painting the drawing-tool, show-all and 1:1 zoom icons itself. EditorIcon keeps every result in
 * a hash, an unknown command's null icon included, so each command's icon is built at most once
 * per run.
 */
#include "EditorIcons.h"

#include "gui/DrawnIcon.h"
#include "gui/ToolIcons.h"

#include <QHash>
#include <QPainter>
#include <QPolygonF>

namespace {

// Paints a magnifier: a light filled lens, a thick round-capped handle toward the lower right, and
// a blue 1:1 inside the lens.
QIcon Zoom100()
{
    return DrawnIcon([](QPainter& p) {
        p.setBrush(QColor(250, 250, 250));
        p.drawEllipse(QRectF(1.5, 1.5, 9.5, 9.5));
        p.setPen(QPen(QColor(40, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(14.3, 14.3));
        // "1:1" as strokes: no font is needed to draw it.
        p.setPen(QPen(QColor(47, 111, 191), 1.1, Qt::SolidLine, Qt::RoundCap));
        // Two vertical strokes are the ones; the two points between them, at x 6.25, form the
        // colon.
        p.drawLine(QPointF(4.2, 4.2), QPointF(4.2, 8.4));
        p.drawLine(QPointF(8.3, 4.2), QPointF(8.3, 8.4));
        p.drawPoint(QPointF(6.25, 5.3));
        p.drawPoint(QPointF(6.25, 7.4));
    });
}

// Compares the name with each known command in turn; the first match returns, and a name that
// matches none falls through to a null icon.
QIcon Make(const QString& command)
{
    if (command == QLatin1String("FileSave"))
        return ToolIcon(TToolGlyph::Check);
    if (command == QLatin1String("FileCancel"))
        return ToolIcon(TToolGlyph::Close);
    if (command == QLatin1String("FileLoadPicture"))
        return ToolIcon(TToolGlyph::Open);
    if (command == QLatin1String("HotspotNew"))
        return ToolIcon(TToolGlyph::NewItem);
    if (command == QLatin1String("HotspotDelete"))
        return ToolIcon(TToolGlyph::DeleteFile);
    if (command == QLatin1String("HotspotDefine"))
        return ToolIcon(TToolGlyph::Refresh);
    if (command == QLatin1String("ViewShowExplorer"))
        return ToolIcon(TToolGlyph::Tree);
    if (command == QLatin1String("HotspotShowAll"))
        return DrawnIcon([](QPainter& p) {
            p.drawRect(QRectF(1.5, 1.5, 7, 6));
            p.drawEllipse(QRectF(7.5, 3.5, 7, 6));
            p.drawPolygon(QPolygonF({QPointF(2, 14.5), QPointF(6, 9.5), QPointF(10, 14.5)}));
        });
    if (command == QLatin1String("ViewZoomIn"))
        return ToolIcon(TToolGlyph::ZoomIn);
    if (command == QLatin1String("ViewZoomOut"))
        return ToolIcon(TToolGlyph::ZoomOut);
    if (command == QLatin1String("ViewZoom100"))
        return Zoom100();
    if (command == QLatin1String("DrawPolygon"))
        return DrawnIcon([](QPainter& p) {
            p.drawPolygon(QPolygonF({QPointF(2, 6), QPointF(8, 1.5), QPointF(14.5, 5), QPointF(12, 14.5),
                                     QPointF(4, 12)}));
        });
    if (command == QLatin1String("DrawEllipse"))
        return DrawnIcon([](QPainter& p) { p.drawEllipse(QRectF(1.5, 3.5, 13, 9)); });
    if (command == QLatin1String("DrawRoundRect"))
        return DrawnIcon([](QPainter& p) { p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 3.5, 3.5); });
    return QIcon();
}

} // namespace

QIcon EditorIcon(const QString& command)
{
    // Each is made once a run.
    static QHash<QString, QIcon> made;
    auto it = made.find(command);
    if (it == made.end())
        it = made.insert(command, Make(command));
    // A copy of the stored icon is returned; QIcon shares its data implicitly, so copying it is
    // cheap.
    return *it;
}
