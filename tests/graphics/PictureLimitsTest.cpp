// The limits every decoder honours: the picture size of the settings,
// checked from the header before any pixel is decoded, and for JPEG the
// work its data pays for.

#include "PictureFixtures.h"
#include "QtPrinters.h"

#include "graphics/GraphicLoader.h"
#include "graphics/JpegBudget.h"
#include "graphics/JpegDecoder.h"
#include "graphics/PictureLimits.h"

#include <QtEndian>

#include <limits>

namespace {

TInputLimits PixelLimit(qint64 pixels)
{
    TInputLimits limits;
    limits.MaxPicturePixels = pixels;
    return limits;
}

TEST(PictureLimits, EveryDecoderRefusesPicturesBeyondTheLimitFromTheHeader)
{
    struct Case {
        GraphicKind Kind;
        QByteArray Data;
        int Width, Height;
        qsizetype HeaderBytes; // enough for the size, far too little for the pixels
        const char* What;
    };
    const Case cases[] = {
        {GraphicKind::Jpeg, Encode(Quadrants(40, 30), "JPG"), 40, 30, 0, "JPEG error: Picture is too large: "},
        {GraphicKind::Bitmap, Encode(Quadrants(40, 30), "BMP"), 40, 30, 54, "Bitmap image is not valid: too large: "},
        {GraphicKind::Icon, Encode(Quadrants(32, 32), "ICO"), 32, 32, 22, "Icon image is not valid: too large: "},
    };
    for (const Case& c : cases) {
        const qint64 pixels = qint64(c.Width) * c.Height;
        SCOPED_TRACE(c.What);
        EXPECT_EQ(DecodeGraphic(c.Kind, c.Data, PixelLimit(pixels)).size(), QSize(c.Width, c.Height));

        // A JPEG's header ends with its first scan's.
        const qsizetype headerBytes = c.HeaderBytes > 0 ? c.HeaderBytes : ScanDataOffset(c.Data);
        for (const QByteArray& data : {c.Data, c.Data.left(headerBytes)}) {
            try {
                DecodeGraphic(c.Kind, data, PixelLimit(pixels - 1));
                ADD_FAILURE() << "nothing thrown for " << data.size() << " bytes";
            } catch (const EPictureTooLarge& error) {
                EXPECT_EQ(error.Message(), c.What + QStringLiteral("%1 x %2 pixels (at most %3 pixels)")
                                                        .arg(c.Width).arg(c.Height).arg(pixels - 1));
                EXPECT_EQ(error.Width(), c.Width);
                EXPECT_EQ(error.Height(), c.Height);
                EXPECT_EQ(error.MaxPixels(), pixels - 1);
            }
        }
    }
}

TEST(PictureLimits, TheDefaultIsTheSettingsDefaultOf64Megapixels)
{
    const QByteArray jpeg = Encode(Quadrants(64, 48), "JPG");
    // At the limit the size passes and only the missing data is refused.
    EXPECT_TRUE(MessageOf<EInvalidGraphic>([&] { DecodeJpeg(WithFrameSize(jpeg, 8000, 8000)); }).contains(u"Too little data"));
    EXPECT_EQ(MessageOf<EPictureTooLarge>([&] { DecodeJpeg(WithFrameSize(jpeg, 8000, 8001)); }),
              "JPEG error: Picture is too large: 8000 x 8001 pixels (at most 64 megapixels)");
}

TEST(PictureLimits, IconsLargerThanTheirDirectorySaysAreRefusedToo)
{
    // An icon entry holding a PNG: the directory can only say 256 x 256
    // (stored as 0), the PNG is 300 x 260.
    const QByteArray png = Encode(Quadrants(300, 260), "PNG");
    QByteArray icon(6 + 16, '\0');
    qToLittleEndian<quint16>(1, icon.data() + 2); // an icon
    qToLittleEndian<quint16>(1, icon.data() + 4); // of one image
    qToLittleEndian<quint16>(1, icon.data() + 10); // planes
    qToLittleEndian<quint16>(32, icon.data() + 12); // bits per pixel
    qToLittleEndian<quint32>(quint32(png.size()), icon.data() + 14);
    qToLittleEndian<quint32>(quint32(icon.size()), icon.data() + 18);
    icon += png;
    ASSERT_EQ(DecodeGraphic(GraphicKind::Icon, icon).size(), QSize(300, 260)) << "the fixture must decode";

    const QString message = MessageOf<EPictureTooLarge>([&] { DecodeGraphic(GraphicKind::Icon, icon, PixelLimit(256 * 256)); });
    EXPECT_EQ(message, "Icon image is not valid: too large: 300 x 260 pixels (at most 65536 pixels)");
}

TEST(JpegBudget, TooLittleDataForThePictureSizeIsRefusedBeforeDecoding)
{
    // A small picture's data under a frame claiming more: decoded as a file
    // cut short, as long as its scan data pays for the pixels.
    const QByteArray jpeg = Encode(Quadrants(64, 48), "JPG");
    const qint64 scanBytes = ScanDataSize(jpeg);
    ASSERT_GT(scanBytes, 100);
    constexpr int width = 2048;
    const int height = int(JpegPixelBudget(scanBytes) / width);
    ASSERT_EQ(qint64(width) * height, JpegFreePixels + JpegPixelsPerScanByte * scanBytes);

    const QImage image = DecodeJpeg(WithFrameSize(jpeg, width, height));
    EXPECT_EQ(image.size(), QSize(width, height));
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { DecodeJpeg(WithFrameSize(jpeg, width, height + 1)); }),
              QStringLiteral("JPEG error: Too little data for a picture of %1 x %2 pixels (%3 bytes)")
                  .arg(width).arg(height + 1).arg(scanBytes));
}

