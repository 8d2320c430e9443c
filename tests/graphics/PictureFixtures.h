#pragma once
// Pictures made on the spot for the graphics tests: encoded with Qt's
// writers or libjpeg's compressor, then cut or patched by hand.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Encodes image with Qt's writer ("JPG", "BMP", "ICO"); progressive JPEG on request.
QByteArray Encode(const QImage& image, const char* format, bool progressive = false);

// A picture of four flat quadrants (red, green, blue, white), so JPEG keeps
// the colours well away from the block edges.
QImage Quadrants(int width, int height);
QRgb QuadrantColour(int index);

// A JPEG of one flat ink colour, written by libjpeg's compressor as CMYK or
// YCCK. With the Adobe marker the ink is stored inverted, as Adobe's files
// do; without it, as given.
struct Ink {
    int C, M, Y, K;
};
QByteArray InkJpeg(Ink ink, bool ycck, bool adobeMarker);

// A JPEG of colour noise over gradients, which leaves no two rows alike:
// components 3 (YCbCr with the luma sampled hSampling x vSampling times
// the chroma), 1 (grey) or 4 (CMYK). A restart marker follows every
// restartRows rows of blocks when that is not 0.
QByteArray NoisyJpeg(int width, int height, int components, int hSampling = 2, int vSampling = 2, int restartRows = 0);

// A 16 x 16 JPEG of two components, a colour space no picture uses.
QByteArray TwoComponentJpeg();

// A grey JPEG of side x side pixels (flat 8 x 8 blocks in a checkerboard,
// so the data stays small) whose progressive script has `scans` scans;
// up to 64 scans the picture is complete.
QByteArray ManyScanJpeg(int scans, int side = 16);

// One scan of a one-component progressive script.
struct ScanStep {
    int Ss, Se, Ah, Al;
};

// A grey progressive JPEG of side x side pixels of noise, with one scan per
// step of script.
QByteArray ProgressiveNoiseJpeg(int side, const std::vector<ScanStep>& script);

// The JPEG with its last scan (and the tables before it) repeated `times`
// more times before the end marker.
QByteArray WithLastScanRepeated(const QByteArray& jpeg, int times);

// A picture of colour noise over gradients for each kind of file an
// encoder writes: components 1 (grey), 3 (YCbCr, the luma sampled
// hSampling x vSampling times the chroma) or 4 (CMYK); progressive with
// libjpeg's simple script, arithmetic-coded; at the given quality.
struct JpegKind {
    int Components = 3;
    int HSampling = 2;
    int VSampling = 2;
    bool Progressive = false;
    bool Arithmetic = false;
    int Quality = 75;
};
QByteArray OrdinaryJpeg(int width, int height, const JpegKind& kind);

// A map as the program ships them, drawn on the spot: regions in a few
// flat colours with wavy borders, a sea, a river and a graticule, which
// JPEG codes in a fraction of a bit per pixel.
QImage FlatMapPicture(int width, int height);

// image arithmetic-coded as cjpeg -arithmetic writes it (quality 75, the
// chroma sampled 2 x 2), with -progressive, -sample 1x1 (chroma at full
// resolution) or -grayscale, and -restart NB (a restart marker every N
// MCUs).
struct CjpegForm {
    bool Progressive = false;
    bool FullChroma = false;
    bool Grey = false;
    int RestartMcus = 0;
};
QByteArray ArithmeticJpeg(const QImage& image, const CjpegForm& form);

// jpeg decoded by libjpeg alone into 32-bit pixels, as DecodeJpeg lays
// them out; a null image when libjpeg gives up.
QImage LibjpegDecode(const QByteArray& jpeg);

// Where ScanBombJpeg lays its padding.
enum class Padding {
    InScanData, // zeros in the first scan's data: data as far as anyone can tell
    AfterEndMarker, // zeros
    FillBeforeEndMarker, // 0xFF bytes
    CommentBetweenScans, // comment segments after the first scan
};

// A scan bomb: an arithmetic-coded grey progressive JPEG of a flat picture
// under a frame claiming side x side pixels, with its DC scan, its first AC
// scan and `refinements` copies of its AC refinement scan, which has two
// bytes of data and still has libjpeg go over every coefficient of every
// block; plus `padding` bytes laid where says.
QByteArray ScanBombJpeg(int side, int refinements, qsizetype padding, Padding where);

// Where the first scan's compressed data begins, after its header.
qsizetype ScanDataOffset(const QByteArray& jpeg);

// The compressed data of a JPEG of one scan: the bytes between its scan
// header and its end marker.
qsizetype ScanDataSize(const QByteArray& jpeg);

// Offset of the first marker with the given code (0xC0 frame, 0xDA scan),
// -1 when there is none. Walks the marker segments, not the entropy data.
qsizetype MarkerOffset(const QByteArray& jpeg, int code);

// The JPEG with its frame header claiming another size.
QByteArray WithFrameSize(QByteArray jpeg, int width, int height);

// Writes data to path; fails the test when it cannot.
void WriteFile(const QString& path, const QByteArray& data);

// A file of the fuzzing corpus: fuzz/corpus/<target>/<name>.
QByteArray CorpusFile(const char* target, const char* name);

// Passes when every channel of actual is within tolerance of expected.
::testing::AssertionResult ColourNear(QRgb actual, QRgb expected, int tolerance);

// The message of the E that call throws; a test failure when it throws
// nothing or something else.
template <typename E>
QString MessageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const E& error) {
        return error.Message();
    } catch (const std::exception& other) {
        ADD_FAILURE() << "unexpected exception: " << other.what();
        return {};
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}
