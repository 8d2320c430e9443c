/*
 * Builds the pictures the graphics tests decode, mostly JPEGs from libjpeg's compressor, and reads
 * or patches their marker segments. Most JPEG builders fill a sample vector with a fixed-seed
 * pattern or noise and hand it to the local Compress, which sets quality 95 and then runs the
 * caller's setup, so sampling, colour space, restarts, arithmetic coding or a scan script can be
 * chosen before CompressRows encodes row by row. MarkerOffset walks segment headers;
 * ScanDataOffset and WithFrameSize use it to find or rewrite headers, and ScanBombJpeg and
 * WithLastScanRepeated cut libjpeg output into scans with SplitScans and join it again. Failures
 * become gtest expectations, and the builders still return bytes.
 */
#include "PictureFixtures.h"

#include "JpegBombs.h"
#include "JpegEncode.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

#include <cstdio> // before jpeglib.h
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

// Quality is fixed at 90; a failed write adds a test failure and returns whatever reached the
// buffer.
QByteArray Encode(const QImage& image, const char* format, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << qPrintable(writer.errorString());
    return bytes;
}

QRgb QuadrantColour(int index)
{
    static constexpr QRgb colours[] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
    // index must be 0 to 3; nothing checks it.
    return colours[index];
}

QImage Quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The index is row half times 2 plus column half: top left 0, top right 1, bottom left 2,
    // bottom right 3. With width 40, x = 20 is already in the right half.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, QuadrantColour((y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)));
    return image;
}

namespace {

// Compresses pixels, rows of width x components samples, at quality 95
// unless setup says otherwise.
QByteArray Compress(int width, int height, int components, J_COLOR_SPACE inSpace,
                    const std::function<void(jpeg_compress_struct&)>& setup, const std::vector<JSAMPLE>& pixels)
{
    // Quality is set before setup runs, so OrdinaryJpeg and ArithmeticJpeg can override it.
    const auto configure = [&setup](jpeg_compress_struct& info) {
        jpeg_set_quality(&info, 95, TRUE);
        setup(info);
    };
    return CompressRows(width, height, components, inSpace, configure, [&](int y) {
        // The row pointer type libjpeg takes is not const; row y starts y x width x components
        // samples in.
        return const_cast<JSAMPLE*>(pixels.data()) + qsizetype(y) * width * components;
    });
}

} // namespace

QByteArray InkJpeg(Ink ink, bool ycck, bool adobeMarker)
{
    constexpr int size = 16;
    // XOR with 255 inverts each sample, with 0 leaves it: C = 30 is stored as 225 under the
    // marker.
    const int store = adobeMarker ? 255 : 0; // XOR: inverted storage with the marker
    const JSAMPLE pixel[4] = {JSAMPLE(ink.C ^ store), JSAMPLE(ink.M ^ store), JSAMPLE(ink.Y ^ store), JSAMPLE(ink.K ^ store)};
    std::vector<JSAMPLE> pixels;
    for (int i = 0; i < size * size; ++i)
        pixels.insert(pixels.end(), pixel, pixel + 4);
    return Compress(size, size, 4, JCS_CMYK, [&](jpeg_compress_struct& info) {
        jpeg_set_colorspace(&info, ycck ? JCS_YCCK : JCS_CMYK);
        info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    }, pixels);
}

QByteArray NoisyJpeg(int width, int height, int components, int hSampling, int vSampling, int restartRows)
{
    std::vector<JSAMPLE> pixels(size_t(width) * height * components);
    quint32 noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                // A linear congruential step in 32-bit wraparound arithmetic; the fixed seed makes
                // every call give the same bytes.
                noise = noise * 1664525u + 1013904223u;
                // Odd components ramp across the columns, even ones down the rows.
                const int ramp = c % 2 ? x * 255 / width : y * 255 / height;
                // noise >> 28 is 0 to 15, so the jitter is -8 to 7 before clamping to a sample.
                pixels[(size_t(y) * width + x) * components + c] = JSAMPLE(std::clamp(ramp + int(noise >> 28) - 8, 0, 255));
            }
    const J_COLOR_SPACE space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    return Compress(width, height, components, space, [&](jpeg_compress_struct& info) {
        // Only the first component's sampling is set, and only for three components.
        if (components == 3) {
            info.comp_info[0].h_samp_factor = hSampling;
            info.comp_info[0].v_samp_factor = vSampling;
        }
        // 0 writes no restart markers.
        info.restart_in_rows = restartRows;
    }, pixels);
}

