#include "HotspotLines.h"

#include "core/Convert.h"
#include "core/Exceptions.h"

#include <algorithm>

void SplitKey(const QString& line, QString& picture, QString& target)
{
    picture.clear();
    target.clear();
    const qsizetype slash = line.indexOf(u'/');
    if (slash < 0) {
        picture = line;
        return;
    }
    picture = line.left(slash);
    const qsizetype equals = line.indexOf(u'=', slash + 1);
    target = equals < 0 ? line.mid(slash + 1) : line.mid(slash + 1, equals - slash - 1);
}

QString PictureOfKey(const QString& line)
{
    const qsizetype slash = line.indexOf(u'/');
    return slash < 0 ? QString() : line.left(slash);
}

namespace {

// The first "/" and "=" are ASCII, single characters in a line's text and
// single bytes in its UTF-8 or Windows-1252 bytes alike.
template <class Text>
std::optional<TTextSpan> NameSpanOf(Text line, decltype(line[0]) slash, decltype(line[0]) equalsSign)
{
    const qsizetype equals = line.indexOf(equalsSign);
    if (equals < 0)
        return std::nullopt;
    const qsizetype start = std::min(line.indexOf(slash) + 1, equals); // 0 when there is no "/"
    return TTextSpan{start, equals - start};
}

} // namespace

std::optional<TTextSpan> TargetNameSpan(QStringView line)
{
    return NameSpanOf(line, u'/', u'=');
}

std::optional<QByteArrayView> TargetNameBytes(QByteArrayView line)
{
    const std::optional<TTextSpan> span = NameSpanOf(line, '/', '=');
    return span ? std::optional(line.sliced(span->Start, span->Size)) : std::nullopt;
}

std::optional<QString> TargetNameOfLine(const QString& line)
{
    const std::optional<TTextSpan> span = TargetNameSpan(line);
    return span ? std::optional(line.mid(span->Start, span->Size)) : std::nullopt;
}

QString ShownTargetName(const QString& name)
{
    if (name.size() <= kMaxTargetNameLength)
        return name;
    qsizetype cut = kMaxTargetNameLength;
    if (name[cut - 1].isHighSurrogate())
        --cut; // never half a character
    return name.left(cut) + QChar(0x2026);
}

namespace {

// Everything after the picture and target parts and their two separators
// (the head): the code and the pairs. A line without "/" or without a
// later "=" has nothing after its head.
QStringView AfterHead(QStringView line)
{
    const qsizetype slash = line.indexOf(u'/');
    if (slash < 0)
        return {};
    const qsizetype equals = line.indexOf(u'=', slash + 1);
    return equals < 0 ? QStringView() : line.sliced(equals + 1);
}

// The code and pairs of rest (which ends with ";") into rec.
void DecodeShape(QStringView rest, THotspotRecord& rec, bool withPoints)
{
    const qsizetype codeEnd = rest.indexOf(u';');
    const qint32 code = StrToInt(codeEnd < 0 ? rest : rest.left(codeEnd));

    if (code > 0) {
        rec.Count = code;
        rec.Kind = THotspotKind::hkPolygon;
    } else {
        // The low byte of the negated code; computed wide so that the most
        // negative code does not overflow.
        rec.Kind = static_cast<THotspotKind>(static_cast<quint8>(-static_cast<qint64>(code) & 0xFF));
        rec.Count = rec.Kind == THotspotKind::hkRoundRect ? 5 : 4;
    }

    if (withPoints && codeEnd >= 0) {
        QStringView pairs = rest.mid(codeEnd + 1);
        int n = 0;
        while (pairs.size() >= 2) {
            const qsizetype comma = pairs.indexOf(u',');
            if (comma < 0) {
                // A fragment with no "," left: its x text ends nowhere, which
                // reads as empty text, and is refused rather than read on.
                StrToInt(QStringView());
            }
            const qint32 x = StrToInt(pairs.left(comma));
            const qsizetype semicolon = pairs.indexOf(u';', comma + 1);
            const QStringView yText = semicolon < 0 ? pairs.mid(comma + 1) : pairs.mid(comma + 1, semicolon - comma - 1);
            const qint32 y = StrToInt(yText);
            // Pairs beyond what the record holds are read but not kept.
            if (n < kMaxHotspotPoints)
                rec.Points[static_cast<size_t>(n)] = QPoint(x, y);
            ++n;
            pairs = semicolon < 0 ? QStringView() : pairs.mid(semicolon + 1);
        }
    }

    if (rec.Kind != THotspotKind::hkPolygon) {
        if (rec.Kind == THotspotKind::hkRoundRect)
            rec.P(5) = rec.P(3);
        rec.P(3) = rec.P(2);
        rec.P(2) = QPoint(rec.P(3).x(), rec.P(1).y());
        rec.P(4) = QPoint(rec.P(1).x(), rec.P(3).y());
    }
}

void ClearShape(THotspotRecord& rec)
{
    rec.TargetName.clear();
    rec.Count = 0;
    rec.Points.fill(QPoint());
    rec.Kind = THotspotKind::hkPolygon;
}

} // namespace

void DecodeHotspot(const QString& lineIn, QString& picture, THotspotRecord& rec, bool withPoints)
{
    if (lineIn.isEmpty())
        return;
    QString line = lineIn;
    if (!line.endsWith(u';'))
        line += u';';
    ClearShape(rec);
    QString target;
    SplitKey(line, picture, target);
    rec.TargetName = target.left(kMaxTargetNameLength);
    DecodeShape(AfterHead(line), rec, withPoints);
}

void DecodeHotspotShape(QStringView line, THotspotRecord& rec, bool withPoints)
{
    if (line.isEmpty())
        return;
    ClearShape(rec);
    // Every pair ends with ";": a line without its last one reads as if it
    // were there (a one-character fragment at the end is then refused).
    if (!line.endsWith(u';')) {
        const QString ended = line.toString() + u';';
        DecodeShape(AfterHead(ended), rec, withPoints);
        return;
    }
    DecodeShape(AfterHead(line), rec, withPoints);
}

QString EncodeHotspot(const QString& picture, const THotspotRecord& rec)
{
    QString line = picture + u'/' + rec.TargetName + u'=';
    auto point = [&line](const QPoint& p) {
        line += QString::number(p.x()) + u',' + QString::number(p.y()) + u';';
    };
    switch (rec.Kind) {
    case THotspotKind::hkPolygon: {
        const int count = rec.UsedPoints();
        line += QString::number(count) + u';';
        for (int i = 1; i <= count; ++i)
            point(rec.P(i));
        break;
    }
    case THotspotKind::hkRectangle:
    case THotspotKind::hkEllipse:
        line += QString::number(-static_cast<int>(rec.Kind)) + u';';
        point(rec.P(1));
        point(rec.P(3));
        break;
    case THotspotKind::hkRoundRect:
        line += QStringLiteral("-2;");
        point(rec.P(1));
        point(rec.P(3));
        point(rec.P(5));
        break;
    default:
        line += QString::number(-static_cast<int>(rec.Kind)) + u';';
        break;
    }
    return line;
}
