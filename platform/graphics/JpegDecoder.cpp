#include "graphics/JpegDecoder.h"

#include "core/Exceptions.h"
#include "graphics/JpegArithmeticMeter.h"
#include "graphics/JpegBudget.h"
#include "graphics/JpegScans.h"
#include "graphics/PictureFile.h"
#include "graphics/PictureLimits.h"
#include "graphics/PictureMemory.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <memory>

#include <jpeglib.h>

namespace {

// Progressive data is re-read once per scan: a file of endless tiny scans
// would keep us busy for hours (TurboJPEG's optional scan limit is the same).
constexpr int MaxScans = 500;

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

constexpr const char* TooManyScans = "Too many scans in a progressive picture";
constexpr const char* ScansTooCostly = "Too many scans for the size of the picture";

qint64 BlocksOf(const jpeg_component_info& component)
{
    return qint64(component.width_in_blocks) * component.height_in_blocks;
}

// What a scan costs at its most, and the part of that charged whatever its
// data (see JpegBudget.h).
struct ScanWork {
    qint64 Most = 0;
    qint64 Fixed = 0;

    ScanWork& operator+=(const ScanWork& other)
    {
        Most += other.Most;
        Fixed += other.Fixed;
        return *this;
    }
};

// A scan of that kind over `blocks` blocks. Restarts are charged to the
// fixed part, one for every restartInterval blocks at most.
ScanWork WorkOfBlocks(const JpegScanKind& scan, qint64 blocks, unsigned restartInterval)
{
    const qint64 restarts = JpegRestartsWork(blocks, restartInterval);
    return {blocks * JpegScanBlockWork(scan) + restarts, blocks * JpegScanFixedBlockWork(scan) + restarts};
}

// The work of the scan libjpeg has just read the header of.
ScanWork WorkOfCurrentScan(const jpeg_decompress_struct& info)
{
    qint64 blocks = 0;
    for (int i = 0; i < info.comps_in_scan; ++i)
        blocks += BlocksOf(*info.cur_comp_info[i]);
    return WorkOfBlocks({bool(info.progressive_mode), bool(info.arith_code), info.Ss, info.Se, info.Ah}, blocks, info.restart_interval);
}

// The same for a scan header found ahead of libjpeg, restarted as the
// first scan is. A component the frame does not have (libjpeg refuses the
// scan) counts as the largest one.
ScanWork WorkOfScan(const jpeg_decompress_struct& info, const JpegScanHeader& scan)
{
    qint64 largest = 0;
    for (int c = 0; c < info.num_components; ++c)
        largest = std::max(largest, BlocksOf(info.comp_info[c]));
    qint64 blocks = 0;
    for (int i = 0; i < std::min(scan.Components, int(scan.ComponentIds.size())); ++i) {
        qint64 component = largest;
        for (int c = 0; c < info.num_components; ++c)
            if (info.comp_info[c].component_id == scan.ComponentIds[size_t(i)])
                component = BlocksOf(info.comp_info[c]);
        blocks += component;
    }
    return WorkOfBlocks({bool(info.progressive_mode), bool(info.arith_code), scan.Ss, scan.Se, scan.Ah}, blocks, info.restart_interval);
}

// libjpeg's progress monitor comes first, so libjpeg's pointer to it also
// points to the whole.
struct WorkMeter {
    jpeg_progress_mgr Pub;
    bool ReadingScans = false; // scans are read into the coefficient buffer
    int ScansCharged = 0;
    qint64 Work = 0; // of the frame, the scans read so far and the one begun
    qint64 Budget = 0; // see JpegBudget.h
    // Counts the decisions of an arithmetic-coded file whose scans may cost
    // more than the budget at their most; the charges above are then its.
    JpegArithmeticMeter* Counter = nullptr;
};

[[noreturn]] void StopCostlyScans(j_common_ptr info)
{
    Abort(info, ScansTooCostly);
}

// Charges each scan before libjpeg decodes it, as the header check did: the
// decoder never spends beyond the budget even where it reads the file
// otherwise than that check.
void OnProgress(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    const auto decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (decoder->input_scan_number > MaxScans)
        Abort(info, TooManyScans);
    WorkMeter& meter = *reinterpret_cast<WorkMeter*>(info->progress);
    if (meter.Counter) {
        // The first call comes before anything is decoded.
        if (!meter.Counter->Attached())
            meter.Counter->Attach(decoder);
        return;
    }
    if (!meter.ReadingScans || decoder->input_scan_number == meter.ScansCharged)
        return;
    meter.ScansCharged = decoder->input_scan_number;
    meter.Work += WorkOfCurrentScan(*decoder).Most;
    if (meter.Work > meter.Budget)
        Abort(info, ScansTooCostly);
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
        FMeter.Pub.progress_monitor = OnProgress;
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

    void ReadHeader(const QByteArray& data, long maxMemory)
    {
        jpeg_create_decompress(&FInfo);
        FInfo.mem->max_memory_to_use = maxMemory;
        FInfo.progress = &FMeter.Pub;
        jpeg_mem_src(&FInfo, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&FInfo, TRUE);
    }

    // After ReadHeader: the bytes from the first scan's data on.
    qint64 BytesAfterHeader() const { return qint64(FInfo.src->bytes_in_buffer); }

    // After ReadHeader: the coefficient blocks of all components.
    qint64 Blocks() const
    {
        qint64 blocks = 0;
        for (int i = 0; i < FInfo.num_components; ++i)
            blocks += BlocksOf(FInfo.comp_info[i]);
        return blocks;
    }
    // The work charged before libjpeg reads its scans, and what they may
    // bring it to.
    void SetWork(qint64 frameWork, qint64 budget)
    {
        FMeter.Work = frameWork;
        FMeter.Budget = budget;
    }

    // Or, for an arithmetic-coded file, the decisions counted as decoded.
    void CountDecisions(const JpegArithmeticMeter::Plan& plan, qint64 frameWork)
    {
        FCounter = std::make_unique<JpegArithmeticMeter>(plan, frameWork, StopCostlyScans);
        FMeter.Counter = FCounter.get();
    }

    // One pass of jpeg_read_scanlines straight into the rows of an image of
    // the header's size; no jpeg_finish_decompress, since whatever follows
    // the last row cannot change the picture.
    void ReadPixels(uchar* bits, qsizetype bytesPerLine)
    {
        FMeter.ReadingScans = true; // a file of several scans is read whole here
        jpeg_start_decompress(&FInfo);
        FMeter.ReadingScans = false;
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
    WorkMeter FMeter{};
    std::unique_ptr<JpegArithmeticMeter> FCounter;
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

QImage DecodeJpeg(const QByteArray& data, const TInputLimits& limits)
{
    Decompressor decoder;
    const long maxMemory = JpegDecoderMemory(limits);
    if (!decoder.Run([&] { decoder.ReadHeader(data, maxMemory); }))
        Throw(decoder.Error());

    jpeg_decompress_struct& info = decoder.Info();
    const qint64 width = info.image_width;
    const qint64 height = info.image_height;
    if (width == 0 || height == 0) // libjpeg refuses these itself; never hand out an empty picture
        Throw(QStringLiteral("Picture has no pixels"));
    CheckPictureSize(width, height, limits, QStringLiteral("JPEG error: Picture is too large: "));
    // The rest of the file's scans, found from their markers: the data the
    // picture has, and the work its scans will cost.
    const JpegScanWalk walk = WalkJpegScans(data, data.size() - decoder.BytesAfterHeader(), MaxScans - 1, bool(info.arith_code));
    const qint64 scanBytes = walk.EntropyBytes;
    if (width * height > JpegPixelBudget(scanBytes))
        Throw(QStringLiteral("Too little data for a picture of %1 x %2 pixels (%3 bytes)").arg(width).arg(height).arg(scanBytes));
    if (walk.TooManyScans)
        Throw(QString::fromLatin1(TooManyScans));
    // libjpeg keeps every coefficient when the picture comes in several scans.
    const bool multiScan = info.progressive_mode || info.comps_in_scan < info.num_components;
    const qint64 frameWork = JpegFrameWork(decoder.Blocks(), width, height, multiScan);
    const qint64 budget = JpegWorkBudget(width, height, info.arith_code ? walk.NewBytes : 0);
    ScanWork work = WorkOfCurrentScan(info);
    for (const JpegScanHeader& scan : walk.Scans)
        work += WorkOfScan(info, scan);
    // An arithmetic-coded file's data: every byte passed over, and read as
    // data at the most.
    const ScanWork dataWork = info.arith_code ? ScanWork{scanBytes * (JpegScanByteWork + JpegReadByteWork), scanBytes * JpegScanByteWork}
                                          : ScanWork{};
    const qint64 most = frameWork + dataWork.Most + work.Most;
    const qint64 fixed = frameWork + dataWork.Fixed + work.Fixed;
    if (most <= budget)
        decoder.SetWork(frameWork + dataWork.Most, budget); // the scans as libjpeg reads them
    else if (info.arith_code && fixed <= budget)
        decoder.CountDecisions({budget, fixed, most - fixed}, frameWork + dataWork.Fixed);
    else
        Throw(QString::fromLatin1(ScansTooCostly));
    info.out_color_space = OutputSpaceFor(info);

    QImage image = NewPictureImage(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        Throw(QStringLiteral("Not enough memory for a picture of %1 x %2 pixels").arg(width).arg(height));

    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    if (!decoder.Run([&] { decoder.ReadPixels(bits, bytesPerLine); }))
        Throw(decoder.Error());
    return image;
}

QImage LoadJpegFile(const QString& fileName, const TInputLimits& limits)
{
    return DecodePictureFile(fileName, limits, [&](const QByteArray& data) { return DecodeJpeg(data, limits); });
}
