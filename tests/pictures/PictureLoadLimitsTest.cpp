// A picture component loads its pictures within its own input limits, and
// a picture it cannot load is named in the error and changes nothing.

#include "CustomPictoz.h"
#include "FakeDialogs.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "graphics/PictureLimits.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PictureLoadLimits : public ::testing::Test {
protected:
    // Each test starts with small.bmp (40 x 20) shown, so every refusal can be checked against it;
    // large.jpg is 50 x 40 and empty.jpg has no bytes.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WritePicture(dir.filePath("small.bmp"), 40, 20);
        WritePicture(dir.filePath("large.jpg"), 50, 40);
        WriteBytes(dir.filePath("empty.jpg"), {});
        zones.SetPicturesDir(dir.path());
        zones.LoadPicture("small.bmp");
        ASSERT_EQ(zones.Picture().Width(), 40);
    }
    void ExpectSmallStillShown() const
    {
        EXPECT_EQ(zones.PictureFilename(), "small.bmp");
        EXPECT_EQ(zones.Picture().Width(), 40);
    }

    QTemporaryDir dir;
    FakeDialogs dialogs;
    TCustomPictozones zones;
};

TEST_F(PictureLoadLimits, APictureBeyondTheComponentsLimitIsRefusedByName)
{
    TInputLimits limits;
    // 50 x 40 is 2000 pixels, one past the limit; the error names the full path, the size and the
    // limit.
    limits.MaxPicturePixels = 1999;
    zones.SetInputLimits(limits);
    try {
        zones.LoadPicture("large.jpg");
        ADD_FAILURE() << "nothing thrown";
    } catch (const EPictureTooLarge& error) {
        EXPECT_EQ(error.Message(), "Picture " + dir.path() + "/large.jpg is too large: 50 x 40 pixels (at most 1999 pixels)");
    }
    ExpectSmallStillShown();

    // The limit is inclusive: at exactly 2000 pixels the picture loads.
    limits.MaxPicturePixels = 2000;
    zones.SetInputLimits(limits);
    zones.LoadPicture("large.jpg");
    EXPECT_EQ(zones.PictureFilename(), "large.jpg");
    EXPECT_EQ(zones.Picture().Width(), 50);
}

TEST_F(PictureLoadLimits, AnEmptyPictureIsNamedWithTheDecodersReason)
{
    try {
        // The decoder's own reason follows the file's full path in the message.
        zones.LoadPicture("empty.jpg");
        ADD_FAILURE() << "nothing thrown";
    } catch (const EInvalidGraphic& error) {
        EXPECT_EQ(error.Message(), "Picture " + dir.path() + "/empty.jpg cannot be loaded: JPEG error: Empty input file");
    }
    ExpectSmallStillShown();
}

} // namespace
