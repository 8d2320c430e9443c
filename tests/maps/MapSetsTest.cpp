// The sample map sets as the program folder holds them: pictures, hotspot
// files read through the picture component, and the points where the
// labelled pictures show each target's name.

#include "CustomPictoz.h"
#include "HotspotLines.h"
#include "ShippedFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Size limit in bytes (700 KiB) that LabelledAndUnlabelledPicturesMatch applies to the labelled
// and the unlabelled picture of each set.
constexpr qint64 kMaxPictureBytes = 700 * 1024;

// One parsed line of a .labels file: the name is compared with the target names taken from the
// hotspot lines, and the point is in picture pixels.
struct LabelPoint {
    QString name;
    QPoint point;
};

// "name<TAB>x<TAB>y<TAB>how" lines written by the map generator.
std::vector<LabelPoint> ReadLabelPoints(const QString& fileName)
{
    std::vector<LabelPoint> points;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << fileName.toStdString();
        return points;
    }
    // Lines are split on LF only, and trimmed() then drops a trailing CR, so both LF and CR LF
    // files parse; blank lines are skipped without a failure.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split('\t');
        // Exactly four tab-separated fields are required; the fourth field is never read.
        if (parts.size() != 4) {
            ADD_FAILURE() << "bad label line: " << line.toStdString();
            continue;
        }
        // A coordinate that is not a number becomes 0 and is still stored, so a bad line both
        // records a failure and yields a point at that axis' origin.
        bool okX = false, okY = false;
        points.push_back({parts[0], QPoint(parts[1].toInt(&okX), parts[2].toInt(&okY))});
        EXPECT_TRUE(okX && okY) << line.toStdString();
    }
    return points;
}

// Number of "x,y;" pairs after the code.
int PairsInLine(const QString& line)
{
    // Counts the semicolons in the text after the first '=' and subtracts one; with no '=' the
    // whole line is counted. For example, a tail holding four semicolons gives 3.
    const QString rest = line.mid(line.indexOf('=') + 1);
    return static_cast<int>(rest.count(';')) - 1;
}

// QRegion stores non-overlapping rectangles, so summing their width times height gives the exact
// pixel count; the sum is 64-bit so large regions cannot overflow an int.
qint64 PixelArea(const QRegion& region)
{
    qint64 area = 0;
    for (const QRect& r : region)
        area += static_cast<qint64>(r.width()) * r.height();
    return area;
}

// A map set is any direct subfolder of the program folder that holds at least one .hsf file. The
// folder list comes back sorted by name and is compared with the sorted expected list, so both
// extra and missing sets fail. Paths are joined by plain concatenation, so the program folder
// string must end in a separator.
TEST(ShippedMaps, ProgramFolderHoldsEveryMapSet)
{
    const QString bin = ShippedProgramFolder();
    ASSERT_FALSE(bin.isEmpty());
    QStringList found;
    for (const QString& folder : QDir(bin).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (!QDir(bin + folder).entryList({"*.hsf"}, QDir::Files).isEmpty())
            found << folder;
    QStringList expected = ShippedMapSets();
    expected.sort();
    EXPECT_EQ(found, expected);
}

// The parameter is a set name. SetUp derives the paths, checks that the hotspot file and picture
// exist, loads the hotspots into Component and keeps the raw file bytes for the grammar test. An
// ASSERT failing here skips the test body.
class MapSetTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        Set = QString::fromLatin1(GetParam());
        const QString bin = ShippedProgramFolder();
        ASSERT_FALSE(bin.isEmpty());
        Folder = bin + Set + '/';
        // Picture is a bare file name, not a path, because the grammar test compares it with the
        // picture named in each hotspot line.
        Picture = Set + QStringLiteral(".jpg");
        HotspotFile = Folder + Set + QStringLiteral(".hsf");
        ASSERT_TRUE(QFileInfo::exists(HotspotFile)) << HotspotFile.toStdString();
        QImageReader reader(Folder + Picture);
        // QImageReader::size reads the image header only, so the picture is not decoded here.
        PictureSize = reader.size();
        ASSERT_TRUE(PictureSize.isValid()) << (Folder + Picture).toStdString();
        ASSERT_NO_THROW(Component.LoadHotspots(HotspotFile));
        QFile file(HotspotFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Raw = file.readAll();
    }

    // Target name -> its lines.
    QMap<QString, QStringList> LinesByTarget() const
    {
        // Groups the loaded definitions by the target part of their key. QMap keeps its keys
        // sorted and unique, which the label test relies on when it compares them with a sorted
        // list.
        QMap<QString, QStringList> result;
        const TStringList& defs = Component.HotspotsDef();
        for (int i = 0; i < defs.Count(); ++i) {
            QString picture, target;
            SplitKey(defs[i], picture, target);
            result[target] << defs[i];
        }
        return result;
    }

    QString Set, Folder, Picture, HotspotFile;
    QSize PictureSize;
    QByteArray Raw;
    TCustomPictozones Component;
};

