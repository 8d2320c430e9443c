#include "browse/OverviewImage.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <gtest/gtest.h>

namespace {

TEST(OverviewImage, LoadsOnlyWithinTheLimitsItIsGiven)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WritePicture(dir.filePath("small.bmp"), 50, 40);
    WritePicture(dir.filePath("large.bmp"), 51, 40);
    TInputLimits limits;
    limits.MaxPicturePixels = 50 * 40;

    TOverviewImage overview;
    EXPECT_TRUE(overview.LoadFromFile(dir.filePath("small.bmp"), limits));
    EXPECT_EQ(overview.Image().size(), QSize(50, 40));
    EXPECT_FALSE(overview.LoadFromFile(dir.filePath("large.bmp"), limits));
    EXPECT_EQ(overview.Image().size(), QSize(50, 40)) << "the image stays as it was";
}

TEST(OverviewImage, ShowsTheThumbnailOfTheLastPictureSet)
{
    const auto filled = [](int width, int height, QColor color) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        return image;
    };
    TOverviewImage overview;
    overview.resize(120, 50);
    // The next picture comes while the first one's thumbnail may still be
    // in the making: only the last one counts.
    overview.SetImage(filled(2400, 1000, Qt::red));
    overview.SetImage(filled(1200, 500, Qt::blue));
    EXPECT_EQ(overview.Image().size(), QSize(600, 250));
    EXPECT_EQ(overview.Image().pixelColor(300, 125), QColor(Qt::blue));
    EXPECT_EQ(overview.grab().toImage().pixelColor(60, 25), QColor(Qt::blue)) << "painted from the thumbnail";

    const QImage small = filled(50, 40, Qt::green);
    overview.SetImage(small);
    EXPECT_EQ(overview.Image().cacheKey(), small.cacheKey()) << "a small picture is shown as it is";
    EXPECT_EQ(overview.grab().toImage().pixelColor(60, 25), QColor(Qt::green));

    // Gone while a thumbnail is being made: the worker is waited for.
    auto leaving = std::make_unique<TOverviewImage>();
    leaving->SetImage(filled(2400, 1000, Qt::red));
    leaving.reset();
}

// The map is the picture cache's to keep or drop: once its thumbnail is
// made, the overview holds no reference to it, painted or not.
TEST(OverviewImage, LetsGoOfTheMapOnceItsThumbnailIsMade)
{
    QImage map(2400, 1000, QImage::Format_RGB32);
    map.fill(Qt::red);
    TOverviewImage overview;
    overview.SetImage(map);
    QDeadlineTimer deadline(5000);
    while (!map.isDetached() && !deadline.hasExpired())
        QThread::msleep(1);
    EXPECT_TRUE(map.isDetached()) << "the worker still shares the map";
    EXPECT_EQ(overview.Image().size(), QSize(600, 250));
}

} // namespace
