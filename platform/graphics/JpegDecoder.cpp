#include "graphics/JpegDecoder.h"

#include "core/Exceptions.h"
#include "graphics/PictureFile.h"
#include "graphics/PictureLimits.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstring>

#include <jpeglib.h>

namespace {

// Progressive data is re-read once per scan: a file of endless tiny scans
// would keep us busy for hours (TurboJPEG's optional scan limit is the same).
constexpr int MaxScans = 500;

// libjpeg's working memory beside our picture; the coefficient buffer of a
// progressive 4:4:4 picture of MaxPicturePixels needs 1.5 GiB.
constexpr long MaxDecoderMemory = 2048L * 1024 * 1024;

// Rows offered to libjpeg per call; it fills what one step of its pipeline
// yields, so more rows save calls without costing memory.
constexpr JDIMENSION RowsPerCall = 16;

// Format_RGB32 in memory; the A variants set the fourth byte to 0xFF, which
// RGB32 requires (with X the byte is left undefined). Same speed.
constexpr J_COLOR_SPACE Rgb32Space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// libjpeg's error manager comes first, so libjpeg's pointer to it also
// points to the whole.
struct ErrorManager {
    jpeg_error_mgr Pub;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

ErrorManager& ErrorsOf(j_common_ptr info)
{
    return *reinterpret_cast<ErrorManager*>(info->err);
}

// Leaves libjpeg for the setjmp in Decompressor::Run. Only frames without
// destructors lie between the two.
[[noreturn]] void Abort(j_common_ptr info, const char* message)
{
    ErrorManager& errors = ErrorsOf(info);
    std::snprintf(errors.Message, sizeof errors.Message, "%s", message);
    std::longjmp(errors.Jump, 1);
}

// error_exit: the default one would end the program.
[[noreturn]] void OnError(j_common_ptr info)
{
    ErrorManager& errors = ErrorsOf(info);
    info->err->format_message(info, errors.Message);
    std::longjmp(errors.Jump, 1);
}

// Warnings (damaged or cut data) are counted, never printed; trace messages
// are dropped.
void OnMessage(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;
}

void IgnoreOutput(j_common_ptr) {}

void OnProgress(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxScans)
        Abort(info, "Too many scans in a progressive picture");
}

// a * b / 255, rounded.
inline uint ScaleInk(uint a, uint b)
{
    return (a * b + 127) / 255;
}

// Turns rows of C, M, Y, K bytes into RGB32 pixels in place. Adobe's files
// (the marker libjpeg reports) store inks inverted: 255 means no ink.
void CmykRowsToRgb32(JSAMPROW* rows, JDIMENSION count, JDIMENSION width, bool inverted)
{
    const uint flip = inverted ? 0 : 255;
    for (JDIMENSION r = 0; r < count; ++r) {
        uchar* pixel = rows[r];
        for (JDIMENSION x = 0; x < width; ++x, pixel += 4) {
            const uint k = pixel[3] ^ flip;
            const QRgb rgb = qRgb(ScaleInk(pixel[0] ^ flip, k), ScaleInk(pixel[1] ^ flip, k), ScaleInk(pixel[2] ^ flip, k));
            std::memcpy(pixel, &rgb, sizeof rgb);
        }
    }
}

// Owns one libjpeg decompressor and runs its steps under our error manager.
class Decompressor {
public:
    Decompressor()
    {
        FInfo.err = jpeg_std_error(&FErrors.Pub);
        FErrors.Pub.error_exit = OnError;
        FErrors.Pub.emit_message = OnMessage;
        FErrors.Pub.output_message = IgnoreOutput;
        FProgress.progress_monitor = OnProgress;
    }
    ~Decompressor() { jpeg_destroy_decompress(&FInfo); } // safe before create: mem is null
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    // Runs step, which calls libjpeg; false when libjpeg gave up (see
    // Error). A longjmp skips step's frames, so they must hold no objects
    // with destructors: step keeps to plain data.
    template <typename Step>
    bool Run(const Step& step)
    {
        if (setjmp(FErrors.Jump) != 0)
            return false;
        step();
        return true;
    }

