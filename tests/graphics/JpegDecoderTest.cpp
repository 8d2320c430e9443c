// The JPEG decoder: colour handling of every colour space it accepts, and
// damaged or hostile data ending in a picture or an EInvalidGraphic, never
// in a crash, a hang or an allocation the header asked for.

#include "PictureFixtures.h"

#include "core/Exceptions.h"
#include "graphics/JpegDecoder.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Checks size, format, opaqueness and the colour at each quadrant's centre.
void ExpectQuadrants(const QImage& image, int width, int height, int tolerance)
{
    // Each ASSERT here returns only from this helper, not from the calling test, so a failed size
    // or format check skips the pixel checks below while the test goes on and is still marked
    // failed.
    ASSERT_EQ(image.size(), QSize(width, height));
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    // Every pixel must read back opaque; the first transparent one ends the helper, so a bad
    // picture reports one pixel, not thousands.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << "at " << x << "," << y;
    // Quarter points of each axis, in the order top-left, top-right, bottom-left, bottom-right,
    // matched to QuadrantColour by index; for 67 x 33 they are (16,8), (50,8), (16,24) and
    // (50,24), well inside each quadrant and away from the blurred borders.
    const QPoint centres[] = {{width / 4, height / 4}, {3 * width / 4, height / 4}, {width / 4, 3 * height / 4}, {3 * width / 4, 3 * height / 4}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(ColourNear(image.pixel(centres[i]), QuadrantColour(i), tolerance)) << "quadrant " << i;
}

TEST(JpegDecoder, DecodesColourPicturesOfAnyLayout)
{
    // Odd sizes leave partial blocks and chroma samples at the edges.
    struct Case {
        int Width, Height;
        bool Progressive;
    };
    // Neither 67 x 33 nor 1001 x 17 is a multiple of 8 or 16, and 1001 x 17 is progressive too, so
    // edge blocks are covered in both codings.
    for (const Case c : {Case{64, 48, false}, Case{67, 33, false}, Case{64, 48, true}, Case{1001, 17, true}}) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << (c.Progressive ? " progressive" : ""));
        // A tolerance of 12 per channel allows for JPEG's loss at the quadrant centres.
        ExpectQuadrants(DecodeJpeg(Encode(Quadrants(c.Width, c.Height), "JPG", c.Progressive)), c.Width, c.Height, 12);
    }
}