QByteArray TwoComponentJpeg()
{
    constexpr int size = 16;
    // JCS_UNKNOWN keeps libjpeg from converting the two components; every sample is 100.
    return Compress(size, size, 2, JCS_UNKNOWN, [](jpeg_compress_struct&) {}, std::vector<JSAMPLE>(size * size * 2, 100));
}

QByteArray ManyScanJpeg(int scans, int side)
{
    // DC in one scan, then the AC coefficients. Up to 64 scans: in bands
    // of full precision, which completes the picture. Beyond: each
    // coefficient in its own band, a first scan at a coarse bit position
    // and refinements down to bit 0, as far as the count goes.
    std::vector<jpeg_scan_info> script;
    // Fields: one component, index 0, Ss, Se, Ah, Al; Ss = Se = 0 is the DC scan.
    script.push_back({1, {0}, 0, 0, 0, 0});
    // For scans = 1 there are no bands and only the DC scan remains.
    if (scans <= 64) {
        const int bands = scans - 1;
        for (int band = 0; band < bands; ++band)
            script.push_back({1, {0}, 1 + 63 * band / bands, 63 * (band + 1) / bands, 0, 0});
    }
    // Runs only when the script is still short, that is above 64 scans. Each coefficient adds at
    // most 9 scans, so 63 x 9 + 1 = 568 is the most it can reach.
    for (int band = 1; band <= 63 && int(script.size()) < scans; ++band) {
        constexpr int coarsest = 8;
        // The first scan of a coefficient sends it down to bit 8; refinements then step Ah, Al
        // from 8, 7 down to 1, 0.
        script.push_back({1, {0}, band, band, 0, coarsest});
        for (int bit = coarsest; bit > 0 && int(script.size()) < scans; --bit)
            script.push_back({1, {0}, band, band, bit, bit - 1});
    }
    // Above 568 scans the script falls short and this fails; the shorter script is still encoded.
    EXPECT_EQ(int(script.size()), scans) << "script too short for the scan count";
    std::vector<JSAMPLE> pixels(size_t(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            pixels[size_t(y) * side + x] = JSAMPLE(((x ^ y) & 8) ? 90 : 170);
    return Compress(side, side, 1, JCS_GRAYSCALE, [&](jpeg_compress_struct& info) {
        // script must outlive the compression; it lives until the return.
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    }, pixels);
}

QByteArray ProgressiveNoiseJpeg(int side, const std::vector<ScanStep>& script)
{
    std::vector<jpeg_scan_info> scans;
    for (const ScanStep& step : script)
        scans.push_back({1, {0}, step.Ss, step.Se, step.Ah, step.Al});
    std::vector<JSAMPLE> pixels(size_t(side) * side);
    quint32 noise = 777;
    for (JSAMPLE& pixel : pixels) {
        noise = noise * 1664525u + 1013904223u;
        // The top byte of each step gives samples 0 to 255.
        pixel = JSAMPLE(noise >> 24);
    }
    return Compress(side, side, 1, JCS_GRAYSCALE, [&](jpeg_compress_struct& info) {
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    }, pixels);
}

QByteArray ScanBombJpeg(int side, int refinements, qsizetype padding, Padding where)
{
    constexpr int flatSide = 16;
    // DC scan, a first AC scan down to bit 1, then the refinement of bit 0 that is repeated below.
    const std::vector<jpeg_scan_info> script{{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 1}, {1, {0}, 1, 63, 1, 0}};
    QByteArray flat = Compress(flatSide, flatSide, 1, JCS_GRAYSCALE, [&](jpeg_compress_struct& info) {
        // Arithmetic coding makes libjpeg write the 0xCA frame searched for next.
        info.arith_code = TRUE;
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    }, std::vector<JSAMPLE>(flatSide * flatSide, 128));
    const qsizetype frame = MarkerOffset(flat, 0xCA); // progressive, arithmetic-coded
    EXPECT_GT(frame, 0) << "no arithmetic progressive frame";
    if (frame > 0) {
        // Height sits 5 bytes into the frame segment and width 7; both become side, over data for
        // 16 x 16.
        qToBigEndian<quint16>(quint16(side), flat.data() + frame + 5);
        qToBigEndian<quint16>(quint16(side), flat.data() + frame + 7);
    }
    const jpeg_bombs::JpegParts parts = jpeg_bombs::SplitScans(flat);
    EXPECT_EQ(parts.Scans.size(), script.size());
    // When the split does not give three scans, the patched file comes back unchanged.
    if (parts.Scans.size() != script.size())
        return flat;

    QByteArray bomb = parts.Head + parts.Scans[0];
    if (where == Padding::InScanData)
        bomb += QByteArray(padding, '\0');
    // Each comment segment's length counts its own two bytes and must fit 16 bits, so padding goes
    // in chunks of at most 60000: 130000 becomes 60000, 60000 and 10000.
    for (qsizetype left = where == Padding::CommentBetweenScans ? padding : 0; left > 0;) {
        const qsizetype chunk = std::min<qsizetype>(left, 60000);
        QByteArray comment("\xFF\xFE\0\0", 4);
        qToBigEndian<quint16>(quint16(chunk + 2), comment.data() + 2);
        bomb += comment + QByteArray(chunk, 'c');
        left -= chunk;
    }
    bomb += parts.Scans[1];
    for (int i = 0; i < refinements; ++i)
        bomb += parts.Scans[2];
    // Fill goes before the end marker appended next, so the 0xFF bytes sit right before it.
    if (where == Padding::FillBeforeEndMarker)
        bomb += QByteArray(padding, '\xFF');
    bomb += QByteArray("\xFF\xD9", 2);
    if (where == Padding::AfterEndMarker)
        bomb += QByteArray(padding, '\0');
    return bomb;
}

QByteArray WithLastScanRepeated(const QByteArray& jpeg, int times)
{
    const jpeg_bombs::JpegParts parts = jpeg_bombs::SplitScans(jpeg);
    EXPECT_FALSE(parts.Scans.empty());
    if (parts.Scans.empty())
        return jpeg;
    // Head, every scan once, then times more copies of the last.
    QByteArray repeated = parts.Head;
    for (const QByteArray& scan : parts.Scans)
        repeated += scan;
    for (int i = 0; i < times; ++i)
        repeated += parts.Scans.back();
    return repeated + QByteArray("\xFF\xD9", 2);
}

QByteArray OrdinaryJpeg(int width, int height, const JpegKind& kind)
{
    const int components = kind.Components;
    std::vector<JSAMPLE> pixels(size_t(width) * height * components);
    quint32 noise = 4242;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                noise = noise * 1664525u + 1013904223u;
                // The ramp is halved and 100 added on alternate tiles of 97 x 61 pixels; noise >>
                // 29 adds -4 to 3.
                const int ramp = (c % 2 ? x * 255 / width : y * 255 / height) / 2 + ((x / 97 + y / 61) % 2) * 100;
                pixels[(size_t(y) * width + x) * components + c] = JSAMPLE(std::clamp(ramp + int(noise >> 29) - 4, 0, 255));
            }
    const J_COLOR_SPACE space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    return Compress(width, height, components, space, [&](jpeg_compress_struct& info) {
        // kind.Quality replaces the 95 that Compress set.
        jpeg_set_quality(&info, kind.Quality, TRUE);
        if (components == 3) {
            info.comp_info[0].h_samp_factor = kind.HSampling;
            info.comp_info[0].v_samp_factor = kind.VSampling;
        }
        info.arith_code = kind.Arithmetic ? TRUE : FALSE;
        // Comes after colour space and sampling, since libjpeg builds the simple script from the
        // components it has then.
        if (kind.Progressive)
            jpeg_simple_progression(&info);
    }, pixels);
}

QImage FlatMapPicture(int width, int height)
{
    static constexpr QRgb land[] = {0xffe8d8a0, 0xffc8e0a0, 0xfff0c0c0, 0xffd0c8e8, 0xfff8e8b0, 0xffb8d8b8};
    constexpr QRgb sea = 0xff9cc8f0, border = 0xff303030, river = 0xff4060c0, graticule = 0xff8090a0;
    // Borders wave across rows and columns.
    std::vector<int> alongRow(static_cast<size_t>(height));
    std::vector<int> alongColumn(static_cast<size_t>(width));
    // Row and column offsets stay within plus or minus 85 and 70 pixels.
    for (int y = 0; y < height; ++y)
        alongRow[size_t(y)] = int(60 * std::sin(y / 47.0) + 25 * std::sin(y / 13.0));
    for (int x = 0; x < width; ++x)
        alongColumn[size_t(x)] = int(50 * std::sin(x / 61.0) + 20 * std::sin(x / 17.0));
    const auto region = [&](int x, int y) {
        // Region id is the 310-pixel column band times 31 plus the 230-pixel row band; adding 1000
        // keeps both numerators positive.
        return (x + alongRow[size_t(y)] + 1000) / 310 * 31 + (y + alongColumn[size_t(x)] + 1000) / 230;
    };
    // 7 and 5 share no factor, so this holds exactly for ids divisible by 5.
    const auto isSea = [](int region) { return region * 7 % 5 == 0; };
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int here = region(x, y);
            QRgb colour = isSea(here) ? sea : land[here % 6];
            // A pixel whose region differs from its left or upper neighbour becomes border.
            if ((x > 0 && region(x - 1, y) != here) || (y > 0 && region(x, y - 1) != here))
                colour = border;
            else if (!isSea(here) && std::abs(y - height / 3 - 2 * alongColumn[size_t(x)]) < 2)
                colour = river;
            // Grid lines every 200 pixels cover borders and rivers alike.
            if (x % 200 == 0 || y % 200 == 0)
                colour = graticule;
            row[x] = colour;
        }
    }
    return image;
}