    void ReadHeader(const QByteArray& data)
    {
        jpeg_create_decompress(&FInfo);
        FInfo.mem->max_memory_to_use = MaxDecoderMemory;
        FInfo.progress = &FProgress;
        jpeg_mem_src(&FInfo, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&FInfo, TRUE);
    }

    // One pass of jpeg_read_scanlines straight into the rows of an image of
    // the header's size; no jpeg_finish_decompress, since whatever follows
    // the last row cannot change the picture.
    void ReadPixels(uchar* bits, qsizetype bytesPerLine)
    {
        jpeg_start_decompress(&FInfo);
        if (FInfo.output_width != FInfo.image_width || FInfo.output_height != FInfo.image_height || FInfo.output_components != 4)
            Abort(reinterpret_cast<j_common_ptr>(&FInfo), "Unexpected output layout");
        const bool fromCmyk = FInfo.out_color_space == JCS_CMYK;
        const bool inverted = FInfo.saw_Adobe_marker;
        JSAMPROW rows[RowsPerCall];
        while (FInfo.output_scanline < FInfo.output_height) {
            const JDIMENSION first = FInfo.output_scanline;
            const JDIMENSION count = std::min(RowsPerCall, FInfo.output_height - first);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = bits + qsizetype(first + i) * bytesPerLine;
            const JDIMENSION done = jpeg_read_scanlines(&FInfo, rows, count);
            if (done == 0) // cannot happen with a memory source; never loop forever
                Abort(reinterpret_cast<j_common_ptr>(&FInfo), "Decoder made no progress");
            if (fromCmyk)
                CmykRowsToRgb32(rows, done, FInfo.output_width, inverted);
        }
    }

    jpeg_decompress_struct& Info() { return FInfo; }
    QString Error() const { return QString::fromLatin1(FErrors.Message); }

private:
    ErrorManager FErrors{};
    jpeg_progress_mgr FProgress{};
    jpeg_decompress_struct FInfo{};
};

[[noreturn]] void Throw(const QString& reason)
{
    throw EInvalidGraphic(QStringLiteral("JPEG error: %1").arg(reason));
}

// The output colour space for the file's, or a refusal.
J_COLOR_SPACE OutputSpaceFor(const jpeg_decompress_struct& info)
{
    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        return Rgb32Space;
    case JCS_CMYK:
    case JCS_YCCK: // libjpeg turns YCCK into CMYK; we take it from there
        return JCS_CMYK;
    default:
        Throw(QStringLiteral("Unsupported colour space (%1 components)").arg(info.num_components));
    }
}

} // namespace

QImage DecodeJpeg(const QByteArray& data)
{
    Decompressor decoder;
    if (!decoder.Run([&] { decoder.ReadHeader(data); }))
        Throw(decoder.Error());

    jpeg_decompress_struct& info = decoder.Info();
    const qint64 width = info.image_width;
    const qint64 height = info.image_height;
    if (width == 0 || height == 0) // libjpeg refuses these itself; never hand out an empty picture
        Throw(QStringLiteral("Picture has no pixels"));
    if (width * height > MaxPicturePixels)
        Throw(QStringLiteral("Picture too large (%1 x %2 pixels)").arg(width).arg(height));
    info.out_color_space = OutputSpaceFor(info);

    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        Throw(QStringLiteral("Not enough memory for a picture of %1 x %2 pixels").arg(width).arg(height));

    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    if (!decoder.Run([&] { decoder.ReadPixels(bits, bytesPerLine); }))
        Throw(decoder.Error());
    return image;
}

QImage LoadJpegFile(const QString& fileName)
{
    return DecodeJpeg(ReadPictureFile(fileName));
}
