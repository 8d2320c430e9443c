// Bitmaps and icons through Qt's readers behind our layout check: intact
// files of every depth load pixel for pixel, cut or lying ones are refused
// although Qt's reader alone would hand out a grey-filled picture.

#include "PictureFixtures.h"

#include "core/Exceptions.h"
#include "graphics/BitmapDecoder.h"

#include <QtEndian>

namespace {

// A picture stored at the given depth by Qt's writer.
QImage PictureOfFormat(QImage::Format format)
{
    QImage picture = Quadrants(37, 21); // odd width: rows carry padding
    // ThresholdDither sets each mono pixel from its own brightness without spreading error to its
    // neighbours.
    if (format == QImage::Format_Mono)
        return picture.convertToFormat(format, Qt::ThresholdDither);
    return picture.convertToFormat(format);
}

// Takes the data by value and returns the patched copy, so one encoded file yields many variants.
// The four bytes at offset must lie inside the data.
QByteArray Patched32(QByteArray data, qsizetype offset, quint32 value)
{
    qToLittleEndian<quint32>(value, data.data() + offset);
    return data;
}

// The 16-bit counterpart, for the planes, bits-per-pixel and icon count fields.
QByteArray Patched16(QByteArray data, qsizetype offset, quint16 value)
{
    qToLittleEndian<quint16>(value, data.data() + offset);
    return data;
}

// A row of 1s, a row of 0s, the end-of-bitmap mark.
const QByteArray TwoRows("\x04\x01\x00\x00" "\x04\x00\x00\x00" "\x00\x01", 10);

// A 4 x 2 bitmap of two colours (0 blue, 1 yellow), run-length encoded by
// hand with 8 or 4 bits per pixel.
QByteArray RunLengthBitmap(quint32 statedDataSize, const QByteArray& pixels = TwoRows, quint16 bits = 8)
{
    // A 14-byte file header, a 40-byte info header and two 4-byte colour entries make 62 bytes,
    // the value field 10 then records as the pixel offset.
    QByteArray header(14 + 40 + 8, '\0');
    header[0] = 'B';
    header[1] = 'M';
    // The file size is the 62 header bytes plus the run-length data, so 72 for TwoRows.
    header = Patched32(header, 2, quint32(header.size() + pixels.size()));
    header = Patched32(header, 10, quint32(header.size()));
    header = Patched32(header, 14, 40);
    header = Patched32(header, 18, 4);
    header = Patched32(header, 22, 2);
    header = Patched16(header, 26, 1); // planes
    header = Patched16(header, 28, bits);
    header = Patched32(header, 30, bits == 8 ? 1 : 2); // RLE8 or RLE4
    // Tests pass 0 for an unstated size, 10 for exactly the length of TwoRows, and 11 for one byte
    // more than the file holds.
    header = Patched32(header, 34, statedDataSize);
    header = Patched32(header, 46, 2); // colours used
    header = Patched32(header, 54, 0x000000ff); // blue
    header = Patched32(header, 58, 0x00ffff00); // yellow
    return header + pixels;
}

TEST(BitmapDecoder, LoadsEveryDepthPixelForPixel)
{
    // Qt writes 24 bits for RGB32, 4 for a two-colour palette, 8 for grey, 1 for mono.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_Indexed8, QImage::Format_Grayscale8, QImage::Format_Mono}) {
        SCOPED_TRACE(testing::Message() << "format " << format);
        const QImage source = PictureOfFormat(format);
        // Both sides are converted to RGB32, since the decoder may return a different format than
        // the source had.
        const QImage image = DecodeBitmap(Encode(source, "BMP"));
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), source.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(BitmapDecoder, RefusesBitmapsCutShort)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_Indexed8, QImage::Format_Grayscale8, QImage::Format_Mono}) {
        const QByteArray bitmap = Encode(PictureOfFormat(format), "BMP");
        // 0 and 10 end inside the 14-byte file header, 20 inside the info header, and 54 just
        // after both headers with no pixels. Then come half the file and all but its last byte.
        for (const qsizetype length : {qsizetype(0), qsizetype(10), qsizetype(20), qsizetype(54), bitmap.size() / 2, bitmap.size() - 1}) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", " << length << " of " << bitmap.size() << " bytes");
            const QString message = MessageOf<EInvalidGraphic>([&] { DecodeBitmap(bitmap.left(length)); });
            EXPECT_TRUE(message.startsWith(u"Bitmap image is not valid: ")) << qPrintable(message);
        }
    }
}

