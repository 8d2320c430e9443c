// A picture decoded ahead: taken for its own file and limits it is what
// decoding then gives, errors included; for anything else it is dropped and
// the caller decodes as always.

#include "CustomPictoz.h"
#include "FakeDialogs.h"
#include "PictureReadAhead.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "core/Exceptions.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs call and returns the message of the EInvalidGraphic it throws; when nothing is thrown it
// records a failure and returns an empty string.
QString InvalidGraphicMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EInvalidGraphic& error) {
        return error.Message();
    }
    ADD_FAILURE() << "no EInvalidGraphic";
    return {};
}

class PictureReadAhead : public ::testing::Test {
protected:
    // Two valid bitmaps of different size and colour, so a wrong picture is seen, and one file
    // that does not decode.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WritePicture(Path("red.bmp"), 40, 20, Qt::red);
        WritePicture(Path("blue.bmp"), 30, 10, Qt::blue);
        WriteBytes(Path("broken.jpg"), "no JPEG at all");
    }
    QString Path(const char* name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(PictureReadAhead, IsTakenOnlyForItsOwnFileAndLimits)
{
    TPictureReadAhead early;
    EXPECT_FALSE(early.Take(Path("red.bmp"), {})) << "nothing started";

    early.Start(Path("red.bmp"), {});
    // A Take matching the started file and limits yields the decoded graphic, equal to a direct
    // LoadGraphicFile, and uses it up.
    const std::optional<Graphic> taken = early.Take(Path("red.bmp"), {});
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Image, LoadGraphicFile(Path("red.bmp")).Image);
    EXPECT_FALSE(early.Take(Path("red.bmp"), {})) << "taken once";

    TInputLimits tight;
    tight.MaxPicturePixels = 100;
    const struct {
        const char* Name;
        QString File;
        TInputLimits Limits;
    } others[] = {{"another file", Path("blue.bmp"), {}}, {"other limits", Path("red.bmp"), tight}};
    // A Take for another file or other limits returns nothing and also discards the decode that
    // was started.
    for (const auto& other : others) {
        SCOPED_TRACE(other.Name);
        early.Start(Path("red.bmp"), {});
        EXPECT_FALSE(early.Take(other.File, other.Limits));
        EXPECT_FALSE(early.Started()) << "the one started is dropped";
    }

    early.Start(Path("blue.bmp"), {});
    early.Start(Path("red.bmp"), {}); // the blue one is dropped
    EXPECT_FALSE(early.Take(Path("blue.bmp"), {}));
    early.Start(Path("red.bmp"), {});
    early.Drop();
    EXPECT_FALSE(early.Started());
}

TEST_F(PictureReadAhead, PassesOnTheErrorDecodingGives)
{
    const QString expected = InvalidGraphicMessage([&] { LoadGraphicFile(Path("broken.jpg")); });
    ASSERT_FALSE(expected.isEmpty());
    TPictureReadAhead early;
    early.Start(Path("broken.jpg"), {});
    // A failed decode is kept and rethrown at Take with the same message a direct decode gives.
    EXPECT_EQ(InvalidGraphicMessage([&] { early.Take(Path("broken.jpg"), {}); }), expected);
}

// The picture component loads what it read ahead, and a picture read ahead
// for another name is not the one shown.
TEST_F(PictureReadAhead, ThePictureComponentShowsWhatItLoads)
{
    FakeDialogs dialogs;
    TCustomPictozones zones;
    zones.SetPicturesDir(dir.path());
    // LoadPicture consumes a read-ahead of the same name, so nothing is left reading afterwards;
    // one of another name is discarded and the named file decoded instead.
    zones.ReadPictureAhead("red.bmp");
    zones.LoadPicture("red.bmp");
    EXPECT_EQ(zones.Picture().Image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(zones.ReadingPictureAhead());

    zones.ReadPictureAhead("red.bmp");
    zones.LoadPicture("blue.bmp");
    EXPECT_EQ(zones.Picture().Image().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_FALSE(zones.ReadingPictureAhead());

    zones.ReadPictureAhead("broken.jpg");
    // A read-ahead that failed to decode throws at LoadPicture, keeps the earlier picture and
    // shows no message box.
    EXPECT_ANY_THROW(zones.LoadPicture("broken.jpg"));
    EXPECT_EQ(zones.PictureFilename(), "blue.bmp") << "a picture that fails changes nothing";
    EXPECT_TRUE(dialogs.Messages.empty());
}

} // namespace
