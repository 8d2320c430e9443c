/*
 * Checks the free functions that take a hotspot line apart and put it back together. SplitKey and
 * PictureOfKey split off the picture part, and TargetNameOfLine gives the name as name lists read
 * it. DecodeHotspot fills a THotspotRecord with kind, count, name and points, and EncodeHotspot
 * writes that record back as a line. Tests share no state: each builds its own record and outputs,
 * and bad numbers are checked through the EConvertError message they raise.
 */
#include "HotspotLines.h"
#include "core/Exceptions.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// picture and target are what SplitKey gives and keyPicture is what PictureOfKey gives; they
// differ for "C:folder", where SplitKey returns the whole line as picture but PictureOfKey returns
// empty.
struct SplitCase {
    QString line, picture, target, keyPicture;
};

TEST(HotspotLines, SplitKeyAndPictureOfKey)
{
    // 130 characters, more than the 128 a decoded record keeps; SplitKey returns all of them.
    const QString longName(130, u'n');
    const SplitCase cases[] = {
        {"map1.jpg/Lake=-1;120,80;260,95;", "map1.jpg", "Lake", "map1.jpg"},
        {"map1.jpg/Bosnia/Herzegovina=3;1,1;2,2;3,3;", "map1.jpg", "Bosnia/Herzegovina", "map1.jpg"},
        {"/home/maps/", "", "home/maps/", ""}, // the folder line of a saved file
        {"C:folder", "C:folder", "", ""},
        {"pic.jpg/no equals", "pic.jpg", "no equals", "pic.jpg"},
        {"", "", "", ""},
        {"a.jpg/" + longName + "=3;", "a.jpg", longName, "a.jpg"},
        {"a.jpg/=3;", "a.jpg", "", "a.jpg"},
    };
    for (const SplitCase& c : cases) {
        // Outputs start as "stale" so that every case, the empty line included, shows SplitKey
        // overwrites both even when the result is empty.
        QString picture = "stale";
        QString target = "stale";
        SplitKey(c.line, picture, target);
        EXPECT_EQ(picture, c.picture) << c.line.toStdString();
        EXPECT_EQ(target, c.target) << c.line.toStdString();
        EXPECT_EQ(PictureOfKey(c.line), c.keyPicture) << c.line.toStdString();
    }
}

TEST(HotspotLines, TargetNameAsNameListsReadIt)
{
    EXPECT_EQ(TargetNameOfLine("m.jpg/Peru=3;1,1;"), QString("Peru"));
    EXPECT_EQ(TargetNameOfLine("Peru=3;1,1;"), QString("Peru"));
    // A folder line has no name at all, which is not the same as an empty name.
    EXPECT_EQ(TargetNameOfLine("/home/maps/"), std::nullopt);
    // The "/" here comes after the "=", and the result is an empty name, not nullopt.
    EXPECT_EQ(TargetNameOfLine("a=b/c"), QString());
}

// points lists only the leading points to check, from P1 on; points past it go unchecked.
struct DecodeCase {
    const char* line;
    THotspotKind kind;
    int count;
    std::vector<QPoint> points; // P1.. in order
};

TEST(HotspotLines, DecodeShapes)
{
    // A negative kind number lays out two corners as four, in the order (x1,y1), (x2,y1), (x2,y2),
    // (x1,y2); -2 keeps its third pair as a fifth point. A positive number is a polygon of that
    // many points. Numbers out of range land as listed: 0 and the int minimum give a four-point
    // polygon, -4 gives kind value 4, and 1000 keeps its count though only one pair follows.
    const DecodeCase cases[] = {
        {"map1.jpg/Lake=-1;120,80;260,95;", THotspotKind::hkRectangle, 4, {{120, 80}, {260, 80}, {260, 95}, {120, 95}}},
        // Corners are never reordered.
        {"p/R=-1;300,20;100,50;", THotspotKind::hkRectangle, 4, {{300, 20}, {100, 20}, {100, 50}, {300, 50}}},
        {"p/R=-2;10,10;90,60;20,16;", THotspotKind::hkRoundRect, 5,
         {{10, 10}, {90, 10}, {90, 60}, {10, 60}, {20, 16}}},
        {"p/E=-3;5,6;7,8;", THotspotKind::hkEllipse, 4, {{5, 6}, {7, 6}, {7, 8}, {5, 8}}},
        {"p/T=3;1,2;3,4;-5,-6;", THotspotKind::hkPolygon, 3, {{1, 2}, {3, 4}, {-5, -6}}},
        // Without its final ";" the same.
        {"p/T=3;1,2;3,4;-5,-6", THotspotKind::hkPolygon, 3, {{1, 2}, {3, 4}, {-5, -6}}},
        // Promised points missing stay at the origin; extra ones are kept.
        {"p/T=5;1,1;2,2;3,3;", THotspotKind::hkPolygon, 5, {{1, 1}, {2, 2}, {3, 3}, {0, 0}, {0, 0}}},
        {"p/T=3;1,1;2,2;3,3;4,4;5,5;", THotspotKind::hkPolygon, 3, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"p/Z=0;1,1;", THotspotKind::hkPolygon, 4, {{1, 1}}},
        {"p/U=-4;1,1;2,2;", static_cast<THotspotKind>(4), 4, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}},
        {"p/U=-258;", THotspotKind::hkRoundRect, 5, {}},
        {"p/M=-2147483648;", THotspotKind::hkPolygon, 4, {}},
        {"p/B=1000;1,1;", THotspotKind::hkPolygon, 1000, {{1, 1}, {0, 0}}},
    };
    for (const DecodeCase& c : cases) {
        QString picture;
        THotspotRecord rec;
        // The last argument true asks for the points; the test after this one shows false.
        DecodeHotspot(QString::fromLatin1(c.line), picture, rec, true);
        // The picture is everything before the first "/", whatever the kind.
        EXPECT_EQ(picture, QString::fromLatin1(c.line).section(u'/', 0, 0));
        EXPECT_EQ(rec.Kind, c.kind) << c.line;
        EXPECT_EQ(rec.Count, c.count) << c.line;
        for (size_t i = 0; i < c.points.size(); ++i)
            EXPECT_EQ(rec.Points[i], c.points[i]) << c.line << " point " << i + 1;
    }
}