// A grey picture stored with 8 bits and a 256-colour table.
QByteArray PaletteBitmap()
{
    const QByteArray bitmap = Encode(PictureOfFormat(QImage::Format_Grayscale8), "BMP");
    // These are EXPECTs because gtest's ASSERT macros only compile in functions returning void.
    EXPECT_EQ(qFromLittleEndian<quint16>(bitmap.constData() + 28), 8);
    // 14 + 40 + 256 * 4 = 1078.
    EXPECT_EQ(qFromLittleEndian<quint32>(bitmap.constData() + 10), 14u + 40u + 256u * 4u) << "pixels right after the colour table";
    return bitmap;
}

TEST(BitmapDecoder, RefusesLyingHeaders)
{
    const QByteArray bitmap = Encode(PictureOfFormat(QImage::Format_RGB32), "BMP"); // 24 bits, 40-byte header
    // Confirms the offsets patched below belong to a 40-byte info header.
    ASSERT_EQ(qFromLittleEndian<quint32>(bitmap.constData() + 14), 40u);
    const QByteArray palette = PaletteBitmap();
    struct Case {
        const char* Name;
        QByteArray Data;
        const char* Reason;
    };
    // 37 pixels of 3 bytes make 111 bytes, padded to 112, so offset 54 + 112 leaves the pixel data
    // one row short. A negative width is refused, while a negative height only means top-down
    // rows. 60000 x 60000 is 3.6 billion pixels. An 8-bit image indexes at most 256 colours, so a
    // table of 1000 cannot be true.
    const Case cases[] = {
        {"not BM", Patched16(bitmap, 0, 0x4142), "not a bitmap"},
        {"header size 0", Patched32(bitmap, 14, 0), "header size"},
        {"header size 39", Patched32(bitmap, 14, 39), "header size"},
        {"header size past the end", Patched32(bitmap, 14, 100000), "header cut short"},
        {"pixel offset past the end", Patched32(bitmap, 10, 0x7fffffff), "beyond the end"},
        {"pixel offset one row too far", Patched32(bitmap, 10, 54 + 37 * 3 + 1), "cut short"},
        {"width 0", Patched32(bitmap, 18, 0), "no pixels"},
        {"height 0", Patched32(bitmap, 22, 0), "no pixels"},
        {"negative width", Patched32(bitmap, 18, quint32(-37)), "no pixels"},
        {"width 100000", Patched32(bitmap, 18, 100000), "cut short"},
        {"height 100000", Patched32(bitmap, 22, 100000), "cut short"},
        {"height -100000", Patched32(bitmap, 22, quint32(-100000)), "cut short"},
        {"height of the most negative int", Patched32(bitmap, 22, 0x80000000u), "too large"},
        {"60000 x 60000", Patched32(Patched32(bitmap, 18, 60000), 22, 60000), "too large"},
        {"7 bits per pixel", Patched16(bitmap, 28, 7), "bits per pixel"},
        {"palette of 1000 colours", Patched32(Patched16(bitmap, 28, 8), 46, 1000), "colour table"},
        {"compression 9", Patched32(bitmap, 30, 9), "unreadable"},
        {"run-length data larger than the file", RunLengthBitmap(11), "cut short"},
        {"run-length data ending a row short", RunLengthBitmap(0, TwoRows.left(4)), "run-length data cut short"},
        {"run-length data ending in a literal run", RunLengthBitmap(0, QByteArray("\x00\x04\x01\x01", 4)), "run-length data cut short"},
        {"run-length data ending in a jump", RunLengthBitmap(0, QByteArray("\x00\x02\x01", 3)), "run-length data cut short"},
        {"run-length data missing", RunLengthBitmap(0, {}), "cut short"},
        {"4-bit run-length data ending a row short", RunLengthBitmap(0, QByteArray("\x04\x11\x00\x00", 4), 4), "run-length data cut short"},
        // The reader then takes the pixels from the end of the colour table.
        {"pixel offset 0, one byte short", Patched32(palette, 10, 0).chopped(1), "cut short"},
    };
    // Each message must carry both the common prefix and its case's reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString message = MessageOf<EInvalidGraphic>([&] { DecodeBitmap(c.Data); });
        EXPECT_TRUE(message.startsWith(u"Bitmap image is not valid: ")) << qPrintable(message);
        EXPECT_TRUE(message.contains(QLatin1String(c.Reason))) << qPrintable(message);
    }
}