TEST(JpegDecoder, DecodesGreyPicturesToRgb32)
{
    QImage grey(40, 24, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.setPixel(x, y, x < 20 ? qRgb(40, 40, 40) : qRgb(200, 200, 200));
    const QByteArray jpeg = Encode(grey, "JPG");
    // Counting from the marker's 0xFF byte, the SOF0 header holds the marker (2 bytes), length
    // (2), precision (1), height (2) and width (2), so byte 9 is the component count.
    const qsizetype frame = MarkerOffset(jpeg, 0xC0);
    ASSERT_GE(frame, 0);
    // Without this check the one-component path might not be the one under test.
    ASSERT_EQ(uchar(jpeg[frame + 9]), 1) << "the fixture must be a one-component JPEG";

    const QImage image = DecodeJpeg(jpeg);
    ASSERT_EQ(image.size(), QSize(40, 24));
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    // x = 5 and x = 35 lie well clear of the step at x = 20, where compression smears the two
    // greys.
    EXPECT_TRUE(ColourNear(image.pixel(5, 12), qRgb(40, 40, 40), 4));
    EXPECT_TRUE(ColourNear(image.pixel(35, 12), qRgb(200, 200, 200), 4));
}

TEST(JpegDecoder, ConvertsInksToRgb)
{
    struct Case {
        const char* Name;
        Ink Inks;
        QRgb Expected;
    };
    // Expected colours follow 255 minus each ink, darkened by black: half cyan (128) gives red
    // 127, half black (128) gives 127 in every channel.
    const Case inks[] = {
        {"no ink", {0, 0, 0, 0}, qRgb(255, 255, 255)},
        {"cyan", {255, 0, 0, 0}, qRgb(0, 255, 255)},
        {"magenta + yellow", {0, 255, 255, 0}, qRgb(255, 0, 0)},
        {"half cyan", {128, 0, 0, 0}, qRgb(127, 255, 255)},
        {"half black", {0, 0, 0, 128}, qRgb(127, 127, 127)},
        {"full black", {0, 0, 0, 255}, qRgb(0, 0, 0)},
    };
    struct Storage {
        const char* Name;
        bool Ycck, Adobe;
    };
    // The same expected colour for all three storages means the decoder must undo each storage
    // back to the same inks.
    for (const Storage storage : {Storage{"CMYK, Adobe", false, true}, Storage{"YCCK, Adobe", true, true}, Storage{"CMYK, plain", false, false}}) {
        for (const Case& c : inks) {
            SCOPED_TRACE(testing::Message() << storage.Name << ": " << c.Name);
            const QImage image = DecodeJpeg(InkJpeg(c.Inks, storage.Ycck, storage.Adobe));
            ASSERT_EQ(image.size(), QSize(16, 16));
            ASSERT_EQ(image.format(), QImage::Format_RGB32);
            // Opposite corners of the flat 16 x 16 picture both carry the ink's colour.
            EXPECT_TRUE(ColourNear(image.pixel(0, 0), c.Expected, 6));
            EXPECT_TRUE(ColourNear(image.pixel(15, 15), c.Expected, 6));
        }
    }
}

TEST(JpegDecoder, KeepsWhatSurvivesDamageAfterTheHeaders)
{
    // Top rows red, bottom rows blue: the part before the damage must be right.
    const QImage source = Quadrants(256, 256).copy(0, 0, 128, 256);
    const QByteArray jpeg = Encode(source, "JPG");
    // Everything from the scan marker to the end counts as scan data here, header and end marker
    // included.
    const qsizetype scan = MarkerOffset(jpeg, 0xDA);
    ASSERT_GT(scan, 0);
    const qsizetype entropy = jpeg.size() - scan;

    struct Case {
        const char* Name;
        QByteArray Data;
    };
    const Case cases[] = {
        {"cut in the middle of the scan", jpeg.left(scan + entropy / 2)},
        {"cut before the end marker", jpeg.left(jpeg.size() - 2)},
        {"junk after the last scan", jpeg.left(jpeg.size() - 2) + QByteArray("\xFF\xC0junkjunk", 10)},
        {"scan data overwritten", jpeg.left(scan + entropy / 2) + QByteArray(entropy / 2, '\xFF')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage image = DecodeJpeg(c.Data);
        ASSERT_EQ(image.size(), source.size());
        // (60, 8) sits in the top rows, decoded before any of the damage.
        EXPECT_TRUE(ColourNear(image.pixel(60, 8), QuadrantColour(0), 12));
    }
}

TEST(JpegDecoder, RefusesDataWithoutAPicture)
{
    const QByteArray jpeg = Encode(Quadrants(64, 48), "JPG");
    const qsizetype frame = MarkerOffset(jpeg, 0xC0);
    const qsizetype scan = MarkerOffset(jpeg, 0xDA);
    ASSERT_GT(frame, 0);
    ASSERT_GT(scan, frame);
    QByteArray noise(4096, Qt::Uninitialized);
    // A fixed seed gives the same noise on every run.
    QRandomGenerator random(7);
    for (char& byte : noise)
        byte = char(random.bounded(256));

    struct Case {
        const char* Name;
        QByteArray Data;
        // An empty Reason matches any message, so those cases only check the prefix and that a
        // reason follows it.
        const char* Reason; // part of libjpeg's message, or of ours
    };
    const Case cases[] = {
        {"empty", QByteArray(), ""},
        {"only the start marker", jpeg.left(2), ""},
        {"cut inside the tables", jpeg.left(frame - 3), ""},
        {"cut inside the frame header", jpeg.left(frame + 6), ""},
        {"cut before the scan", jpeg.left(scan), ""},
        {"noise", noise, "Not a JPEG file"},
        {"a bitmap", Encode(Quadrants(8, 8), "BMP"), "Not a JPEG file"},
        {"text", QByteArray("JFIF? no."), "Not a JPEG file"},
        {"frame of 60000 x 60000", WithFrameSize(jpeg, 60000, 60000), "too large"},
        {"frame one row over the limit", WithFrameSize(jpeg, 8000, 8001), "too large"},
        {"frame of width 0", WithFrameSize(jpeg, 0, 48), ""},
        {"501 scans", ManyScanJpeg(501), "Too many scans"},
        {"two components", TwoComponentJpeg(), "Unsupported colour space (2 components)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString message = MessageOf<EInvalidGraphic>([&] { DecodeJpeg(c.Data); });
        EXPECT_TRUE(message.startsWith(u"JPEG error: ")) << qPrintable(message);
        // "JPEG error: " is 12 characters long, so anything longer carries a reason.
        EXPECT_GT(message.size(), 12) << "no reason given";
        EXPECT_TRUE(message.contains(QLatin1String(c.Reason))) << qPrintable(message);
    }
}

// With the 501-scan case above, this pins the scan limit to exactly 500.
TEST(JpegDecoder, AcceptsTheLargestScanCountAllowed)
{
    const QImage image = DecodeJpeg(ManyScanJpeg(500));
    EXPECT_EQ(image.size(), QSize(16, 16));
}

TEST(JpegDecoder, SurvivesRandomlyDamagedFiles)
{
    // Under the sanitizers this catches reads and writes out of bounds and
    // leaks on the error paths.
    const QByteArray originals[] = {
        Encode(Quadrants(48, 40), "JPG"),
        Encode(Quadrants(48, 40), "JPG", true),
        InkJpeg({10, 200, 30, 40}, true, true),
    };
    // A fixed seed makes every damaged file reproducible when a round fails.
    QRandomGenerator random(20240);
    int decoded = 0, refused = 0;
    for (const QByteArray& original : originals) {
        for (int round = 0; round < 150; ++round) {
            QByteArray damaged = original;
            // One to eight bytes are replaced; a replacement may equal the old byte, leaving the
            // file intact.
            const int hits = 1 + random.bounded(8);
            for (int i = 0; i < hits; ++i)
                damaged[random.bounded(damaged.size())] = char(random.bounded(256));
            try {
                // Any exception other than EInvalidGraphic escapes the try and fails the test.
                const QImage image = DecodeJpeg(damaged);
                ASSERT_FALSE(image.isNull());
                ASSERT_GT(image.width(), 0);
                ASSERT_GT(image.height(), 0);
                ASSERT_EQ(image.format(), QImage::Format_RGB32);
                ++decoded;
            } catch (const EInvalidGraphic&) {
                ++refused;
            }
        }
    }
    // Both outcomes must occur, or the damage did not exercise the decoder.
    EXPECT_GT(decoded, 0);
    // Over 3 originals times 150 rounds, 450 decodes in all.
    EXPECT_GT(refused, 0);
}

TEST(JpegDecoder, LoadsFilesAndReportsOnesItCannotOpen)
{
    // The directory and the files written into it are removed when it goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath("map.jpg"), Encode(Quadrants(32, 32), "JPG"));
    ExpectQuadrants(LoadJpegFile(dir.filePath("map.jpg")), 32, 32, 12);

    const QString missing = dir.filePath("missing.jpg");
    // A missing file is reported as an open error naming the path, not as a bad picture.
    EXPECT_EQ(MessageOf<EFOpenError>([&] { LoadJpegFile(missing); }), "Cannot open file " + missing);
    const QString broken = dir.filePath("broken.jpg");
    WriteFile(broken, "no JPEG");
    // File loading wraps the decoder's message, so the JPEG reason follows the path.
    EXPECT_TRUE(MessageOf<EInvalidGraphic>([&] { LoadJpegFile(broken); }).startsWith("Picture " + broken + " cannot be loaded: JPEG error: "));
}

} // namespace
