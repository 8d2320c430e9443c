#pragma once
// Hotspot definition lines: picture "/" target "=" code ";" then x "," y ";"
// per point, in unscaled picture pixels. The code is the vertex count of a
// polygon, -1 rectangle, -2 rounded rectangle, -3 ellipse.

#include <QByteArrayView>
#include <QPoint>
#include <QString>
#include <array>
#include <optional>

enum class THotspotKind : quint8 {
    hkPolygon = 0,
    hkRectangle = 1,
    hkRoundRect = 2,
    hkEllipse = 3,
    // Other values come only from reading unknown negative codes.
};

constexpr int kMaxHotspotPoints = 100;
constexpr int kMaxTargetNameLength = 128;

struct THotspotRecord {
    QString TargetName; // at most kMaxTargetNameLength characters
    qint32 Count = 0;   // points in use; may promise more than were read
    std::array<QPoint, kMaxHotspotPoints> Points{};
    THotspotKind Kind = THotspotKind::hkPolygon;

    // The points are numbered 1 to 100.
    QPoint& P(int n) { return Points.at(static_cast<size_t>(n - 1)); }
    const QPoint& P(int n) const { return Points.at(static_cast<size_t>(n - 1)); }
    // Count limited to what the record can hold: never index past it.
    int UsedPoints() const { return Count < 0 ? 0 : (Count > kMaxHotspotPoints ? kMaxHotspotPoints : Count); }
    void Clear() { *this = THotspotRecord(); }
};

// Picture: everything before the first "/"; Target: from there up to the
// next "=". Without "/", the whole line is the picture.
void SplitKey(const QString& line, QString& picture, QString& target);

// Everything before the first "/", or empty text when there is none.
QString PictureOfKey(const QString& line);

// The target name as the name lists read it: text between the first "/"
// (or the line's start) and the first "="; nothing for a line without "=".
std::optional<QString> TargetNameOfLine(const QString& line);
// Where that name lies in the line (empty when the first "/" comes after
// the first "=").
struct TTextSpan {
    qsizetype Start;
    qsizetype Size;
};
std::optional<TTextSpan> TargetNameSpan(QStringView line);
// The same part of a line's bytes (UTF-8 or Windows-1252, where "/" and
// "=" are single bytes), which decodes as the name.
std::optional<QByteArrayView> TargetNameBytes(QByteArrayView line);

// A target name as lists, status bars and hints show it: whole up to
// kMaxTargetNameLength characters (the most the editor makes), cut there
// and ended by "…" when longer, so that no file can make a name cost more
// than that to measure and draw. The name itself stays whole in its line.
QString ShownTargetName(const QString& name);

// Decodes a line into rec and picture. An empty line changes nothing.
// Throws EConvertError for a code or coordinate that is not an integer;
// rec then holds what was decoded so far.
void DecodeHotspot(const QString& line, QString& picture, THotspotRecord& rec, bool withPoints);

// DecodeHotspot without the names: Kind, Count and (withPoints) the points
// of rec, TargetName left empty; no text is made. The same errors.
void DecodeHotspotShape(QStringView line, THotspotRecord& rec, bool withPoints);

// Builds the line of a record: the inverse of DecodeHotspot for the four
// kinds (boxes are written as P1, P3 and, rounded, P5).
QString EncodeHotspot(const QString& picture, const THotspotRecord& rec);
