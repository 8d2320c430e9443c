// Paints one sample map set from its projected shapes (tools/mapgen) and
// writes its files:
//
//   mapdraw SET.json OUTFOLDER LABELS
//       OUTFOLDER/<Set>.jpg   the labelled picture
//       OUTFOLDER/<Sem>.jpg   the unlabelled one ("m" before the first ".")
//       OUTFOLDER/<Set>.hsf   the hotspot lines of the labelled picture
//       LABELS                where each target's name is drawn (for tests)
//
//   mapdraw --crop PICTURE X Y W H SCALE OUT.png
//       a part of a picture, for looking at the result
//
// Country names are placed inside their country where the text fits at a
// legible size; otherwise beside it, preferably over the sea, with a
// leader line; otherwise not at all. Targets whose hotspot is an ellipse
// get the ellipse drawn on both pictures so that they can be found.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRegion>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Each JPEG must fit in 640 KiB; EncodeJpeg lowers the quality until it does, or stops the
// program.
constexpr qint64 kMaxJpegBytes = 640 * 1024;
// Upper bound for names placed inside a target; PlaceInside clamps its largest size to the range
// [leaderFont, 30].
constexpr int kInsideMaxFont = 30;
// Leader search radii run from a small start in steps of 4 up to this distance from the anchor.
constexpr int kLeaderReach = 240; // px from the target to its name at most
constexpr int kTextPad = 2;       // px kept free around a name

const QColor kSea(0xbc, 0xd9, 0xef);
const QColor kPaper(0xf4, 0xf3, 0xee);
const QColor kContext(0xe3, 0xe2, 0xdc);
const QColor kCoast(0x4d, 0x6f, 0x8c);
const QColor kBorder(0x6a, 0x66, 0x62);
const QColor kInset(0x80, 0x80, 0x80);
const QColor kMarker(0xa8, 0x2e, 0x22);
const QColor kText(0x1c, 0x1c, 0x1c);
const QColor kLeader(0x3a, 0x3a, 0x3a);
// Fill colours for targets, chosen by the target's colour value modulo 6.
const QColor kPalette[] = {
    QColor(0xf4, 0xdd, 0x8c), QColor(0xbf, 0xe0, 0xa0), QColor(0xf7, 0xb9, 0x8f),
    QColor(0xcd, 0xbd, 0xe6), QColor(0xf4, 0xae, 0xbf), QColor(0x9f, 0xd3, 0xc7),
};

// Every error ends the program with status 1 after a message on stderr, so callers never see a
// failure return.
[[noreturn]] void Fail(const QString& message)
{
    std::fprintf(stderr, "mapdraw: %s\n", qPrintable(message));
    std::exit(1);
}

// A country or other target: its filled shape, its hotspot lines, and the placement results that
// Placer fills in and the painters read.
struct Target {
    QString name;
    int colour = 0;
    QPainterPath shape;
    std::vector<QPolygon> lines;
    // JSON gives [x1, y1, x2, y2]; for example [10, 20, 30, 50] becomes QRect(10, 20, 20, 30), and
    // HotspotLines writes back left + width = 30 and top + height = 50.
    std::optional<QRect> ellipse; // corners as written: width = x2 - x1
    bool marker = false;          // the ellipse is drawn (the shape is too small to see)
    QRectF own;                   // what keeps other names off the target's mark
    QRegion hot;
    // Results of the placement.
    enum Kind { Inside, Leader, Unlabelled } kind = Unlabelled;
    QPoint point;       // the label point (inside the hotspot)
    QPointF anchor;     // where a leader line ends
    QRectF box;         // the text block
    QStringList text;
    int fontPx = 0;
    // Pixels in the target's mask, counted by FindAnchor; PlaceInside derives its largest font
    // size from it.
    int maskArea = 0;
};

struct MapSet {
    QString name;
    QString picture;
    int width = 0;
    int height = 0;
    int leaderFont = 11; // names beside their target
    std::vector<Target> targets;
    QPainterPath context;
    std::vector<QPolygonF> borders;
    std::vector<QPolygonF> coasts;
    std::vector<QRect> insets;
    std::optional<QPolygonF> sphere;
};

// Each point is an [x, y] array; a missing or non-numeric coordinate reads as 0.
QPolygonF ReadPolyline(const QJsonArray& points)
{
    QPolygonF polygon;
    polygon.reserve(points.size());
    for (const QJsonValue& p : points) {
        const QJsonArray xy = p.toArray();
        polygon << QPointF(xy[0].toDouble(), xy[1].toDouble());
    }
    return polygon;
}

// shapes is a list of polygons, each a list of rings; every ring is closed by repeating its first
// point, and with odd-even fill an inner ring becomes a hole.
void AddShapes(QPainterPath& path, const QJsonArray& shapes)
{
    for (const QJsonValue& shape : shapes)
        for (const QJsonValue& ring : shape.toArray()) {
            QPolygonF polygon = ReadPolyline(ring.toArray());
            polygon << polygon.first();
            path.addPolygon(polygon);
        }
}