// With false, name, kind and count are still set, but all five points, P(1) set beforehand
// included, end at the origin.
TEST(HotspotLines, DecodeWithoutPointsLaysOutClearedCorners)
{
    QString picture;
    THotspotRecord rec;
    // A point set before decoding shows that it is cleared, not left as it was.
    rec.P(1) = {9, 9};
    DecodeHotspot("a.jpg/Lake=-2;10,10;90,60;20,16;", picture, rec, false);
    EXPECT_EQ(rec.TargetName, "Lake");
    EXPECT_EQ(rec.Count, 5);
    EXPECT_EQ(rec.Kind, THotspotKind::hkRoundRect);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(rec.P(i), QPoint(0, 0));
}

// A record keeps at most 128 name characters and 100 points. The count still says 150, and P(100)
// is the hundredth pair, (100,-100).
TEST(HotspotLines, LongNamesAndManyPairsStayInsideTheRecord)
{
    QString pairs;
    for (int i = 1; i <= 150; ++i)
        pairs += QString("%1,%2;").arg(i).arg(-i);
    QString picture;
    THotspotRecord rec;
    DecodeHotspot("a.jpg/" + QString(130, u'x') + "=150;" + pairs, picture, rec, true);
    EXPECT_EQ(rec.TargetName.size(), 128);
    EXPECT_EQ(rec.Count, 150);
    EXPECT_EQ(rec.UsedPoints(), 100);
    EXPECT_EQ(rec.P(100), QPoint(100, -100));
}

TEST(HotspotLines, BadTextRaisesTheConversionErrorAndKeepsWhatWasRead)
{
    struct Case {
        const char* line;
        const char* message;
    };
    // The message quotes the piece that failed to convert. "1;2" shows that an x is taken up to
    // the next ",", even across a ";". A missing count or a missing y quotes an empty piece.
    const Case cases[] = {
        {"a.jpg/X=abc;1,1;", "'abc' is not a valid integer value"},
        {"a.jpg/X=3;1,1;2,q;", "'q' is not a valid integer value"},
        {"a.jpg/X=3;1,1;7;", "'' is not a valid integer value"},
        {"a.jpg/no equals", "'' is not a valid integer value"},
        {"/home/maps/", "'' is not a valid integer value"},
        {"a.jpg/X=;", "'' is not a valid integer value"},
        {"a.jpg/X=3;1;2,3;", "'1;2' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        QString picture;
        THotspotRecord rec;
        try {
            DecodeHotspot(QString::fromLatin1(c.line), picture, rec, true);
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message)) << c.line;
        }
    }
    // Decoding stops at the bad number but keeps what it read before it: the name and P1.
    QString picture;
    THotspotRecord rec;
    EXPECT_THROW(DecodeHotspot("a.jpg/X=3;4,5;2,q;", picture, rec, true), EConvertError);
    EXPECT_EQ(rec.TargetName, "X");
    EXPECT_EQ(rec.P(1), QPoint(4, 5));
}

TEST(HotspotLines, EmptyLineChangesNothing)
{
    // An empty line returns at once, leaving picture and record as they were.
    QString picture = "keep";
    THotspotRecord rec;
    rec.TargetName = "keep";
    DecodeHotspot(QString(), picture, rec, true);
    EXPECT_EQ(picture, "keep");
    EXPECT_EQ(rec.TargetName, "keep");
}

TEST(HotspotLines, EncodeIsTheInverseOfDecode)
{
    // One line per kind, negative coordinates and unordered corners included, comes back character
    // for character with its final ";".
    for (const char* line : {"map1.jpg/Lake=-1;120,80;260,95;", "p/R=-2;10,10;90,60;20,16;", "p/E=-3;50,6;7,-8;",
                             "p/T=3;1,2;3,4;-5,-6;"}) {
        QString picture;
        THotspotRecord rec;
        DecodeHotspot(QString::fromLatin1(line), picture, rec, true);
        EXPECT_EQ(EncodeHotspot(picture, rec), QString::fromLatin1(line));
    }
}

} // namespace