QByteArray ArithmeticJpeg(const QImage& image, const CjpegForm& form)
{
    // Scan lines may be padded, so the packed RGB bytes are copied row by row, width x 3 each.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<JSAMPLE> pixels(size_t(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), rgb.width() * 3, pixels.begin() + qsizetype(y) * rgb.width() * 3);
    return Compress(rgb.width(), rgb.height(), 3, JCS_RGB, [&](jpeg_compress_struct& info) {
        jpeg_set_quality(&info, 75, TRUE);
        if (form.Grey)
            jpeg_set_colorspace(&info, JCS_GRAYSCALE);
        if (form.FullChroma)
            for (int c = 0; c < info.num_components; ++c)
                info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
        info.arith_code = TRUE;
        // Counted in MCUs; 0 writes no restart markers.
        info.restart_interval = unsigned(form.RestartMcus);
        if (form.Progressive)
            jpeg_simple_progression(&info);
    }, pixels);
}

namespace {

// Pub comes first so the error manager pointer libjpeg passes back can be cast to the whole
// struct.
struct LibjpegErrors {
    jpeg_error_mgr Pub;
    std::jmp_buf Jump;
};

// Runs step, false when libjpeg gave up. A longjmp skips step's frames, so
// they hold no objects with destructors.
template <typename Step>
bool UnderErrors(LibjpegErrors& errors, const Step& step)
{
    // setjmp gives 0 when called directly and non-zero when error_exit jumps back here.
    if (setjmp(errors.Jump) != 0)
        return false;
    step();
    return true;
}

} // namespace

