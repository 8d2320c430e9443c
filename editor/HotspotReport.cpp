/*
 * Turns the sorted hotspot lines into the plain-text report: a heading with the picture and
 * hotspot counts, then for each decoded line a picture heading when the picture changes, a kind
 * line and the rest of the line. WriteHotspotReport feeds a line sink, so HotspotReportText
 * gathers the lines into one CR LF text and SaveHotspotReport writes that text to a file.
 */
#include "HotspotReport.h"

#include "HotspotLines.h"
#include "core/AtomicFile.h"
#include "core/Exceptions.h"

#include <QLocale>

namespace {

// Counts runs of consecutive lines with the same picture, so a picture whose lines are apart
// counts once per run: pictures a, a, b, a give 3.
int PictureCount(const TStringList& lines)
{
    int pictures = 0;
    QString previous;
    for (int i = 0; i < lines.Count(); ++i) {
        QString picture = PictureOfKey(lines[i]);
        if (picture != previous)
            ++pictures;
        previous = std::move(picture);
    }
    return pictures;
}

// The heading line of a record; a polygon's also gives its vertex count. An unknown kind gives an
// empty text, which the report then leaves out.
QString KindLine(const THotspotRecord& rec)
{
    switch (rec.Kind) {
    case THotspotKind::hkPolygon:
        return QStringLiteral("     Polygon: ") + rec.TargetName + QStringLiteral(" (") + QString::number(rec.Count) +
               QStringLiteral(" Vertices)");
    case THotspotKind::hkRectangle:
        return QStringLiteral("Rectangle ") + rec.TargetName;
    case THotspotKind::hkRoundRect:
        return QStringLiteral("Rounded Rectangle ") + rec.TargetName;
    case THotspotKind::hkEllipse:
        return QStringLiteral("Ellipse ") + rec.TargetName;
    default:
        return QString();
    }
}

} // namespace

TReportHeading ReportHeading(const QString& name, const QDate& date)
{
    return {name, QLocale::system().toString(date, QLocale::ShortFormat)};
}

bool WriteHotspotReport(const TReportHeading& heading, const TStringList& lines,
                        const std::function<void(const QString& line)>& write,
                        const std::function<bool(int line, int count)>& after)
{
    const int n = lines.Count();
    const int p = PictureCount(lines);
    write(QString());
    write(QString());
    write(heading.Name + QString(32, u' ') + heading.Date);
    write(QString());
    // The plural is used only above 1, so both 0 and 1 read "Picture".
    write(QStringLiteral("     ") + QString::number(p) + QStringLiteral("  ") +
          (p > 1 ? QStringLiteral("Pictures") : QStringLiteral("Picture")));
    write(QStringLiteral("     ") + QString::number(n) + QStringLiteral("  ") +
          (n > 1 ? QStringLiteral("Hotspots") : QStringLiteral("Hotspot")));
    write(QString());
    QString previous;
    for (int i = 0; i < n; ++i) {
        const QString& line = lines[i];
        QString picture;
        THotspotRecord rec;
        bool decoded = true;
        try {
            DecodeHotspot(line, picture, rec, false);
        } catch (const EConvertError&) {
            decoded = false;
        }
        // An undecoded line writes nothing and leaves previous as it was, but after still runs for
        // it, so progress counts every line.
        if (decoded) {
            if (picture != previous) {
                write(QString());
                write(QStringLiteral("Picture: ") + picture);
            }
            previous = picture;
            if (const QString kind = KindLine(rec); !kind.isEmpty())
                write(kind);
            // Skips the leading picture, name and Count digits with their 3 separators, plus one
            // character more for a non-polygon: a.bmp, Door and Count 12 cut 13 characters for a
            // polygon and 14 otherwise.
            const qsizetype cut = picture.size() + rec.TargetName.size() + QString::number(rec.Count).size() + 3 +
                                  (rec.Kind == THotspotKind::hkPolygon ? 0 : 1);
            write(QString(10, u' ') + line.mid(cut));
        }
        if (after && !after(i, n))
            return false;
    }
    return true;
}

QString HotspotReportText(const TReportHeading& heading, const TStringList& lines)
{
    QString text;
    text.reserve(lines.Count() * 64 + 256);
    WriteHotspotReport(heading, lines, [&text](const QString& line) {
        text += line;
        text += QStringLiteral("\r\n");
    });
    return text;
}

void SaveHotspotReport(const QString& fileName, const TReportHeading& heading, const TStringList& lines)
{
    // SaveFileAtomically gives a reason only when the write failed.
    if (const std::optional<QString> reason = SaveFileAtomically(fileName, HotspotReportText(heading, lines).toUtf8()))
        throw EFCreateError(QStringLiteral("Cannot create file %1: %2").arg(fileName, *reason));
}
