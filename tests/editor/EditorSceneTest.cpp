/*
 * Checks how editor scenes are built and painted into an image. Decoded turns a definition line
 * into a record, Painted fills a white image and runs PaintEditorScene under a clip, and Black
 * probes single pixels. The tests expect figures to be drawn by inverting pixels, so an outline
 * painted twice leaves the image white, and a grab square over an outline brings the outline's
 * pixels back. MakeEditorScene is checked for which records it outlines, given the editor state,
 * the show-all flag and the selection, and for the open polygon with its rubber band. The last
 * test compares a repaint done in tiles with one whole repaint at several zooms.
 */
#include "EditorGeometry.h"
#include "EditorScene.h"
#include "FakeDialogs.h"
#include "QtPrinters.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The picture name that DecodeHotspot fills is discarded; only the record is returned.
THotspotRecord Decoded(const QString& line)
{
    THotspotRecord rec;
    QString picture;
    DecodeHotspot(line, picture, rec, true);
    return rec;
}

// An area painted white with the figures of a scene.
QImage Painted(const TEditorScene& scene, QSize size, const QRect& exposed = QRect())
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A null exposed rectangle means the whole image. The clip and the window passed to the
    // painter are the same rectangle, so painting stays inside the exposed part.
    const QRect window = exposed.isNull() ? image.rect() : exposed;
    painter.setClipRect(window);
    PaintEditorScene(painter, window, scene);
    return image;
}

bool Black(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::black);
}