QImage LibjpegDecode(const QByteArray& jpeg)
{
    jpeg_decompress_struct info{};
    LibjpegErrors errors{};
    info.err = jpeg_std_error(&errors.Pub);
    // error_exit must not return to libjpeg; it jumps to the setjmp of the step that is running.
    errors.Pub.error_exit = [](j_common_ptr common) { std::longjmp(reinterpret_cast<LibjpegErrors*>(common->err)->Jump, 1); };
    // Warnings are dropped instead of printed.
    errors.Pub.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&info);
    const bool started = UnderErrors(errors, [&] {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(&info, TRUE);
        // BGRA on little-endian and ARGB on big-endian both lay bytes out as QImage's RGB32 words
        // do.
        info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
        jpeg_start_decompress(&info);
    });
    QImage image;
    if (started) {
        image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
        uchar* const bits = image.bits();
        const qsizetype bytesPerLine = image.bytesPerLine();
        if (!UnderErrors(errors, [&] {
                while (info.output_scanline < info.output_height) {
                    // Rows are decoded straight into the image at its bytesPerLine stride.
                    JSAMPROW row = bits + qsizetype(info.output_scanline) * bytesPerLine;
                    jpeg_read_scanlines(&info, &row, 1);
                }
            }))
            image = QImage();
    }
    // Runs on every path, including after a longjmp.
    jpeg_destroy_decompress(&info);
    return image;
}

