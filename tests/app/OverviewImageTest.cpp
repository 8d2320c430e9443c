#include "browse/OverviewImage.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QTemporaryDir>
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

} // namespace
