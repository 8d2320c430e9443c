/*
 * Draws each tool glyph with QPainter calls and hands the drawing to DrawnIcon, caching one QIcon
 * per glyph. ToolIcon is the entry point: it looks the glyph up in a cache that lasts the whole
 * run, and on a miss it wraps Draw in a callable for DrawnIcon. Draw picks the shapes in a switch
 * and uses small helpers that set the painter's pen or brush. Pen and brush carry over from one
 * call to the next within a glyph, so the order of the helper calls decides how each later shape
 * is outlined and filled.
 */
#include "gui/ToolIcons.h"

#include "gui/DrawnIcon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// Palette shared by the glyphs: kInk for dark strokes, kPaper for the light fill of pages, the
// lens and the bin.
const QColor kInk(40, 40, 40);
const QColor kGreen(46, 150, 62);
const QColor kBlue(47, 111, 191);
const QColor kRed(192, 57, 43);
const QColor kGold(224, 176, 32);
const QColor kOrange(230, 126, 34);
const QColor kPaper(250, 250, 250);

// Sets only the brush, so a filled shape is still outlined by the pen the painter already holds,
// either its starting pen or one set earlier in the same glyph.
void Filled(QPainter& p, const QColor& fill)
{
    p.setBrush(fill);
}

// Sets only the pen, with round caps and joins so line ends and polyline corners are rounded; the
// brush is left as it was.
void Thick(QPainter& p, const QColor& colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void Magnifier(QPainter& p, bool plus)
{
    Filled(p, kPaper);
    p.drawEllipse(QRectF(1.5, 1.5, 9.5, 9.5));
    Thick(p, kInk, 2.2);
    p.drawLine(QPointF(10, 10), QPointF(14.3, 14.3));
    Thick(p, kBlue, 1.5);
    p.drawLine(QPointF(3.9, 6.25), QPointF(8.6, 6.25));
    if (plus)
        p.drawLine(QPointF(6.25, 3.9), QPointF(6.25, 8.6));
}

// A filled circle with a white sign on it.
void Badge(QPainter& p, const QColor& fill)
{
    // With no pen the disc has no outline. The white pen set after it draws the sign, and the
    // empty brush keeps later open paths, such as the question-mark curve, from being filled.
    p.setPen(Qt::NoPen);
    Filled(p, fill);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    Thick(p, Qt::white, 1.8);
    p.setBrush(Qt::NoBrush);
}

void Page(QPainter& p)
{
    Filled(p, kPaper);
    // A page with its top right corner cut at 45 degrees; the polyline then draws the fold. The
    // brush is still kPaper when Page returns.
    p.drawPolygon(QPolygonF({QPointF(2.5, 1.5), QPointF(8.5, 1.5), QPointF(11.5, 4.5), QPointF(11.5, 14.5),
                             QPointF(2.5, 14.5)}));
    p.drawPolyline(QPolygonF({QPointF(8.5, 1.5), QPointF(8.5, 4.5), QPointF(11.5, 4.5)}));
}

void Draw(TToolGlyph glyph, QPainter& p)
{
    switch (glyph) {
    case TToolGlyph::Play:
        Filled(p, kGreen);
        p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(13.5, 8), QPointF(4, 14)}));
        break;
    case TToolGlyph::User:
        Filled(p, kBlue);
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        // Only the upper half of this ellipse is drawn (0 to 180 degrees, in sixteenths of a
        // degree). Its flat chord lies at y 14.5, the middle of the 9 to 20 rectangle, so the
        // shoulders end inside the icon.
        p.drawChord(QRectF(2, 9, 12, 11), 0, 180 * 16);
        break;
    case TToolGlyph::Check:
        Thick(p, kGreen, 2.4);
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
        break;
    case TToolGlyph::Options:
        // Each track is drawn before its knob so the knob covers it; the knobs sit at x 10, 5 and
        // 11 on rows 4, 8 and 12.
        for (const auto& [y, knob] : {std::pair{4.0, 10.0}, std::pair{8.0, 5.0}, std::pair{12.0, 11.0}}) {
            p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
            Filled(p, kBlue);
            p.drawEllipse(QPointF(knob, y), 1.8, 1.8);
        }
        break;
    case TToolGlyph::Speed:
        Filled(p, kOrange);
        p.drawPolygon(QPolygonF({QPointF(1.5, 3), QPointF(8, 8), QPointF(1.5, 13)}));
        p.drawPolygon(QPolygonF({QPointF(8, 3), QPointF(14.5, 8), QPointF(8, 13)}));
        break;
    case TToolGlyph::Refresh: {
        Thick(p, kBlue, 1.8);
        // Qt arcs count counterclockwise from three o'clock in sixteenths of a degree. This one
        // runs from 60 to 350 degrees, leaving a 70 degree gap at the top right where the
        // arrowhead sits.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 290 * 16);
        // The arrowhead is filled without an outline, so the round-joined pen does not blunt its
        // corners.
        p.setPen(Qt::NoPen);
        Filled(p, kBlue);
        p.drawPolygon(QPolygonF({QPointF(8.4, 0.6), QPointF(12.2, 3.4), QPointF(8.2, 5.6)}));
        break;
    }
    case TToolGlyph::Scores: {
        Filled(p, kGold);
        // The bowl is one closed shape from the rim at y 2 down to its bottom at (8, 9.5) and
        // back, filled gold.
        QPainterPath cup;
        cup.moveTo(4, 2);
        cup.lineTo(12, 2);
        cup.cubicTo(12, 7, 10.5, 9.5, 8, 9.5);
        cup.cubicTo(5.5, 9.5, 4, 7, 4, 2);
        p.drawPath(cup);
        // A span of 180 draws the left half of the ellipse, and -180 runs clockwise to draw the
        // right half; arcs take no fill.
        p.drawArc(QRectF(1.5, 3, 3.5, 4), 90 * 16, 180 * 16);
        p.drawArc(QRectF(11, 3, 3.5, 4), 90 * 16, -180 * 16);
        p.drawLine(QPointF(8, 9.5), QPointF(8, 12));
        p.drawRect(QRectF(4.5, 12, 7, 2.5));
        break;
    }
    case TToolGlyph::ZoomIn:
        Magnifier(p, true);
        break;
    case TToolGlyph::ZoomOut:
        Magnifier(p, false);
        break;
    case TToolGlyph::Help: {
        Badge(p, kBlue);
        QPainterPath mark;
        mark.moveTo(5.6, 6);
        mark.cubicTo(5.6, 3.2, 10.4, 3.2, 10.4, 6);
        mark.cubicTo(10.4, 7.8, 8, 7.8, 8, 9.6);
        p.drawPath(mark);
        // With the 1.8-wide round-cap pen left by Badge, a point draws as a dot.
        p.drawPoint(QPointF(8, 12.2));
        break;
    }
    case TToolGlyph::Download:
        Thick(p, kGreen, 2);
        p.drawLine(QPointF(8, 1.5), QPointF(8, 10));
        p.drawPolyline(QPolygonF({QPointF(4.5, 6.8), QPointF(8, 10.3), QPointF(11.5, 6.8)}));
        Thick(p, kInk, 1.4);
        p.drawPolyline(QPolygonF({QPointF(2, 10.5), QPointF(2, 14), QPointF(14, 14), QPointF(14, 10.5)}));
        break;
    case TToolGlyph::About:
        Badge(p, kBlue);
        p.drawPoint(QPointF(8, 4.5));
        p.drawLine(QPointF(8, 7.2), QPointF(8, 12));
        break;
    case TToolGlyph::Close:
        Thick(p, kRed, 2.4);
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case TToolGlyph::Edit:
        Filled(p, kGold);
        p.drawPolygon(QPolygonF({QPointF(2, 14), QPointF(2.8, 10.6), QPointF(10.8, 2.6), QPointF(13.4, 5.2),
                                 QPointF(5.4, 13.2)}));
        p.drawLine(QPointF(9.2, 4.2), QPointF(11.8, 6.8));
        break;
    case TToolGlyph::AddFile:
        // The plus goes over the page's lower right corner and reaches y 15, past the page bottom
        // at 14.5.
        Page(p);
        Thick(p, kGreen, 2);
        p.drawLine(QPointF(11.5, 9), QPointF(11.5, 15));
        p.drawLine(QPointF(8.5, 12), QPointF(14.5, 12));
        break;
    case TToolGlyph::DeleteFile:
        Filled(p, kPaper);
        p.drawPolygon(QPolygonF({QPointF(3.8, 4.5), QPointF(4.8, 14.5), QPointF(11.2, 14.5), QPointF(12.2, 4.5)}));
        p.drawLine(QPointF(2, 4), QPointF(14, 4));
        p.drawPolyline(QPolygonF({QPointF(6, 4), QPointF(6.5, 2), QPointF(9.5, 2), QPointF(10, 4)}));
        p.drawLine(QPointF(6.6, 6.5), QPointF(6.9, 12.5));
        p.drawLine(QPointF(9.4, 6.5), QPointF(9.1, 12.5));
        break;
    case TToolGlyph::Open:
        Filled(p, kGold);
        p.drawPolygon(QPolygonF({QPointF(1.5, 3), QPointF(6, 3), QPointF(7.5, 4.5), QPointF(14.5, 4.5),
                                 QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
        p.drawLine(QPointF(1.5, 7), QPointF(14.5, 7));
        break;
    case TToolGlyph::NewItem:
        Page(p);
        break;
    case TToolGlyph::Tree:
        // No pen or brush is set here, so the boxes and links take whatever the painter holds when
        // Draw starts.
        p.drawRect(QRectF(1.5, 1.5, 4, 3));
        p.drawRect(QRectF(9.5, 6.5, 5, 3));
        p.drawRect(QRectF(9.5, 11.5, 5, 3));
        p.drawPolyline(QPolygonF({QPointF(3.5, 4.5), QPointF(3.5, 13), QPointF(9.5, 13)}));
        p.drawLine(QPointF(3.5, 8), QPointF(9.5, 8));
        break;
    case TToolGlyph::Go:
        Thick(p, kGreen, 2);
        p.drawLine(QPointF(2, 8), QPointF(13, 8));
        p.drawPolyline(QPolygonF({QPointF(9, 4), QPointF(13.3, 8), QPointF(9, 12)}));
        break;
    case TToolGlyph::MoreRight:
        // Two chevrons 3.5 wide, from x 4 to 7.5 and from x 9 to 12.5; MoreDown draws the same
        // shape turned a quarter turn.
        for (const qreal x : {4.0, 9.0})
            p.drawPolyline(QPolygonF({QPointF(x, 4.5), QPointF(x + 3.5, 8), QPointF(x, 11.5)}));
        break;
    case TToolGlyph::MoreDown:
        for (const qreal y : {4.0, 9.0})
            p.drawPolyline(QPolygonF({QPointF(4.5, y), QPointF(8, y + 3.5), QPointF(11.5, y)}));
        break;
    }
}

} // namespace

QIcon ToolIcon(TToolGlyph glyph)
{
    // An icon is made on the first request for its glyph and kept for the rest of the run; the
    // QIcon returned shares its data with the cached one instead of drawing again.
    static QHash<int, QIcon> made;
    auto it = made.find(static_cast<int>(glyph));
    if (it == made.end())
        it = made.insert(static_cast<int>(glyph), DrawnIcon([glyph](QPainter& p) { Draw(glyph, p); }));
    return *it;
}