qsizetype ScanDataOffset(const QByteArray& jpeg)
{
    const qsizetype scan = MarkerOffset(jpeg, 0xDA);
    EXPECT_GE(scan, 0) << "no scan header";
    if (scan < 0)
        return jpeg.size();
    // The scan header's length counts its own two bytes, so data starts at marker + 2 + length.
    // With no scan the size is returned and ScanDataSize comes out -2.
    return scan + 2 + qFromBigEndian<quint16>(jpeg.constData() + scan + 2);
}

qsizetype ScanDataSize(const QByteArray& jpeg)
{
    EXPECT_TRUE(jpeg.endsWith("\xFF\xD9")) << "no end marker";
    // With several scans this counts everything after the first scan header.
    return jpeg.size() - 2 - ScanDataOffset(jpeg);
}

qsizetype MarkerOffset(const QByteArray& jpeg, int code)
{
    const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData());
    // Takes the file to start with SOI.
    qsizetype at = 2; // after SOI
    // Stops at any byte that is not 0xFF or when fewer than 4 bytes remain.
    while (at + 4 <= jpeg.size() && bytes[at] == 0xFF) {
        if (bytes[at + 1] == code)
            return at;
        if (bytes[at + 1] == 0xDA)
            return -1; // entropy data follows
        // Segment length includes its own two bytes.
        at += 2 + qFromBigEndian<quint16>(bytes + at + 2);
    }
    return -1;
}

QByteArray WithFrameSize(QByteArray jpeg, int width, int height)
{
    // Only a baseline frame is patched; any other file comes back as it was, with a failure.
    const qsizetype frame = MarkerOffset(jpeg, 0xC0);
    EXPECT_GE(frame, 0) << "no baseline frame header";
    if (frame >= 0) {
        qToBigEndian<quint16>(quint16(height), jpeg.data() + frame + 5);
        qToBigEndian<quint16>(quint16(width), jpeg.data() + frame + 7);
    }
    return jpeg;
}

QByteArray CorpusFile(const char* target, const char* name)
{
    // ZARN_CORPUS_DIR is a string literal pasted before the rest of the path.
    QFile file(QStringLiteral(ZARN_CORPUS_DIR "/%1/%2").arg(QLatin1String(target), QLatin1String(name)));
    // When opening fails the failure is recorded and readAll gives empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // ASSERT in a void function returns at once, so nothing is written after a failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(file.write(data), data.size());
}

::testing::AssertionResult ColourNear(QRgb actual, QRgb expected, int tolerance)
{
    // Alpha must match exactly; only red, green and blue get the tolerance.
    if (qAbs(qRed(actual) - qRed(expected)) <= tolerance && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
        && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance && qAlpha(actual) == qAlpha(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour #" << std::hex << actual << " is not within " << std::dec << tolerance
                                         << " of #" << std::hex << expected;
}