TEST(EditorScene, FiguresAreInvertedSoOverlapsCancel)
{
    THotspotRecord rect = Decoded("m/A=-1;10,10;50,40;");
    TEditorScene scene;
    scene.Zoom = 100;
    scene.Outlines = {&rect};
    const QImage once = Painted(scene, {80, 60});
    EXPECT_TRUE(Black(once, 10, 25));  // left edge
    EXPECT_TRUE(Black(once, 49, 25));  // right edge, inside the box
    EXPECT_FALSE(Black(once, 50, 25)); // the box's right edge lies outside
    EXPECT_FALSE(Black(once, 30, 25));

    // Drawn twice, an outline restores the picture.
    scene.Outlines = {&rect, &rect};
    // The reference image: white, with the same size and format as Painted produces, so the two
    // can be compared with ==.
    QImage white(80, 60, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(Painted(scene, {80, 60}), white);

    // Grab squares invert 6 x 6 pixels over the outline: where they cross
    // it, the outline's pixels come back.
    scene.Outlines = {&rect};
    scene.GrabSquares = GrabSquares(rect, 100);
    const QImage squared = Painted(scene, {80, 60});
    // The square at corner (10,10) covers 7 through 12 on each axis. So (7,7) and (12,12) turn
    // black, while (6,6) and (13,13) stay white.
    EXPECT_TRUE(Black(squared, 7, 7));
    EXPECT_TRUE(Black(squared, 12, 12));
    EXPECT_FALSE(Black(squared, 13, 13));
    EXPECT_FALSE(Black(squared, 10, 11)); // outline under the square
    EXPECT_FALSE(Black(squared, 6, 6));
}

TEST(EditorScene, APolygonBeingDrawnIsOpenWithItsRubberBand)
{
    TEditorState state;
    state.DrawingMode = true;
    state.CurrentRegion = Decoded("m/A=3;10,10;60,10;60,50;");
    state.LastPoint = QPoint(20, 55);
    TEditorRegions regions;
    TStringList lines;
    std::vector<THotspotRecord> decoded;
    // Zoom 100, show-all off and no selection (-1), so the record being drawn is the only outline.
    TEditorScene scene = MakeEditorScene(state, regions, lines, 100, false, -1, {}, decoded);
    ASSERT_EQ(scene.Outlines.size(), 1u);
    EXPECT_TRUE(scene.LastOpen);
    ASSERT_TRUE(scene.RubberBand.has_value());
    // The band runs from the last vertex, (60,50), to the last mouse point, (20,55).
    EXPECT_EQ(*scene.RubberBand, QLine(60, 50, 20, 55));
    const QImage image = Painted(scene, {80, 60});
    EXPECT_TRUE(Black(image, 35, 10));  // first edge
    EXPECT_TRUE(Black(image, 60, 30));  // second edge
    EXPECT_FALSE(Black(image, 35, 30)); // no closing edge from (60,50) to (10,10)
    // On the band from (60,50) to (20,55), x = 40 falls at y = 52.5, so (40,52) is one of its
    // pixels.
    EXPECT_TRUE(Black(image, 40, 52));  // the rubber band

    // At 200 % the band starts from the last vertex on the screen.
    scene = MakeEditorScene(state, regions, lines, 200, false, -1, {}, decoded);
    // The last vertex (60,50) at 200 % is (120,100) on the screen.
    EXPECT_EQ(scene.RubberBand->p1(), QPoint(120, 100));
}

// A picture with three hotspots of which the middle one makes no region.
class SceneOfRegions : public ::testing::Test {
protected:
    void SetUp() override
    {
        lines.AddStrings({"m.bmp/A=-1;10,10;20,20;", "m.bmp/B=2;0,0;30,30;", "m.bmp/C=-3;40,40;60,60;"});
        regions.Build(lines, "m.bmp");
    }
    FakeDialogs dialogs;
    TStringList lines{true};
    TEditorRegions regions;
    TEditorState state;
    std::vector<THotspotRecord> decoded;
};

TEST_F(SceneOfRegions, WhatIsOutlined)
{
    struct Case {
        const char* Name;
        bool ShowAll;
        int Selected;
        bool Moving;
        size_t Outlines;
        bool CurrentLast;
    };
    // The case with show-all and dragging expects four outlines: the three records from the lines,
    // plus the current region appended last.
    const Case cases[] = {
        {"nothing selected", false, -1, false, 0, false},
        {"a selected hotspot", false, 0, false, 1, true},
        {"show all, nothing selected", true, -1, false, 3, false},
        {"show all with a selection: drawn once", true, 2, false, 3, false},
        {"show all while dragging: the dragged one is out of the list", true, 0, true, 4, true},
        {"dragging without show all", false, 0, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        state.Moving = c.Moving;
        const TEditorScene scene = MakeEditorScene(state, regions, lines, 100, c.ShowAll, c.Selected, {}, decoded);
        ASSERT_EQ(scene.Outlines.size(), c.Outlines);
        if (c.Outlines > 0) {
            EXPECT_EQ(scene.Outlines.back() == &state.CurrentRegion, c.CurrentLast);
        }
        EXPECT_FALSE(scene.LastOpen);
        EXPECT_FALSE(scene.RubberBand.has_value());
    }
    // The hotspot without a region is outlined from its line: one segment,
    // drawn there and back, so it cancels out.
    const TEditorScene all = MakeEditorScene(state, regions, lines, 100, true, -1, {}, decoded);
    // B's line has two points, so it has no region and its outline has a count of 2.
    EXPECT_EQ(all.Outlines[1]->Count, 2);
    TEditorScene alone;
    alone.Outlines = {all.Outlines[1]};
    const QImage image = Painted(alone, {40, 40});
    // (15,15) lies midway along the segment from (0,0) to (30,30). Drawn there and back, that
    // pixel is inverted twice and ends white.
    EXPECT_FALSE(Black(image, 15, 15));
}

TEST(EditorScene, RepaintsInPartsMatchAWholeRepaint)
{
    // A picture where every pixel differs from its neighbours, so any misplaced or misscaled pixel
    // in a tile changes the result.
    QImage picture(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 2, y * 2, (x ^ y) & 0xff));
    THotspotRecord poly = Decoded("m/A=5;5,5;100,12;80,80;30,70;11,40;");
    THotspotRecord round = Decoded("m/B=-2;20,20;90,60;30,20;");
    THotspotRecord ellipse = Decoded("m/C=-3;50,10;115,85;");
    for (const int zoom : {25, 50, 75, 100, 150, 500}) {
        SCOPED_TRACE(zoom);
        TEditorScene scene;
        scene.Picture = &picture;
        scene.Zoom = zoom;
        // The screen area is the picture's 120 x 90 pixels scaled by the zoom. At 25 % that is 30
        // x 22.
        scene.AreaSize = QSize(120 * zoom / 100, 90 * zoom / 100);
        scene.Outlines = {&poly, &round, &ellipse};
        scene.GrabSquares = GrabSquares(round, zoom);
        // The painted size is capped at 400 x 300. At 500 % the 600 x 450 area is cut down to
        // that.
        const QSize size = scene.AreaSize.boundedTo(QSize(400, 300));
        const QImage whole = Painted(scene, size);
        // At 100 % or more each screen pixel takes the colour of the source pixel found by
        // ToPicture. At 150 %, screen (4,3) is checked.
        if (zoom >= 100) { // nearest pixels: the source's own
            const QPoint screen(3 * zoom / 100, 2 * zoom / 100);
            EXPECT_EQ(whole.pixel(screen), picture.pixel(ToPicture(screen, zoom)));
        }
        QImage tiled(size, QImage::Format_RGB32);
        tiled.fill(Qt::white);
        // Tiles of 41 x 37 don't divide the area evenly, so tiles at the right and bottom are cut
        // down by the & with the image rectangle. Each tile uses its own painter and clip.
        for (int y = 0; y < size.height(); y += 37)
            for (int x = 0; x < size.width(); x += 41) {
                const QRect tile(x, y, 41, 37);
                QPainter painter(&tiled);
                painter.setClipRect(tile);
                PaintEditorScene(painter, tile & tiled.rect(), scene);
            }
        EXPECT_EQ(tiled, whole);
    }
}

} // namespace
