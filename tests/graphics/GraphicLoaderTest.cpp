// Picture files: the extension, in any letter case, picks the decoder; the
// content is never sniffed; files that cannot be read, extensions nobody
// knows and pictures beyond the limits give the errors the picture holders
// show, each naming the file.

#include "PictureFixtures.h"
#include "QtPrinters.h"

#include "core/Exceptions.h"
#include "graphics/GraphicLoader.h"
#include "graphics/PictureLimits.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Each test writes into its own temporary folder; FSource, 24 x 16, is the picture encoded in each
// format.
class GraphicLoaderTest : public ::testing::Test {
protected:
    // Stops the test if the temporary folder could not be created.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    // Writes data under name in the test folder; returns the path.
    QString Put(const QString& name, const QByteArray& data)
    {
        const QString path = FDir.filePath(name);
        WriteFile(path, data);
        return path;
    }

    QTemporaryDir FDir;
    const QImage FSource = Quadrants(24, 16);
};

TEST_F(GraphicLoaderTest, ChoosesTheDecoderByExtensionInAnyCase)
{
    struct Case {
        const char* Name;
        const char* Format;
        GraphicKind Kind;
    };
    const Case cases[] = {
        {"a.jpg", "JPG", GraphicKind::Jpeg},   {"b.JPG", "JPG", GraphicKind::Jpeg},
        {"c.jpeg", "JPG", GraphicKind::Jpeg},  {"d.Jpe", "JPG", GraphicKind::Jpeg},
        {"e.JFIF", "JPG", GraphicKind::Jpeg},  {"f.bmp", "BMP", GraphicKind::Bitmap},
        {"g.Bmp", "BMP", GraphicKind::Bitmap}, {"h.ico", "ICO", GraphicKind::Icon},
        {"i.ICO", "ICO", GraphicKind::Icon},   {"with.dots.in.name.bmp", "BMP", GraphicKind::Bitmap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Graphic graphic = LoadGraphicFile(Put(c.Name, Encode(FSource, c.Format)));
        EXPECT_EQ(graphic.Kind, c.Kind);
        ASSERT_EQ(graphic.Image.size(), FSource.size());
        // Tolerance 12 because JPEG is lossy; pixel (3, 3) lies well inside the first quadrant.
        EXPECT_TRUE(ColourNear(graphic.Image.pixel(3, 3), QuadrantColour(0), 12));
    }
}

TEST_F(GraphicLoaderTest, NeverGuessesTheFormatFromTheContent)
{
    struct Case {
        const char* Name;
        const char* Format;
        const char* Message; // its beginning
    };
    const Case cases[] = {
        {"bitmap.jpg", "BMP", "JPEG error: Not a JPEG file"},
        {"jpeg.bmp", "JPG", "Bitmap image is not valid: "},
        {"jpeg.ico", "JPG", "Icon image is not valid"},
        {"png.bmp", "PNG", "Bitmap image is not valid: "},
    };
    // Each file holds another format's bytes, so the decoder picked by the extension fails with
    // its own message instead of recognising the content.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Put(c.Name, Encode(FSource, c.Format));
        const QString message = MessageOf<EInvalidGraphic>([&] { LoadGraphicFile(path); });
        EXPECT_TRUE(message.startsWith("Picture " + path + " cannot be loaded: " + c.Message)) << qPrintable(message);
    }
}

TEST_F(GraphicLoaderTest, DecodingErrorsNameTheFileAndKeepTheReason)
{
    struct Case {
        const char* Name;
        QByteArray Data;
        const char* Reason;
    };
    // The reason comes from the decoder, with the file named in front. The name holding % signs
    // must appear verbatim.
    const Case cases[] = {
        {"empty.jpg", {}, "JPEG error: Empty input file"},
        {"empty.bmp", {}, "Bitmap image is not valid: not a bitmap"},
        {"empty.ico", {}, "Icon image is not valid"},
        {"cut.bmp", Encode(FSource, "BMP").chopped(1), "Bitmap image is not valid: pixel data cut short"},
        // Placeholders in a name stay as they are.
        {"100% %1 %2.jpg", {}, "JPEG error: Empty input file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Put(c.Name, c.Data);
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { LoadGraphicFile(path); }),
                  "Picture " + path + " cannot be loaded: " + c.Reason);
    }
}

