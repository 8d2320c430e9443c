// The overview's thumbnail: every pixel the rounded average of its block,
// partial blocks at the right and bottom edges averaged over what they
// hold, small pictures kept as they are, and any format taken.
#include "graphics/Thumbnail.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The thumbnail pixel at (ox, oy) worked out the slow way.
QRgb ExpectedAverage(const QImage& picture, int factor, int ox, int oy)
{
    quint64 sum[4] = {0, 0, 0, 0};
    int count = 0;
    for (int y = oy * factor; y < std::min(picture.height(), (oy + 1) * factor); ++y)
        for (int x = ox * factor; x < std::min(picture.width(), (ox + 1) * factor); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            sum[0] += qBlue(pixel);
            sum[1] += qGreen(pixel);
            sum[2] += qRed(pixel);
            sum[3] += qAlpha(pixel);
            ++count;
        }
    auto average = [&](int channel) { return int((sum[channel] + quint64(count) / 2) / quint64(count)); };
    return qRgba(average(2), average(1), average(0), average(3));
}

QImage Noise(int width, int height, QImage::Format format)
{
    QImage picture(width, height, format);
    QRandomGenerator random(width * 7919 + height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, random.generate() | 0xFF000000u);
    return picture;
}

struct Case {
    int Width, Height, MaxWidth, Factor;
};

TEST(Thumbnail, EachPixelIsItsBlocksRoundedAverage)
{
    const Case cases[] = {
        {2400, 17, 600, 4},   // whole blocks
        {2403, 18, 600, 5},   // a partial last column and row of blocks
        {601, 3, 600, 2},     // just too wide
        {50, 50, 7, 8},       // one partial block at each edge
        {9, 1, 1, 9},         // a single block
        {2600, 300, 10, 260}, // blocks taller than 16-bit column sums hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " to " << c.MaxWidth);
        const QImage picture = Noise(c.Width, c.Height, QImage::Format_RGB32);
        const QImage thumbnail = AveragedThumbnail(picture, c.MaxWidth);
        ASSERT_EQ(thumbnail.size(), QSize((c.Width + c.Factor - 1) / c.Factor, (c.Height + c.Factor - 1) / c.Factor));
        EXPECT_LE(thumbnail.width(), c.MaxWidth);
        int wrong = 0;
        for (int oy = 0; oy < thumbnail.height(); ++oy)
            for (int ox = 0; ox < thumbnail.width(); ++ox)
                if (thumbnail.pixel(ox, oy) != ExpectedAverage(picture, c.Factor, ox, oy))
                    ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Thumbnail, WhiteStaysWhiteAtTheLargestBlocksOfEachSumWidth)
{
    // 257 rows of 255 are the most a 16-bit column sum holds; 258 take the
    // 32-bit sums.
    for (const int side : {257, 258}) {
        SCOPED_TRACE(side);
        QImage white(side, side, QImage::Format_RGB32);
        white.fill(Qt::white);
        const QImage thumbnail = AveragedThumbnail(white, 1);
        ASSERT_EQ(thumbnail.size(), QSize(1, 1));
        EXPECT_EQ(thumbnail.pixel(0, 0), qRgb(255, 255, 255));
    }
}

TEST(Thumbnail, SmallPicturesStayAndOtherFormatsAreTaken)
{
    const QImage small = Noise(600, 10, QImage::Format_RGB32);
    EXPECT_EQ(AveragedThumbnail(small, 600).cacheKey(), small.cacheKey()) << "no copy of a picture small enough";
    EXPECT_TRUE(AveragedThumbnail(QImage(), 600).isNull());

    // An indexed bitmap: averaged from its colours.
    QImage indexed(4, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(200, 100, 50)});
    indexed.fill(0);
    indexed.setPixel(0, 0, 1);
    indexed.setPixel(1, 1, 1);
    const QImage shrunk = AveragedThumbnail(indexed, 2);
    ASSERT_EQ(shrunk.size(), QSize(2, 1));
    EXPECT_EQ(shrunk.pixel(0, 0), qRgb(100, 50, 25));
    EXPECT_EQ(shrunk.pixel(1, 0), qRgb(0, 0, 0));

    // Transparency averages premultiplied: a half-covered block is half as opaque.
    QImage clear(2, 2, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    clear.setPixel(0, 0, qRgba(255, 0, 0, 255));
    clear.setPixel(1, 0, qRgba(255, 0, 0, 255));
    const QImage faded = AveragedThumbnail(clear, 1).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(faded.size(), QSize(1, 1));
    EXPECT_NEAR(qAlpha(faded.pixel(0, 0)), 128, 1);
    EXPECT_NEAR(qRed(faded.pixel(0, 0)), 255, 2);
}

} // namespace