MapSet ReadSet(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        Fail("cannot read " + fileName);
    // An unreadable or invalid JSON document gives an empty object, so every field below takes its
    // default.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    MapSet set;
    set.name = root["name"].toString();
    set.picture = root["picture"].toString();
    set.width = root["width"].toInt();
    set.height = root["height"].toInt();
    set.leaderFont = root["leaderFont"].toInt(11);
    for (const QJsonValue& v : root["targets"].toArray()) {
        const QJsonObject o = v.toObject();
        Target t;
        t.name = o["name"].toString();
        t.colour = o["colour"].toInt();
        t.shape.setFillRule(Qt::OddEvenFill);
        AddShapes(t.shape, o["shapes"].toArray());
        for (const QJsonValue& line : o["lines"].toArray())
            t.lines.push_back(ReadPolyline(line.toArray()).toPolygon());
        if (o["ellipse"].isArray()) {
            const QJsonArray e = o["ellipse"].toArray();
            // Converts the corner form to QRect's width and height; see the ellipse field for a
            // worked example.
            t.ellipse = QRect(e[0].toInt(), e[1].toInt(), e[2].toInt() - e[0].toInt(), e[3].toInt() - e[1].toInt());
            // marker only matters for ellipse targets, so it is read only when an ellipse exists.
            t.marker = o["marker"].toBool();
        }
        set.targets.push_back(std::move(t));
    }
    set.context.setFillRule(Qt::OddEvenFill);
    AddShapes(set.context, root["context"].toArray());
    for (const QJsonValue& v : root["borders"].toArray())
        set.borders.push_back(ReadPolyline(v.toArray()));
    for (const QJsonValue& v : root["coasts"].toArray())
        set.coasts.push_back(ReadPolyline(v.toArray()));
    for (const QJsonValue& v : root["insets"].toArray()) {
        const QJsonArray r = v.toArray();
        set.insets.emplace_back(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
    }
    if (root["sphere"].isArray())
        set.sphere = ReadPolyline(root["sphere"].toArray());
    return set;
}

// The region a hotspot line gives, the way the program builds it.
QRegion HotRegion(const Target& t)
{
    // Polygons are combined with odd-even fill and then united with the ellipse region; the result
    // is the hot region that the label point must lie in.
    QRegion region;
    for (const QPolygon& line : t.lines)
        region += QRegion(line, Qt::OddEvenFill);
    if (t.ellipse)
        region += QRegion(*t.ellipse, QRegion::Ellipse);
    return region;
}

// --- Grids -----------------------------------------------------------------------

// A summed-area table of a 0/1 grid, for "is this box all ones".
class AreaTable {
public:
    // The table is one larger than the grid in each direction; row 0 and column 0 stay zero, so
    // At(x + 1, y + 1) holds the ones in [0, x] x [0, y].
    AreaTable(int w, int h) : FW(w), FH(h), FSum(static_cast<size_t>(w + 1) * (h + 1), 0) {}
    template <typename Pred> void Fill(Pred one)
    {
        for (int y = 0; y < FH; ++y) {
            int row = 0;
            for (int x = 0; x < FW; ++x) {
                row += one(x, y) ? 1 : 0;
                // row counts the ones so far in this row, and the cell above adds every row before
                // it.
                At(x + 1, y + 1) = At(x + 1, y) + row;
            }
        }
    }
    // Ones in [x0, x1) x [y0, y1), clipped to the grid.
    int Count(int x0, int y0, int x1, int y1) const
    {
        x0 = std::clamp(x0, 0, FW);
        x1 = std::clamp(x1, 0, FW);
        y0 = std::clamp(y0, 0, FH);
        y1 = std::clamp(y1, 0, FH);
        if (x1 <= x0 || y1 <= y0)
            return 0;
        // Inclusion-exclusion; for a 2 x 2 grid of ones, Count(0, 0, 2, 2) = At(2, 2) = 4, and
        // Count(1, 1, 2, 2) = 4 - 2 - 2 + 1 = 1.
        return At(x1, y1) - At(x0, y1) - At(x1, y0) + At(x0, y0);
    }
    bool Full(int x0, int y0, int x1, int y1) const
    {
        // A box reaching past the grid is never full, even where its clipped part is.
        if (x0 < 0 || y0 < 0 || x1 > FW || y1 > FH)
            return false;
        return Count(x0, y0, x1, y1) == (x1 - x0) * (y1 - y0);
    }

private:
    int& At(int x, int y) { return FSum[static_cast<size_t>(y) * (FW + 1) + x]; }
    int At(int x, int y) const { return FSum[static_cast<size_t>(y) * (FW + 1) + x]; }
    int FW, FH;
    std::vector<int> FSum;
};

// --- Text -------------------------------------------------------------------------

QFont LabelFont(int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The ways to break a name into lines, fewest lines first; each the most
// balanced of its line count.
std::vector<QStringList> LineBreaks(const QString& name, const QFontMetricsF& fm)
{
    // The first entry is always the whole name on one line, even for a single word; the two- and
    // three-line entries exist only with enough words.
    const QStringList words = name.split(' ', Qt::SkipEmptyParts);
    std::vector<QStringList> result{QStringList{name}};
    const int n = static_cast<int>(words.size());
    auto join = [&](int a, int b) { return words.mid(a, b - a).join(' '); };
    if (n >= 2) {
        QStringList best;
        qreal bestWidth = 1e9;
        for (int i = 1; i < n; ++i) {
            const QStringList lines{join(0, i), join(i, n)};
            const qreal w = std::max(fm.horizontalAdvance(lines[0]), fm.horizontalAdvance(lines[1]));
            // Only a strictly narrower widest line replaces the best, so on ties the earliest
            // split wins.
            if (w < bestWidth)
                bestWidth = w, best = lines;
        }
        result.push_back(best);
    }
    if (n >= 3) {
        QStringList best;
        qreal bestWidth = 1e9;
        for (int i = 1; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                const QStringList lines{join(0, i), join(i, j), join(j, n)};
                qreal w = 0;
                for (const QString& l : lines)
                    w = std::max(w, fm.horizontalAdvance(l));
                if (w < bestWidth)
                    bestWidth = w, best = lines;
            }
        result.push_back(best);
    }
    return result;
}

QSizeF TextSize(const QStringList& lines, const QFontMetricsF& fm)
{
    qreal w = 0;
    for (const QString& l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    // Both sides are rounded up to whole pixels; the height is one line height per line.
    return QSizeF(std::ceil(w), std::ceil(fm.height() * lines.size()));
}

// Lines are centred on the box's middle, with the first baseline one ascent below the box top; a
// translucent white halo is filled first so the dark text stays readable over lines and borders.
void DrawText(QPainter& painter, const Target& t)
{
    const QFont font = LabelFont(t.fontPx);
    const QFontMetricsF fm(font);
    QPainterPath path;
    qreal y = t.box.top() + fm.ascent();
    for (const QString& line : t.text) {
        const qreal x = t.box.center().x() - fm.horizontalAdvance(line) / 2;
        path.addText(QPointF(x, y), font, line);
        y += fm.height();
    }
    QPainterPathStroker stroker;
    stroker.setWidth(t.fontPx >= 16 ? 3.2 : 2.6);
    stroker.setJoinStyle(Qt::RoundJoin);
    painter.fillPath(stroker.createStroke(path), QColor(255, 255, 255, 215));
    painter.fillPath(path, kText);
}

// --- Placement ----------------------------------------------------------------

// Whether a segment meets a rectangle.
bool SegmentMeetsRect(QPointF a, QPointF b, const QRectF& r)
{
    // An endpoint inside covers a segment wholly within the rectangle; otherwise the segment must
    // cross one of the four edges.
    if (r.contains(a) || r.contains(b))
        return true;
    const QLineF s(a, b);
    const QLineF edges[] = {QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
                            QLineF(r.bottomRight(), r.bottomLeft()), QLineF(r.bottomLeft(), r.topLeft())};
    for (const QLineF& e : edges)
        if (s.intersects(e, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// The mask of a target: where both its colour and its hotspot are.
struct TargetMask {
    QRect bounds;
    std::vector<quint8> bits;
    bool At(int x, int y) const
    {
        // Anything outside bounds counts as not in the mask.
        return bounds.contains(x, y) && bits[static_cast<size_t>(y - bounds.top()) * bounds.width() + (x - bounds.left())];
    }
};

struct Placer {
    MapSet& set;
    // Each pixel's colour is an id rather than a colour; any other value marks the sea, context, a
    // target or the area off the globe.
    QImage ids;                    // 0 sea, k + 1 target k, kContextId context, kOutside off the globe
    std::vector<QRectF> obstacles; // names, markers and anchors already placed
    std::vector<QLineF> leaders;   // leader lines already drawn
    std::vector<TargetMask> masks;
    static constexpr QRgb kContextId = 0xfffffe;
    static constexpr QRgb kOutside = 0xfffffd;

    // Antialiasing is off so that each pixel gets exactly one id; later targets overwrite earlier
    // ones and the context where shapes overlap, and with a sphere the area outside it keeps
    // kOutside.
    explicit Placer(MapSet& s) : set(s), ids(s.width, s.height, QImage::Format_RGB32)
    {
        ids.fill(set.sphere ? kOutside : 0u);
        QPainter painter(&ids);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        if (set.sphere) {
            painter.setBrush(QColor::fromRgb(0));
            painter.drawPolygon(*set.sphere);
        }
        painter.setBrush(QColor::fromRgb(kContextId));
        painter.drawPath(set.context);
        for (size_t k = 0; k < set.targets.size(); ++k) {
            painter.setBrush(QColor::fromRgb(static_cast<QRgb>(k + 1)));
            painter.drawPath(set.targets[k].shape);
        }
    }

    // RGB32 pixels carry 0xff in the top byte, so it is masked off before comparing with ids.
    QRgb Id(int x, int y) const { return reinterpret_cast<const QRgb*>(ids.constScanLine(y))[x] & 0xffffff; }

    bool Overlaps(const QRectF& r) const
    {
        return std::any_of(obstacles.begin(), obstacles.end(), [&](const QRectF& o) { return o.intersects(r); });
    }

    // A bit is set where a hotspot rectangle and the id image both belong to target k; the boxes
    // of other targets' ellipses, plus a 1 px margin, are then cleared.
    TargetMask MakeMask(size_t k) const
    {
        const Target& t = set.targets[k];
        TargetMask m;
        m.bounds = t.hot.boundingRect() & QRect(0, 0, set.width, set.height);
        const int bw = m.bounds.width();
        m.bits.assign(static_cast<size_t>(bw) * std::max(0, m.bounds.height()), 0);
        for (const QRect& r : t.hot) {
            const QRect c = r & m.bounds;
            for (int y = c.top(); y <= c.bottom(); ++y)
                for (int x = c.left(); x <= c.right(); ++x)
                    if (Id(x, y) == k + 1)
                        m.bits[static_cast<size_t>(y - m.bounds.top()) * bw + (x - m.bounds.left())] = 1;
        }
        // Small targets' ellipses stay clear of names.
        for (const Target& other : set.targets) {
            if (!other.ellipse || &other == &t)
                continue;
            const QRect c = other.ellipse->adjusted(-1, -1, 1, 1) & m.bounds;
            for (int y = c.top(); y <= c.bottom(); ++y)
                for (int x = c.left(); x <= c.right(); ++x)
                    m.bits[static_cast<size_t>(y - m.bounds.top()) * bw + (x - m.bounds.left())] = 0;
        }
        return m;
    }

    // The anchor: the point of the mask farthest from its edges (chamfer
    // distance), or the middle of the hotspot when no pixel shows.
    void FindAnchor(Target& t, const TargetMask& m)
    {
        // Two-pass chamfer distance with weights 3 and 4: the forward pass looks at the neighbours
        // above and to the left, the backward pass at those below and to the right, and anything
        // outside the mask counts as 0; a lone pixel ends with d = 3.
        const int bw = m.bounds.width();
        const int bh = m.bounds.height();
        std::vector<int> dist(m.bits.size(), 0);
        auto D = [&](int x, int y) -> int& { return dist[static_cast<size_t>(y) * bw + x]; };
        auto get = [&](int x, int y) { return x < 0 || y < 0 || x >= bw || y >= bh ? 0 : D(x, y); };
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                D(x, y) = m.bits[static_cast<size_t>(y) * bw + x]
                    ? std::min({get(x - 1, y) + 3, get(x, y - 1) + 3, get(x - 1, y - 1) + 4, get(x + 1, y - 1) + 4})
                    : 0;
        int area = 0;
        QPoint best(-1, -1);
        int bestD = 0;
        // The backward pass runs bottom-right to top-left, and >= replaces the best on ties, so
        // the topmost, then leftmost, pixel of greatest distance wins.
        for (int y = bh - 1; y >= 0; --y)
            for (int x = bw - 1; x >= 0; --x) {
                if (!m.bits[static_cast<size_t>(y) * bw + x])
                    continue;
                ++area;
                const int d = std::min({D(x, y), get(x + 1, y) + 3, get(x, y + 1) + 3, get(x + 1, y + 1) + 4, get(x - 1, y + 1) + 4});
                D(x, y) = d;
                if (d >= bestD)
                    bestD = d, best = QPoint(x, y);
            }
        t.maskArea = area;
        // No mask pixel: the label point falls back to the centre of the largest rectangle of the
        // hotspot.
        if (best.x() < 0) {
            const QRect r = *std::max_element(t.hot.begin(), t.hot.end(), [](const QRect& a, const QRect& b) {
                return a.width() * a.height() < b.width() * b.height();
            });
            t.point = r.center();
        } else {
            t.point = best + m.bounds.topLeft();
        }
        // The anchor is the middle of the label pixel rather than its corner.
        t.anchor = QPointF(t.point) + QPointF(0.5, 0.5);
    }

    // Inside placement: the largest legible name whose box lies in the
    // mask (strict), or mostly in it with its middle in it (relaxed).
    bool PlaceInside(size_t k, bool relaxed)
    {
        Target& t = set.targets[k];
        const TargetMask& m = masks[k];
        const int bw = m.bounds.width();
        const int bh = m.bounds.height();
        // The search runs over a window around the mask; a relaxed box
        // may reach past it.
        const int grow = relaxed ? 40 : 0;
        const QRect window = m.bounds.adjusted(-grow, -grow, grow, grow) & QRect(0, 0, set.width, set.height);
        AreaTable table(window.width(), window.height());
        table.Fill([&](int x, int y) { return m.At(x + window.left(), y + window.top()); });
        // Names inside are at least as big as names beside, one pixel less
        // where they reach past the edge.
        const int minFont = relaxed ? set.leaderFont - 1 : set.leaderFont;
        // For example, a mask of 10000 pixels gives sqrt 100 / 5 = 20 px, while 400 pixels gives
        // 4, which is raised to leaderFont.
        const int maxFont = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(t.maskArea)) / 5), set.leaderFont, kInsideMaxFont);
        const QPointF anchor = t.anchor - QPointF(window.topLeft());
        // The strict pass tries from maxFont down to leaderFont; the relaxed pass tries at most
        // leaderFont + 2, down to leaderFont - 1.
        for (int px = relaxed ? std::min(maxFont, set.leaderFont + 2) : maxFont; px >= minFont; --px) {
            const QFontMetricsF fm(LabelFont(px));
            for (const QStringList& lines : LineBreaks(t.name, fm)) {
                if (relaxed && lines.size() > 2)
                    continue;
                const QSizeF size = TextSize(lines, fm);
                // w and h are the padded box, with kTextPad on each side; the stored box excludes
                // the pad.
                const int w = static_cast<int>(size.width()) + 2 * kTextPad;
                const int h = static_cast<int>(size.height()) + 2 * kTextPad;
                // A padded box larger than the mask bounds cannot be full, so the whole scan is
                // skipped for it.
                if (!relaxed && (w > bw || h > bh))
                    continue;
                double bestCost = 1e18;
                QPoint at(-1, -1);
                // Every position in the window is tried; the cost is the squared distance from the
                // box centre to the anchor, checked first so the table is queried only for
                // positions that could win.
                for (int y = 0; y + h <= window.height(); ++y)
                    for (int x = 0; x + w <= window.width(); ++x) {
                        const double dx = x + w / 2.0 - anchor.x();
                        const double dy = y + h / 2.0 - anchor.y();
                        const double cost = dx * dx + dy * dy;
                        if (cost >= bestCost)
                            continue;
                        if (!relaxed) {
                            if (!table.Full(x, y, x + w, y + h))
                                continue;
                        } else {
                            // At least 55% of the padded box must be mask: a 40 x 20 box of 800
                            // pixels needs 440; its centre pixel must be in the mask and it must
                            // not touch an obstacle.
                            if (table.Count(x, y, x + w, y + h) * 100 < w * h * 55)
                                continue;
                            const QRectF box(x + window.left(), y + window.top(), w, h);
                            if (!m.At(static_cast<int>(box.center().x()), static_cast<int>(box.center().y())) || Overlaps(box))
                                continue;
                        }
                        bestCost = cost, at = QPoint(x, y);
                    }
                if (at.x() < 0)
                    continue;
                t.kind = Target::Inside;
                t.fontPx = px;
                t.text = lines;
                t.box = QRectF(at.x() + window.left() + kTextPad, at.y() + window.top() + kTextPad, size.width(), size.height());
                // The label point is the pixel under the box centre; if that pixel is outside the
                // mask, the pixel half a step up and left is used instead.
                t.point = QPoint(static_cast<int>(std::floor(t.box.center().x())), static_cast<int>(std::floor(t.box.center().y())));
                if (!m.At(t.point.x(), t.point.y()))
                    t.point = QPoint(static_cast<int>(std::floor(t.box.center().x() - 0.5)), static_cast<int>(std::floor(t.box.center().y() - 0.5)));
                // Other names and leaders then keep clear of this name together with its padding.
                obstacles.push_back(t.box.adjusted(-kTextPad, -kTextPad, kTextPad, kTextPad));
                return true;
            }
        }
        return false;
    }

    // A cost of 1e18 means no place was found; Run treats anything from 1e17 up as none.
    struct Candidate {
        QRectF box;
        QStringList lines;
        double cost = 1e18;
    };

    // The places beside the target where its name may go with a leader
    // line; gives the cheapest and counts them all.
    Candidate BestLeader(size_t k, const AreaTable& sea, int* count) const
    {
        const Target& t = set.targets[k];
        const QFontMetricsF fm(LabelFont(set.leaderFont));
        const QRectF own = t.own;
        // Angles count anticlockwise from the right, since u takes -sin for the downward y axis;
        // sideways places come first, and because only a strictly lower cost wins, this order
        // breaks ties.
        static const int kAngles[] = {0, 180, 30, 150, -30, -150, 60, 120, -60, -120, 90, -90,
                                      15, 165, -15, -165, 45, 135, -45, -135, 75, 105, -75, -105};
        const QRectF frame(0, 0, set.width, set.height);
        Candidate best;
        int n = 0;
        for (const QStringList& lines : LineBreaks(t.name, fm)) {
            if (lines.size() > 2)
                break;
            const QSizeF size = TextSize(lines, fm);
            // Around an ellipse the search starts 3 px beyond half its larger side; otherwise it
            // starts 5 px from the anchor.
            const qreal start = t.ellipse ? std::max(t.ellipse->width(), t.ellipse->height()) / 2.0 + 3 : 5;
            for (qreal r = start; r <= kLeaderReach; r += 4) {
                for (int deg : kAngles) {
                    const qreal a = qDegreesToRadians(static_cast<qreal>(deg));
                    const QPointF u(std::cos(a), -std::sin(a));
                    // extent is half the box's size along u, which puts the near side of the box
                    // about r away; at 0 degrees, u = (1, 0), so the box's left edge sits at
                    // anchor.x + r.
                    const qreal extent = std::abs(u.x()) * size.width() / 2 + std::abs(u.y()) * size.height() / 2;
                    const QPointF centre = t.anchor + u * (r + extent);
                    const QRectF box(centre - QPointF(size.width() / 2, size.height() / 2), size);
                    const QRectF padded = box.adjusted(-kTextPad, -kTextPad, kTextPad, kTextPad);
                    if (!frame.contains(padded))
                        continue;
                    bool blocked = false;
                    for (const QRectF& o : obstacles)
                        if (o != own && o.intersects(padded)) {
                            blocked = true;
                            break;
                        }
                    if (blocked)
                        continue;
                    // The leader ends at the point of the box nearest the anchor; PaintNames and
                    // Run compute the same point.
                    const QPointF end(std::clamp(t.anchor.x(), box.left(), box.right()), std::clamp(t.anchor.y(), box.top(), box.bottom()));
                    for (const QRectF& o : obstacles)
                        if (o != own && SegmentMeetsRect(t.anchor, end, o)) {
                            blocked = true;
                            break;
                        }
                    // A new leader may not cross an earlier one, and an earlier leader may not
                    // pass through the new padded box.
                    for (const QLineF& l : leaders) {
                        if (blocked)
                            break;
                        blocked = QLineF(t.anchor, end).intersects(l, nullptr) == QLineF::BoundedIntersection
                            || SegmentMeetsRect(l.p1(), l.p2(), padded);
                    }
                    if (blocked)
                        continue;
                    // n counts places that pass the blocking tests, including ones the over-land
                    // limit then drops; Run uses it only to order targets.
                    ++n;
                    const QRect cells = padded.toAlignedRect() & QRect(0, 0, set.width, set.height);
                    // right() and bottom() are inclusive, so + 1 turns them into the table's
                    // exclusive ends; seaShare is the fraction of the padded box that is sea.
                    const double seaShare = static_cast<double>(sea.Count(cells.left(), cells.top(), cells.right() + 1, cells.bottom() + 1))
                        / std::max(1, cells.width() * cells.height());
                    // Lines over other countries are harder to follow.
                    int overLand = 0;
                    // About one sample per pixel of leader length; a sample counts as over land on
                    // any id other than sea or this target, including context and off the globe.
                    const int steps = static_cast<int>(QLineF(t.anchor, end).length());
                    for (int i = 0; i < steps; ++i) {
                        const QPointF p = t.anchor + (end - t.anchor) * (static_cast<qreal>(i) / std::max(1, steps));
                        const QRgb id = Id(std::clamp(static_cast<int>(p.x()), 0, set.width - 1), std::clamp(static_cast<int>(p.y()), 0, set.height - 1));
                        if (id != 0 && id != k + 1)
                            ++overLand;
                    }
                    if (overLand > 50)
                        continue;
                    // For example, r = 25, half the box over sea, one line and no land gives 25 +
                    // 35 + 0 + 0 = 60.
                    const double cost = r + (1.0 - seaShare) * 70 + (lines.size() - 1) * 6 + overLand * 0.8;
                    if (cost < best.cost)
                        best = Candidate{box, lines, cost};
                }
            }
        }
        if (count)
            *count = n;
        return best;
    }

    // Order of work: hotspots and ellipse setup, strict inside names, then relaxed inside names,
    // then leaders with the hardest targets first.
    void Run()
    {
        for (Target& t : set.targets) {
            t.hot = HotRegion(t);
            if (t.ellipse) {
                // The middle of the ellipse box is inside its region.
                t.anchor = QRectF(*t.ellipse).center();
                t.point = QPoint(t.ellipse->left() + t.ellipse->width() / 2, t.ellipse->top() + t.ellipse->height() / 2);
                t.own = QRectF(*t.ellipse).adjusted(-2, -2, 2, 2);
                // Drawn markers block names from the start, before any name is placed.
                if (t.marker)
                    obstacles.push_back(t.own);
            }
        }
        masks.resize(set.targets.size());
        for (size_t k = 0; k < set.targets.size(); ++k) {
            Target& t = set.targets[k];
            if (t.ellipse)
                continue;
            masks[k] = MakeMask(k);
            FindAnchor(t, masks[k]);
            // The strict pass runs in target order, so earlier targets get first choice only
            // through the obstacles that this pass adds.
            PlaceInside(k, false);
        }
        // Anchors of the targets still without a name, and the ellipses of
        // small targets, stay free of names from here on.
        std::vector<size_t> rest;
        for (size_t k = 0; k < set.targets.size(); ++k) {
            const Target& t = set.targets[k];
            if (t.kind != Target::Unlabelled)
                continue;
            rest.push_back(k);
            // Unnamed targets without an ellipse get a 6 x 6 square around their anchor as their
            // own mark.
            if (!t.ellipse)
                set.targets[k].own = QRectF(t.anchor - QPointF(3, 3), QSizeF(6, 6));
            // Marker ellipses are already obstacles; every other unnamed target's own rectangle is
            // added here.
            if (!t.marker)
                obstacles.push_back(set.targets[k].own);
        }
        std::vector<size_t> leaderTargets;
        for (size_t k : rest) {
            Target& t = set.targets[k];
            if (t.ellipse) {
                leaderTargets.push_back(k);
                continue;
            }
            // The target's own square is removed so it does not block its own relaxed name, and
            // put back if that fails; std::remove drops every equal rectangle.
            obstacles.erase(std::remove(obstacles.begin(), obstacles.end(), t.own), obstacles.end());
            if (!PlaceInside(k, true)) {
                obstacles.push_back(t.own);
                leaderTargets.push_back(k);
            }
        }
        // Ones mark sea pixels (id 0); BestLeader uses it for the sea share of a box.
        AreaTable sea(set.width, set.height);
        sea.Fill([&](int x, int y) { return Id(x, y) == 0; });
        // The hardest first: the fewest places.
        std::vector<std::pair<int, size_t>> order;
        for (size_t k : leaderTargets) {
            int n = 0;
            // Counts are taken before any leader is placed; stable_sort keeps target order among
            // equal counts.
            BestLeader(k, sea, &n);
            order.emplace_back(n, k);
        }
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [n, k] : order) {
            Target& t = set.targets[k];
            // Searched again because the leaders placed before this one have added obstacles.
            const Candidate c = BestLeader(k, sea, nullptr);
            // With no free place, the target stays unlabelled.
            if (c.cost >= 1e17)
                continue;
            t.kind = Target::Leader;
            t.fontPx = set.leaderFont;
            t.text = c.lines;
            t.box = c.box;
            obstacles.push_back(c.box.adjusted(-kTextPad, -kTextPad, kTextPad, kTextPad));
            const QPointF end(std::clamp(t.anchor.x(), c.box.left(), c.box.right()), std::clamp(t.anchor.y(), c.box.top(), c.box.bottom()));
            leaders.emplace_back(t.anchor, end);
        }
    }
};

// --- Painting ----------------------------------------------------------------------

QImage PaintBase(const MapSet& set)
{
    QImage image(set.width, set.height, QImage::Format_RGB32);
    // With a sphere, paper outside and sea painted inside it; without one, all sea unless there
    // are insets, which put paper behind everything.
    image.fill(set.sphere ? kPaper : (set.insets.empty() ? kSea : kPaper));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    if (set.sphere) {
        painter.setBrush(kSea);
        painter.drawPolygon(*set.sphere);
    }
    for (const QRect& inset : set.insets) {
        painter.setBrush(kPaper);
        painter.setPen(QPen(kInset, 1.2));
        // Half a pixel in from each side, so the border lines up with the inset's pixels.
        painter.drawRect(QRectF(inset).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(kContext);
    painter.drawPath(set.context);
    for (const Target& t : set.targets) {
        painter.setBrush(kPalette[t.colour % 6]);
        painter.drawPath(t.shape);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kCoast, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygonF& line : set.coasts)
        painter.drawPolyline(line);
    painter.setPen(QPen(kBorder, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygonF& line : set.borders)
        painter.drawPolyline(line);
    if (set.sphere) {
        painter.setPen(QPen(kCoast, 1.2));
        painter.drawPolygon(*set.sphere);
    }
    painter.setPen(QPen(kMarker, 1.3));
    for (const Target& t : set.targets)
        if (t.marker)
            painter.drawEllipse(QRectF(*t.ellipse).adjusted(1, 1, -1, -1));
    return image;
}

// All leader lines are drawn before any text, so name halos cover the line ends.
void PaintNames(QImage& image, const MapSet& set)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Target& t : set.targets) {
        if (t.kind != Target::Leader)
            continue;
        const QPointF end(std::clamp(t.anchor.x(), t.box.left(), t.box.right()), std::clamp(t.anchor.y(), t.box.top(), t.box.bottom()));
        QPointF start = t.anchor;
        if (t.marker) {
            // From the edge of the marker.
            const QLineF towards(t.anchor, end);
            // The line starts on the ellipse with radii rx and ry at the direction's angle; when
            // the name is no farther away than the larger radius, start equals end and no line
            // shows.
            const qreal rx = t.ellipse->width() / 2.0 - 1;
            const qreal ry = t.ellipse->height() / 2.0 - 1;
            const qreal a = std::atan2(end.y() - t.anchor.y(), end.x() - t.anchor.x());
            start = t.anchor + QPointF(rx * std::cos(a), ry * std::sin(a));
            if (towards.length() <= std::max(rx, ry))
                start = end;
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kLeader);
            // Targets without a marker get a small dot at the anchor instead.
            painter.drawEllipse(t.anchor, 1.7, 1.7);
        }
        // A wider translucent white line goes under the dark one, to keep the leader visible over
        // borders.
        painter.setPen(QPen(QColor(255, 255, 255, 170), 2.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(start, end);
        painter.setPen(QPen(kLeader, 0.9, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(start, end);
    }
    for (const Target& t : set.targets)
        if (t.kind != Target::Unlabelled)
            DrawText(painter, t);
}

QByteArray EncodeJpeg(const QImage& image, int& quality)
{
    // Quality goes from 90 down to 50 in steps of 2, and the first encoding within kMaxJpegBytes
    // wins; quality reports the value used.
    for (quality = 90; quality >= 50; quality -= 2) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        writer.setOptimizedWrite(true);
        if (!writer.write(image))
            Fail("cannot encode JPEG: " + writer.errorString());
        if (bytes.size() <= kMaxJpegBytes)
            return bytes;
    }
    Fail("picture does not fit the size limit");
}

void WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Fail("cannot write " + fileName);
}

// The unlabelled picture's name: the character before the first "."
// becomes "m".
QString UnlabelledName(const QString& picture)
{
    QString name = picture;
    const qsizetype dot = name.indexOf('.');
    // A name with no dot, or one that starts with a dot, has no character to replace.
    if (dot <= 0)
        Fail("picture name without extension: " + picture);
    // For example, "Europe.jpg" becomes "Europm.jpg".
    name[dot - 1] = QLatin1Char('m');
    return name;
}

// Targets are sorted by name; each hotspot line is "picture/name=" plus a vertex count and "x,y;"
// pairs, while an ellipse writes -3 and its two corners, such as "-3;10,20;30,50;".
QByteArray HotspotLines(const MapSet& set)
{
    std::vector<const Target*> sorted;
    for (const Target& t : set.targets)
        sorted.push_back(&t);
    std::sort(sorted.begin(), sorted.end(), [](const Target* a, const Target* b) { return a->name < b->name; });
    QByteArray out;
    for (const Target* t : sorted) {
        const QByteArray head = (set.picture + '/' + t->name + '=').toUtf8();
        if (t->ellipse) {
            const QRect& e = *t->ellipse;
            out += head + "-3;" + QByteArray::number(e.left()) + ',' + QByteArray::number(e.top()) + ';'
                + QByteArray::number(e.left() + e.width()) + ',' + QByteArray::number(e.top() + e.height()) + ";\r\n";
            continue;
        }
        for (const QPolygon& line : t->lines) {
            // Lines with fewer than 3 or more than 100 vertices stop the program.
            if (line.size() < 3 || line.size() > 100)
                Fail(QStringLiteral("%1: a line of %2 vertices").arg(t->name).arg(line.size()));
            QByteArray text = head + QByteArray::number(line.size()) + ';';
            for (const QPoint& p : line)
                text += QByteArray::number(p.x()) + ',' + QByteArray::number(p.y()) + ';';
            out += text + "\r\n";
        }
    }
    return out;
}

int Draw(const QString& setFile, const QString& outFolder, const QString& labelsFile)
{
    MapSet set = ReadSet(setFile);
    // A picture name that already has "m" before its dot, such as "Salem.jpg", would give the
    // unlabelled picture the same name as the labelled one.
    if (set.picture.contains(QStringLiteral("m.")) || set.name.contains(QStringLiteral("m.")))
        Fail("a labelled picture or folder name must not contain \"m.\": " + set.picture);
    Placer placer(set);
    placer.Run();

    int inside = 0, leader = 0, none = 0;
    QByteArray labels;
    for (const Target& t : set.targets) {
        // Every target, named or not, must have its label point inside its hotspot, or the run
        // stops.
        if (!t.hot.contains(t.point))
            Fail(QStringLiteral("%1: label point (%2, %3) outside its hotspot").arg(t.name).arg(t.point.x()).arg(t.point.y()));
        const char* kind = t.kind == Target::Inside ? "inside" : t.kind == Target::Leader ? "leader" : "none";
        (t.kind == Target::Inside ? inside : t.kind == Target::Leader ? leader : none)++;
        // One tab-separated line per target: name, label point x and y, and the kind of placement.
        labels += t.name.toUtf8() + '\t' + QByteArray::number(t.point.x()) + '\t' + QByteArray::number(t.point.y()) + '\t' + kind + '\n';
    }

    const QImage base = PaintBase(set);
    // PaintNames draws on this copy, so base remains the unlabelled picture.
    QImage labelled = base;
    PaintNames(labelled, set);
    // The mkpath result is not checked; a folder that cannot be made shows up as a failed
    // WriteFile.
    QDir().mkpath(outFolder);
    int q1 = 0, q2 = 0;
    const QByteArray labelledJpeg = EncodeJpeg(labelled, q1);
    const QByteArray unlabelledJpeg = EncodeJpeg(base, q2);
    WriteFile(outFolder + '/' + set.picture, labelledJpeg);
    WriteFile(outFolder + '/' + UnlabelledName(set.picture), unlabelledJpeg);
    WriteFile(outFolder + '/' + set.name + QStringLiteral(".hsf"), HotspotLines(set));
    WriteFile(labelsFile, labels);
    std::printf("%s: %d x %d, %zu targets (%d named inside, %d beside, %d unnamed), %s %lld bytes (q%d), %s %lld bytes (q%d)\n",
                qPrintable(set.name), set.width, set.height, set.targets.size(), inside, leader, none, qPrintable(set.picture),
                static_cast<long long>(labelledJpeg.size()), q1, qPrintable(UnlabelledName(set.picture)),
                static_cast<long long>(unlabelledJpeg.size()), q2);
    // Unnamed ellipse targets are left out of this list.
    for (const Target& t : set.targets)
        if (t.kind == Target::Unlabelled && !t.ellipse)
            std::printf("  unnamed: %s\n", qPrintable(t.name));
    return 0;
}

int Crop(const QStringList& args)
{
    if (args.size() != 7)
        Fail("usage: mapdraw --crop PICTURE X Y W H SCALE OUT.png");
    QImage image(args[0]);
    if (image.isNull())
        Fail("cannot read " + args[0]);
    QImage part = image.copy(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
    const double scale = args[5].toDouble();
    if (scale != 1.0)
        part = part.scaled(part.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!part.save(args[6]))
        Fail("cannot write " + args[6]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication exists, so fonts and painting work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // --crop is recognised only as the first argument.
    if (!args.isEmpty() && args[0] == QStringLiteral("--crop"))
        return Crop(args.mid(1));
    if (args.size() != 3)
        Fail("usage: mapdraw SET.json OUTFOLDER LABELS");
    return Draw(args[0], args[1], args[2]);
}
