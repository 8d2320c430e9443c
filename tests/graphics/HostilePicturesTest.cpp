// Pictures found by fuzzing, and their kin: tiny files whose headers claim
// huge pictures are refused from the header, with the reason, instead of
// costing seconds and gigabytes.

#include "JpegBombs.h"
#include "PictureFixtures.h"
#include "QtPrinters.h"

#include "core/Exceptions.h"
#include "graphics/BitmapDecoder.h"
#include "graphics/JpegDecoder.h"

#include <QtEndian>

namespace {

// An 8-bit run-length bitmap of the given size with a grey colour table,
// the corpus bitmap's layout, followed by stream.
QByteArray GreyRunLengthBitmap(qint32 width, qint32 height, const QByteArray& stream)
{
    QByteArray bitmap(14 + 40 + 256 * 4, '\0');
    char* at = bitmap.data();
    at[0] = 'B';
    at[1] = 'M';
    qToLittleEndian<quint32>(quint32(bitmap.size()), at + 10);
    qToLittleEndian<quint32>(40, at + 14);
    qToLittleEndian<qint32>(width, at + 18);
    qToLittleEndian<qint32>(height, at + 22);
    qToLittleEndian<quint16>(1, at + 26);
    qToLittleEndian<quint16>(8, at + 28);
    qToLittleEndian<quint32>(1, at + 30); // RLE8
    for (int i = 0; i < 256; ++i)
        qToLittleEndian<quint32>(quint32(i) * 0x010101u, at + 54 + 4 * i);
    return bitmap + stream;
}

TEST(HostilePictures, JpegsClaimingHugePicturesAreRefusedFromTheHeader)
{
    struct Case {
        const char* File;
        const char* Message;
    };
    const Case cases[] = {
        // 708 bytes: 1 GiB of pixels.
        {"jpeg-708-bytes-16384x16384.jpg", "JPEG error: Picture is too large: 16384 x 16384 pixels (at most 64 megapixels)"},
        // 388 bytes, one progressive scan of 3 bytes for 21 megapixels (then
        // a table and 8 bytes that are no scan's).
        {"jpeg-timeout-9229x2304-progressive.jpg", "JPEG error: Too little data for a picture of 9229 x 2304 pixels (3 bytes)"},
        // 31 KB: scans of 12 bytes that have every block gone over 90 times,
        // then 30 KB of zeros after the end marker, which are no data.
        {"jpeg-scan-bomb-8000x8000-arithmetic-padded.jpg", "JPEG error: Too little data for a picture of 8000 x 8000 pixels (186 bytes)"},
        // 31 KB of four components at full resolution: the DC scan 28
        // times with the DC values alternating block by block; 4 rounds of
        // refinements over blocks whose last coefficient is set. They
        // decoded for 12 s and 9 s, at 770 MB.
        {"jpeg-arithmetic-dc-bomb-8000x8000.jpg", "JPEG error: Too many scans for the size of the picture"},
        {"jpeg-arithmetic-refinement-bomb-8000x8000.jpg", "JPEG error: Too many scans for the size of the picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { DecodeJpeg(CorpusFile("jpeg", c.File)); }), QString::fromLatin1(c.Message));
    }
}

TEST(HostilePictures, AnArithmeticCodedScanThatTurnsCorruptDecodesWhatItHas)
{
    // 62 KB, one sequential scan of four components at full resolution
    // whose headers allow the largest coefficients in every block; its data
    // turns into a bad arithmetic code after 8 rows, and libjpeg leaves the
    // rest of the picture empty: a fraction of a normal decode, as counted
    // while decoding. Its headers alone once had it refused.
    const QByteArray jpeg = jpeg_bombs::SequentialArithmeticBomb(8000, 8, 30000);
    EXPECT_EQ(DecodeJpeg(jpeg).size(), QSize(8000, 8000));
}

TEST(HostilePictures, BitmapsWhoseDataCannotCoverTheirSizeAreRefused)
{
    struct Case {
        const char* Name;
        QByteArray Data;
        const char* Message;
    };
    const Case cases[] = {
        // 1080 bytes: a colour table and an end-of-bitmap mark for 16384 x 16384.
        {"corpus", CorpusFile("bitmap", "bitmap-rle8-tiny-16384x16384.bmp"),
         "Bitmap image is not valid: too large: 16384 x 16384 pixels (at most 64 megapixels)"},
        // The same lie under the size limit: 16 megapixels.
        {"no pixel data", GreyRunLengthBitmap(4000, 4000, {}), "Bitmap image is not valid: pixel data cut short"},
        {"one row, then nothing", GreyRunLengthBitmap(4000, 4000, QByteArray("\xff\x07\x00\x00", 4)),
         "Bitmap image is not valid: run-length data cut short"},
        // Under 200 bytes each, 50 megapixels of run-length data for a pixel
        // size it is not made for: over a second of decoding.
        {"rle8 at 1 bit", CorpusFile("bitmap", "rle8-1bpp-3x16384512.bmp"),
         "Bitmap image is not valid: run-length data for 1 bits per pixel"},
        {"rle8 at 32 bits", CorpusFile("bitmap", "rle8-32bpp-3x16580610.bmp"),
         "Bitmap image is not valid: run-length data for 32 bits per pixel"},
        {"rle4 at 32 bits", CorpusFile("bitmap", "rle4-32bpp-3x16777218.bmp"),
         "Bitmap image is not valid: run-length data for 32 bits per pixel"},
        {"rle4 top-down", CorpusFile("bitmap", "rle4-32bpp-top-down-3x16711678.bmp"),
         "Bitmap image is not valid: run-length data for 32 bits per pixel"},
        {"rle8 top-down", GreyRunLengthBitmap(4, -4, QByteArray("\x00\x01", 2)),
         "Bitmap image is not valid: run-length data stored top-down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { DecodeBitmap(c.Data); }), QString::fromLatin1(c.Message));
    }
}

} // namespace