TEST(JpegBudget, ScansOutOfProportionToThePictureAreStopped)
{
    // 500 scans over 2 megapixels: a billion coefficients gone over.
    const QByteArray many = ManyScanJpeg(500, 1448);
    ASSERT_GT(500 * JpegBlockWork * qint64(181 * 181), JpegWorkBudget(1448, 1448));
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { DecodeJpeg(many); }), "JPEG error: Too many scans for the size of the picture");

    // Beyond both free allowances, an ordinary number of scans decodes:
    // the DC, then 15 bands of the AC coefficients.
    const QByteArray ordinary = ManyScanJpeg(16, 2104);
    ASSERT_GT(JpegFrameWork(263 * 263, 2104, 2104, true) + (16 * JpegBlockWork + 64) * qint64(263 * 263), JpegFreeWork);
    const QImage image = DecodeJpeg(ordinary);
    ASSERT_EQ(image.size(), QSize(2104, 2104));
    EXPECT_TRUE(ColourNear(image.pixel(3, 3), qRgb(170, 170, 170), 8));
    EXPECT_TRUE(ColourNear(image.pixel(2100, 2092), qRgb(90, 90, 90), 8));
}

TEST(PictureLimits, BoundsFollowThePixelLimitWithoutOverflow)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    struct Case {
        qint64 Pixels;
        qint64 FileBytes;
        int QtMegabytes;
        long DecoderMemory;
    };
    const Case cases[] = {
        {TInputLimits().MaxPicturePixels, 256'000'000 + 1'048'576, 246, 512'000'000 + 67'108'864},
        {1000, 4000 + 1'048'576, 2, 8000 + 67'108'864},
        {most, most, std::numeric_limits<int>::max(), std::numeric_limits<long>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pixels);
        EXPECT_EQ(MaxPictureFileBytes(PixelLimit(c.Pixels)), c.FileBytes);
        EXPECT_EQ(QtAllocationLimitMegabytes(PixelLimit(c.Pixels)), c.QtMegabytes);
        EXPECT_EQ(JpegDecoderMemory(PixelLimit(c.Pixels)), c.DecoderMemory);
    }
    EXPECT_EQ(JpegPixelBudget(most), most);
    EXPECT_EQ(JpegWorkBudget(most, most), most);
    EXPECT_EQ(JpegFrameWork(most, most, most, true), most);
}

} // namespace