TEST_F(GraphicLoaderTest, PicturesBeyondTheLimitsAreNamedWithTheirSize)
{
    TInputLimits limits;
    // 24 * 16 = 384 pixels, one above the limit of 383.
    limits.MaxPicturePixels = 24 * 16 - 1;
    for (const char* format : {"JPG", "BMP", "ICO"}) {
        SCOPED_TRACE(format);
        const QString path = Put(QStringLiteral("map.") + format, Encode(FSource, format));
        try {
            LoadGraphicFile(path, limits);
            ADD_FAILURE() << "nothing thrown";
        } catch (const EPictureTooLarge& error) {
            // The error gives the picture's size and the limit, and exposes width and height on
            // their own.
            EXPECT_EQ(error.Message(), "Picture " + path + " is too large: 24 x 16 pixels (at most 383 pixels)");
            EXPECT_EQ(error.Width(), 24);
            EXPECT_EQ(error.Height(), 16);
        }
        EXPECT_EQ(LoadGraphicFile(path).Image.size(), FSource.size()) << "within the default limits";
    }

    // The file itself may hold 4 bytes for each pixel allowed, and 1 MiB of headers.
    limits.MaxPicturePixels = 1000;
    const QString big = Put("big.jpg", {});
    // 4 * 1000 + 1 MiB = 1052576 bytes, so one byte more is refused by size, with no decoding.
    ASSERT_TRUE(QFile::resize(big, 4000 + 1024 * 1024 + 1));
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { LoadGraphicFile(big, limits); }),
              "Picture " + big + " is too large: 1052577 bytes (at most 1052576 bytes)");
    // At exactly the limit the file is decoded and, being only the zeros the resize added, fails
    // as not a JPEG.
    ASSERT_TRUE(QFile::resize(big, 4000 + 1024 * 1024));
    EXPECT_TRUE(MessageOf<EInvalidGraphic>([&] { LoadGraphicFile(big, limits); }).contains(u"Not a JPEG file"));
}

TEST_F(GraphicLoaderTest, NamesAnUnknownExtensionAsGivenBeforeLookingForTheFile)
{
    struct Case {
        const char* Name;
        const char* Message;
    };
    // Only the part after the last dot counts, so "map.jpg.txt" is a .txt file. No dot, or a
    // trailing dot, gives "(.)".
    const Case cases[] = {
        {"map.png", "Unknown picture file extension (.png)"},
        {"map.XYZ", "Unknown picture file extension (.XYZ)"},
        {"map.tar.gz", "Unknown picture file extension (.gz)"},
        {"map.jpg.txt", "Unknown picture file extension (.txt)"},
        {"map", "Unknown picture file extension (.)"},
        {"map.", "Unknown picture file extension (.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The content is a valid bitmap, yet the unknown extension is refused without decoding.
        const QString present = Put(c.Name, Encode(FSource, "BMP"));
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { LoadGraphicFile(present); }),
                  "Picture " + present + " cannot be loaded: " + c.Message);
        // A path that does not exist gives the same message, so the extension is judged before the
        // file is opened.
        const QString absent = FDir.filePath(QStringLiteral("absent/") + QLatin1String(c.Name));
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { LoadGraphicFile(absent); }),
                  "Picture " + absent + " cannot be loaded: " + c.Message);
    }
    // A dot in a folder name is no extension.
    ASSERT_TRUE(QDir(FDir.path()).mkdir("maps.bmp"));
    const QString inDottedFolder = FDir.filePath("maps.bmp/world");
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { LoadGraphicFile(inDottedFolder); }),
              "Picture " + inDottedFolder + " cannot be loaded: Unknown picture file extension (.)");
}

TEST_F(GraphicLoaderTest, ReportsFilesThatCannotBeRead)
{
    ASSERT_TRUE(QDir(FDir.path()).mkdir("folder.jpg"));
    const QString fifo = FDir.filePath("pipe.bmp");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0); // opening it would block
    // A missing file in either letter case, a folder and the FIFO each give EFOpenError naming the
    // path. The test only finishes if the FIFO is refused without a blocking open.
    for (const QString& path : {FDir.filePath("missing.jpg"), FDir.filePath("missing.BMP"), FDir.filePath("folder.jpg"), fifo}) {
        SCOPED_TRACE(qPrintable(path));
        EXPECT_EQ(MessageOf<EFOpenError>([&] { LoadGraphicFile(path); }), "Cannot open file " + path);
    }
}

TEST_F(GraphicLoaderTest, ReportsFilesWithoutReadPermission)
{
    const QString path = Put("locked.bmp", Encode(FSource, "BMP"));
    // Leaves just the owner's write bit, taking away read permission.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    if (QFile file(path); file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "permissions do not bind this user (root)";
    EXPECT_EQ(MessageOf<EFOpenError>([&] { LoadGraphicFile(path); }), "Cannot open file " + path);
}

} // namespace