TEST_P(MapSetTest, LabelledAndUnlabelledPicturesMatch)
{
    const QString unlabelled = UnlabelledPictureName(Picture);
    const QString bin = ShippedProgramFolder();
    // Below the program folder, only the unlabelled picture's path holds "m.".
    EXPECT_FALSE((Set + '/' + Picture).contains(QStringLiteral("m.")));
    EXPECT_TRUE((Set + '/' + unlabelled).contains(QStringLiteral("m.")));

    // Each picture must exist, be a JPEG of at most kMaxPictureBytes, have the labelled picture's
    // size, and decode.
    QImage images[2];
    const QString names[2] = {Picture, unlabelled};
    for (int i = 0; i < 2; ++i) {
        const QString path = Folder + names[i];
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_LE(QFileInfo(path).size(), kMaxPictureBytes);
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), PictureSize);
        images[i] = reader.read();
        ASSERT_FALSE(images[i].isNull()) << reader.errorString().toStdString();
    }
    EXPECT_GE(PictureSize.width(), 1200);
    EXPECT_LE(PictureSize.width(), 2400);
    ASSERT_EQ(images[0].size(), images[1].size());

    // The same map: names are the only difference, so few pixels differ,
    // but some do.
    const QImage a = images[0].convertToFormat(QImage::Format_RGB32);
    const QImage b = images[1].convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0, compared = 0;
    for (int y = 0; y < a.height(); y += 2) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); x += 2, ++compared) {
            const int d = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                    std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
            if (d > 60)
                ++differing;
        }
    }
    // For a 2000 x 1000 picture, 500000 samples are compared, so more than 250 and fewer than
    // 62500 must differ.
    EXPECT_GT(differing, compared / 2000) << "the labelled picture shows no names";
    EXPECT_LT(differing, compared / 8) << "the pictures do not show the same map";
}

TEST_P(MapSetTest, EveryLineFollowsTheLineGrammar)
{
    // Plain ASCII, one definition per line, each ended by CR LF.
    ASSERT_TRUE(Raw.endsWith("\r\n"));
    // Allows only bytes below 0x80 that are printable or CR/LF, so tabs and other control
    // characters fail.
    for (char c : Raw)
        ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80 && (c >= 0x20 || c == '\r' || c == '\n'));
    // chopped(1) drops the final LF so the split leaves no empty last piece. Each piece must end
    // in its only CR and hold at least one character before it.
    const QList<QByteArray> rawLines = Raw.chopped(1).split('\n');
    for (const QByteArray& l : rawLines) {
        ASSERT_TRUE(l.endsWith('\r')) << l.toStdString();
        ASSERT_EQ(l.count('\r'), 1);
        ASSERT_GT(l.size(), 1);
    }
    // No line is lost as a duplicate when loaded.
    const TStringList& defs = Component.HotspotsDef();
    ASSERT_EQ(defs.Count(), rawLines.size());

    const QString unlabelled = UnlabelledPictureName(Picture);
    for (int i = 0; i < defs.Count(); ++i) {
        const QString& line = defs[i];
        SCOPED_TRACE(line.left(80).toStdString());
        EXPECT_EQ(PictureOfKey(line), Picture);
        // The unlabelled rule turns the line into one of the unlabelled picture.
        QString muted = line;
        const qsizetype dot = muted.indexOf('.');
        ASSERT_GT(dot, 0);
        muted[dot - 1] = QLatin1Char('m');
        EXPECT_EQ(PictureOfKey(muted), unlabelled);

        QString picture;
        THotspotRecord rec;
        // The decoded record is re-encoded and must match the line character for character.
        ASSERT_NO_THROW(DecodeHotspot(line, picture, rec, true));
        // Written exactly as the program writes lines.
        EXPECT_EQ(EncodeHotspot(picture, rec), line);
        switch (rec.Kind) {
        // A polygon needs 3 to 100 points, and the line must hold as many pairs as the record's
        // Count.
        case THotspotKind::hkPolygon:
            EXPECT_GE(rec.Count, 3);
            EXPECT_LE(rec.Count, 100);
            EXPECT_EQ(PairsInLine(line), rec.Count);
            break;
        // An ellipse line has two pairs; P(1) and P(3) must lie at least 14 pixels apart on each
        // axis.
        case THotspotKind::hkEllipse:
            EXPECT_EQ(PairsInLine(line), 2);
            EXPECT_GE(std::abs(rec.P(3).x() - rec.P(1).x()), 14);
            EXPECT_GE(std::abs(rec.P(3).y() - rec.P(1).y()), 14);
            break;
        default:
            ADD_FAILURE() << "neither a polygon nor an ellipse";
        }
        // Only points both used by the record and present in the line are checked. The bounds are
        // inclusive, so a coordinate may equal the picture's width or height.
        for (int p = 1; p <= std::min(rec.UsedPoints(), PairsInLine(line)); ++p) {
            EXPECT_GE(rec.P(p).x(), 0);
            EXPECT_GE(rec.P(p).y(), 0);
            EXPECT_LE(rec.P(p).x(), PictureSize.width());
            EXPECT_LE(rec.P(p).y(), PictureSize.height());
        }
    }
}

