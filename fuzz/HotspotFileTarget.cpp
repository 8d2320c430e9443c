// A hotspot file as a map set brings it, through the picture component the
// way a shown picture uses it: regions built for each picture of the file,
// hit tests, centres, highlighting and outlines painted at a zoom, then the
// regions freed. Every call
// into the component is in ExerciseComponent, so a change of its region
// code is adapted in one place.

#include "CustomPictoz.h"
#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "HotspotLines.h"
#include "core/Exceptions.h"
#include "core/TextFile.h"
#include "gui/PaintBox.h"

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QStringList>
#include <vector>

namespace {

// The component is a widget: one application for the whole process, on
// the offscreen platform. The replay test brings its own.
void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_hotspot_file";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the process ends
}

// Points for hit tests from the input's last bytes: three pairs of 16-bit
// coordinates, so they fall on and around real shapes.
std::vector<QPoint> ProbePoints(const std::uint8_t* data, std::size_t size)
{
    std::vector<QPoint> points;
    auto coordinate = [&](std::size_t at) {
        return static_cast<int>(static_cast<std::int16_t>(data[at] | (data[at + 1] << 8)));
    };
    for (std::size_t at = size; at >= 4 && points.size() < 3; at -= 4)
        points.emplace_back(coordinate(at - 4), coordinate(at - 2));
    return points;
}

// Distinct non-empty picture parts of the lines, in list order.
QStringList PictureNames(const TStringList& lines)
{
    QStringList names;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString name = PictureOfKey(lines[i]);
        if (!name.isEmpty() && !names.contains(name))
            names.push_back(name);
    }
    return names;
}

// Target names of the lines that BuildRegions takes for a picture.
QStringList TargetsOf(const TStringList& lines, const QString& pictureName)
{
    QStringList targets;
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines[i].isEmpty() || PictureOfKey(lines[i]) != pictureName)
            continue;
        QString picture;
        QString target;
        SplitKey(lines[i], picture, target);
        targets.push_back(target);
    }
    return targets;
}

void CheckHits(const TCustomPictozones& box, const QPoint& at, const QStringList& targets)
{
    QStringList hits;
    const bool any = box.HotspotsAt(at.x(), at.y(), hits);
    FUZZ_CHECK(any == !hits.isEmpty());
    for (const QString& hit : hits)
        FUZZ_CHECK(targets.contains(hit));
}

void ExerciseComponent(TCustomPictozones& box, const QStringList& fileLines, const std::vector<QPoint>& probes, int scale)
{
    TStringList& defs = box.HotspotsDef();
    defs.Clear();
    defs.AddStrings(fileLines);
    for (const QString& pictureName : PictureNames(defs)) {
        bool whole = true;
        try {
            box.BuildRegions(defs, box.Regions(), pictureName);
        } catch (const EConvertError&) {
            whole = false; // a line that does not decode ends the building
        }
        const QStringList targets = TargetsOf(defs, pictureName);
        for (const QPoint& probe : probes)
            CheckHits(box, probe, targets);
        for (const QString& target : targets) {
            const std::optional<QPoint> centre = box.HotspotCentre(target);
            // Every line of the picture has its region, even an empty one.
            FUZZ_CHECK(centre.has_value() || !whole);
            if (centre)
                CheckHits(box, *centre, targets);
        }
        // Highlight and outlines as a repaint draws them, at a zoom the
        // input picks (painting is the slow part: once per picture).
        constexpr qsizetype kHighlights = 4;
        box.SetScale(scale);
        for (const QString& target : targets.first(std::min(targets.size(), kHighlights))) {
            box.HighlightHotspot(target);
            FUZZ_CHECK(box.HotIndex() >= 0 || !whole);
            box.HotRegion();
        }
        box.PaintBox()->grab();

        box.FreeRegions(defs, box.Regions());
        FUZZ_CHECK(box.Regions().empty());
        for (int i = 0; i < defs.Count(); ++i)
            FUZZ_CHECK(defs.Objects(i) == 0); // no line keeps a freed region
    }
}

} // namespace

int FuzzHotspotFile(const std::uint8_t* data, std::size_t size)
{
    EnsureApplication();
    const TextLines file = DecodeTextLines(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TCustomPictozones box;
    TPicture picture;
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    picture.SetGraphic(Graphic{GraphicKind::Bitmap, image});
    box.SetPicture(picture);
    box.SetAutoScalePanel(true);
    box.SetShowHotspots(true);
    constexpr int kScales[] = {100, 500, 3, 37};
    ExerciseComponent(box, file.Lines, ProbePoints(data, size), kScales[size == 0 ? 0 : data[0] % 4]);
    return 0;
}