TEST(BitmapDecoder, AcceptsHeadersThatAreOddButTrue)
{
    const QImage source = PictureOfFormat(QImage::Format_RGB32);
    const QByteArray bitmap = Encode(source, "BMP");
    struct Case {
        const char* Name;
        QByteArray Data;
        QImage Expected;
    };
    // An offset pointing into the header, or 0, still yields the true picture, so the decoder does
    // not read header bytes as pixels.
    const Case cases[] = {
        // Many writers leave the file size 0 or wrong.
        {"file size 0", Patched32(bitmap, 2, 0), source},
        {"file size far too big", Patched32(bitmap, 2, 0xfffffff0u), source},
        // Rows stored top-down: the same bytes show the picture upside down.
        {"negative height", Patched32(bitmap, 22, quint32(-source.height())), source.mirrored(false, true)},
        {"pixel offset into the header", Patched32(bitmap, 10, 20), source},
        {"pixel offset 0 after a colour table", Patched32(PaletteBitmap(), 10, 0), PictureOfFormat(QImage::Format_Grayscale8)},
        {"run-length data of unstated size", RunLengthBitmap(0), {}},
        {"run-length data of exact size", RunLengthBitmap(10), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage image = DecodeBitmap(c.Data).convertToFormat(QImage::Format_RGB32);
        // A null Expected marks the run-length cases, which are checked against the 4 x 2 picture
        // instead.
        if (!c.Expected.isNull()) {
            EXPECT_EQ(image, c.Expected.convertToFormat(QImage::Format_RGB32));
            continue;
        }
        ASSERT_EQ(image.size(), QSize(4, 2));
        EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255)) << "bottom-up: the first row stored is the last shown";
        EXPECT_EQ(image.pixel(3, 1), qRgb(255, 255, 0));
    }
}

TEST(BitmapDecoder, ReadsRunLengthDataAsFarAsItGoesAndLeavesTheRestInTheFirstColour)
{
    // Full-alpha QRgb values for palette entries 0 and 1.
    constexpr QRgb blue = 0xff0000ff, yellow = 0xffffff00;
    struct Case {
        const char* Name;
        QByteArray Data;
        QRgb Top[4], Bottom[4];
    };
    const Case cases[] = {
        {"early end-of-bitmap mark", RunLengthBitmap(0, QByteArray("\x02\x01\x00\x01", 4)),
         {blue, blue, blue, blue}, {yellow, yellow, blue, blue}},
        {"end-of-line marks to the last row, no end mark", RunLengthBitmap(0, TwoRows.left(8)),
         {blue, blue, blue, blue}, {yellow, yellow, yellow, yellow}},
        {"jump past the last row", RunLengthBitmap(0, QByteArray("\x01\x01\x00\x02\x01\x05", 6)),
         {blue, blue, blue, blue}, {yellow, blue, blue, blue}},
        {"literal runs", RunLengthBitmap(0, QByteArray("\x00\x03\x01\x00\x01\x00" "\x00\x00" "\x00\x01", 10)),
         {blue, blue, blue, blue}, {yellow, blue, yellow, blue}},
        {"4 bits: literal and repeated pairs", RunLengthBitmap(0, QByteArray("\x00\x04\x01\x10\x00\x00" "\x04\x01" "\x00\x01", 10), 4),
         {blue, yellow, blue, yellow}, {blue, yellow, yellow, blue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage image = DecodeBitmap(c.Data).convertToFormat(QImage::Format_RGB32);
        // Every case still yields the whole 4 x 2 picture; pixels the data never reaches keep
        // palette entry 0, blue.
        ASSERT_EQ(image.size(), QSize(4, 2));
        for (int x = 0; x < 4; ++x) {
            // Row 0 is the top, which a bottom-up bitmap stores last, so Bottom holds the first
            // row in the data.
            EXPECT_EQ(image.pixel(x, 0), c.Top[x]) << "top, x " << x;
            EXPECT_EQ(image.pixel(x, 1), c.Bottom[x]) << "bottom, x " << x;
        }
    }
}

TEST(IconDecoder, LoadsIconsAndRefusesDamagedOnes)
{
    const QImage source = Quadrants(32, 32);
    const QByteArray icon = Encode(source, "ICO");
    EXPECT_EQ(DecodeIcon(icon).convertToFormat(QImage::Format_RGB32), source);

    // Six bytes keep only the icon directory header. The bitmap has the wrong layout. Patching the
    // 16-bit field at offset 4, the directory's image count, to 0 leaves no image.
    for (const QByteArray& damaged : {QByteArray(), icon.left(6), icon.left(icon.size() / 2), icon.left(icon.size() - 1),
                                      Encode(source, "BMP"), Patched16(icon, 4, 0)}) {
        SCOPED_TRACE(testing::Message() << damaged.size() << " bytes");
        // Unlike bitmaps, every icon refusal gives one fixed message without a reason.
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { DecodeIcon(damaged); }), "Icon image is not valid");
    }
}

} // namespace