TEST_P(MapSetTest, TargetNamesAreDistinctWordsOfLettersAndDigits)
{
    // Words of ASCII letters and digits joined by single spaces; leading, trailing or doubled
    // spaces fail.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9]+( [A-Za-z0-9]+)*$"));
    QMap<QString, QSet<QString>> spellings;
    const QMap<QString, QStringList> byTarget = LinesByTarget();
    for (auto it = byTarget.begin(); it != byTarget.end(); ++it) {
        EXPECT_TRUE(word.match(it.key()).hasMatch()) << '"' << it.key().toStdString() << '"';
        EXPECT_LE(it.key().size(), 128);
        // Names that differ only in case fall into the same lowercase key, so a set with more than
        // one spelling marks a clash.
        spellings[it.key().toLower()].insert(it.key());
    }
    for (auto it = spellings.begin(); it != spellings.end(); ++it)
        EXPECT_EQ(it.value().size(), 1) << "targets differing only in case: " << it.key().toStdString();
    EXPECT_GE(byTarget.size(), 10);
}

TEST_P(MapSetTest, EveryTargetIsHitWhereItsNameIsDrawn)
{
    // Label points come from the test sources, data/<Set>.labels, not from the program folder.
    const std::vector<LabelPoint> labels = ReadLabelPoints(MapTestSourceFolder() + "data/" + Set + ".labels");
    const QMap<QString, QStringList> byTarget = LinesByTarget();
    QStringList labelled;
    for (const LabelPoint& l : labels)
        labelled << l.name;
    labelled.sort();
    // Both lists are sorted, so they compare element by element; a repeated or missing label name
    // changes the list and fails.
    EXPECT_EQ(labelled, QStringList(byTarget.keys())) << "each target has one label point";

    // The test requires scale 100 before building regions, and the label points are tested against
    // the regions unscaled.
    ASSERT_EQ(Component.Scale(), 100);
    Component.BuildRegions(Component.HotspotsDef(), Component.Regions(), Picture);
    ASSERT_EQ(static_cast<int>(Component.Regions().size()), Component.HotspotsDef().Count());
    for (const LabelPoint& l : labels) {
        SCOPED_TRACE(l.name.toStdString());
        EXPECT_TRUE(QRect(QPoint(0, 0), PictureSize).contains(l.point));
        QStringList hits;
        // Overlapping targets can all be hit at one point, so the label's name only has to be
        // among them.
        EXPECT_TRUE(Component.HotspotsAt(l.point.x(), l.point.y(), hits));
        EXPECT_TRUE(hits.contains(l.name)) << "at " << l.point.x() << ", " << l.point.y() << " hits: " << hits.join(", ").toStdString();
    }
}

TEST_P(MapSetTest, EveryTargetIsBigEnoughToHit)
{
    // A target may own several lines. Only its largest region counts, and its area is clipped to
    // the picture rectangle. The bounding box is taken unclipped from that same region.
    Component.BuildRegions(Component.HotspotsDef(), Component.Regions(), Picture);
    QMap<QString, qint64> largest;
    QMap<QString, QSize> largestBox;
    for (const TRegionEntry& entry : Component.Regions()) {
        QString picture, target;
        SplitKey(Component.HotspotsDef()[entry.Line], picture, target);
        ASSERT_TRUE(entry.Region) << target.toStdString();
        const qint64 area = PixelArea(entry.Region->Region(QRect(QPoint(0, 0), PictureSize)));
        EXPECT_GT(area, 0) << target.toStdString();
        // The -1 default makes a target's first region always replace the missing entry.
        if (area > largest.value(target, -1)) {
            largest[target] = area;
            largestBox[target] = entry.Region->BoundingBox().size();
        }
    }
    for (auto it = largest.begin(); it != largest.end(); ++it) {
        // The largest region of each target must cover at least 140 pixels and have a bounding box
        // of at least 8 x 8.
        EXPECT_GE(it.value(), 140) << it.key().toStdString();
        EXPECT_GE(largestBox[it.key()].width(), 8) << it.key().toStdString();
        EXPECT_GE(largestBox[it.key()].height(), 8) << it.key().toStdString();
    }
}

// The seven set names double as the test names.
INSTANTIATE_TEST_SUITE_P(Sets, MapSetTest,
                         ::testing::Values("World", "Europe", "Africa", "Asia", "Americas", "Oceania", "USA"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
