// One hotspot definition line. Decoding normalises a line (a missing ";",
// blanks, hex numbers, a long target name, points beyond what the record
// holds or the kind uses), so the line itself need not come back; what
// must hold is that an encoded record decodes to the same shape and
// encodes to the same line again: encode(decode(encode(r))) == encode(r);
// and that decoding the shape alone gives the shape decoding gives.

#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "HotspotLines.h"
#include "core/Exceptions.h"

namespace {

// Points that the kind draws with: the polygon's used points, the four
// corners of a box and the corner size of a rounded one. Unknown kinds
// are written without points, so none of theirs count.
int ShapePoints(const THotspotRecord& rec)
{
    switch (rec.Kind) {
    case THotspotKind::hkPolygon:
        return rec.UsedPoints();
    case THotspotKind::hkRectangle:
    case THotspotKind::hkEllipse:
        return 4;
    case THotspotKind::hkRoundRect:
        return 5;
    default:
        return 0;
    }
}

bool SameShape(const THotspotRecord& a, const THotspotRecord& b)
{
    if (a.TargetName != b.TargetName || a.Kind != b.Kind || ShapePoints(a) != ShapePoints(b))
        return false;
    for (int i = 1; i <= ShapePoints(a); ++i)
        if (a.P(i) != b.P(i))
            return false;
    return true;
}

} // namespace

int FuzzHotspotLine(const std::uint8_t* data, std::size_t size)
{
    // A line as files give it: no line end inside.
    QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'\r' || line[i] == u'\n') {
            line.truncate(i);
            break;
        }
    }
    if (line.isEmpty())
        return 0; // decoding an empty line changes nothing

    // Regions decode the shape alone: the same shape, and the same lines
    // refused.
    THotspotRecord shape;
    bool shapeDecodes = true;
    try {
        DecodeHotspotShape(line, shape, true);
    } catch (const EConvertError&) {
        shapeDecodes = false;
    }

    QString picture;
    THotspotRecord rec;
    try {
        DecodeHotspot(line, picture, rec, true);
    } catch (const EConvertError&) {
        FUZZ_CHECK(!shapeDecodes);
        return 0; // not a definition line
    }
    FUZZ_CHECK(shapeDecodes);
    FUZZ_CHECK(shape.TargetName.isEmpty());
    shape.TargetName = rec.TargetName;
    FUZZ_CHECK(SameShape(shape, rec) && shape.Count == rec.Count && shape.Points == rec.Points);
    FUZZ_CHECK(rec.TargetName.size() <= kMaxTargetNameLength);
    FUZZ_CHECK(!picture.contains(u'/'));

    const QString encoded = EncodeHotspot(picture, rec);
    QString picture2;
    THotspotRecord rec2;
    bool decodes = true;
    try {
        DecodeHotspot(encoded, picture2, rec2, true);
    } catch (const EConvertError&) {
        decodes = false;
    }
    FUZZ_CHECK(decodes);
    FUZZ_CHECK(picture2 == picture);
    FUZZ_CHECK(SameShape(rec, rec2));
    FUZZ_CHECK(EncodeHotspot(picture2, rec2) == encoded);
    return 0;
}
