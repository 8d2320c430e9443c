// Hostile pictures against a normal decode: the fuzzing corpus's pictures
// and their kin (a picture cut to the least data its size may have, scans
// out of all proportion to their data, a run-length bitmap ending after a
// row), each decoded or refused as the program would, and a real map of
// the worst one's size decoded beside it. A hostile file should never cost
// more than a genuine picture of the size it claims. Apart, the scan bomb
// of the corpus (8000 x 8000, refinement scans of 12 bytes): refused as it
// is, refused with its padding moved into its data, and cut to as many
// scans as the budget lets through, against a normal progressive decode
// of its size and sampling.

#include "MapPicture.h"
#include "graphics/GraphicLoader.h"
#include "graphics/JpegBudget.h"

#include "core/Exceptions.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cstdio> // before jpeglib.h
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

namespace {

struct Input {
    std::string Name;
    GraphicKind Kind;
    QByteArray Data;
    QSize Claimed;
};

constexpr char ScanBombFile[] = "jpeg/jpeg-scan-bomb-8000x8000-arithmetic-padded.jpg";

QByteArray CorpusFile(const char* path)
{
    QFile file(QStringLiteral(ZARN_CORPUS_DIR "/") + QLatin1String(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    return file.readAll();
}

QByteArray EncodedMap(QSize size, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(bench::MapPicture(size.width(), size.height()));
    return bytes;
}

// Where the first scan's data begins.
qsizetype ScanDataStart(const QByteArray& jpeg)
{
    const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData());
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && bytes[at] == 0xFF) {
        const qsizetype next = at + 2 + qFromBigEndian<quint16>(bytes + at + 2);
        if (bytes[at + 1] == 0xDA)
            return next;
        at = next;
    }
    return jpeg.size();
}

// Compresses with libjpeg into memory the rows rowAt(y) gives one at a
// time; configure sets what differs from the defaults.
template <class Configure, class RowAt>
QByteArray CompressedJpeg(int width, int height, int components, J_COLOR_SPACE space, Configure configure, RowAt rowAt)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rowAt(int(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

// A grey picture of flat 8 x 8 blocks, each AC coefficient refined bit by
// bit in a scan of its own: scans that cost work and next to no data.
QByteArray ManyScanJpeg(int side, int scans)
{
    std::vector<jpeg_scan_info> script{{1, {0}, 0, 0, 0, 0}};
    for (int band = 1; band <= 63 && int(script.size()) < scans; ++band) {
        script.push_back({1, {0}, band, band, 0, 8});
        for (int bit = 8; bit > 0 && int(script.size()) < scans; --bit)
            script.push_back({1, {0}, band, band, bit, bit - 1});
    }
    std::vector<JSAMPLE> row(static_cast<size_t>(side));
    return CompressedJpeg(
        side, side, 1, JCS_GRAYSCALE,
        [&script](jpeg_compress_struct& info) {
            info.scan_info = script.data();
            info.num_scans = int(script.size());
        },
        [&row, side](int y) {
            for (int x = 0; x < side; ++x)
                row[size_t(x)] = JSAMPLE(((x ^ y) & 8) ? 90 : 170);
            return row.data();
        });
}

// The scan bomb's parts: what comes before its first scan, and its scans
// (each with the tables before it, up to the end of its data). The
// corpus's bomb has no fill bytes.
struct ScanParts {
    QByteArray Head;
    std::vector<QByteArray> Scans;
};

ScanParts SplitAfterScans(const QByteArray& jpeg)
{
    const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData());
    const auto next = [&](qsizetype marker) { return marker + 2 + qFromBigEndian<quint16>(bytes + marker + 2); };
    ScanParts parts;
    qsizetype start = 2;
    while (start + 4 <= jpeg.size() && bytes[start + 1] != 0xDA)
        start = next(start);
    parts.Head = jpeg.left(start);
    bool inData = true;
    for (qsizetype at = next(start); at + 1 < jpeg.size(); at = next(at)) {
        while (at + 1 < jpeg.size() && (bytes[at] != 0xFF || bytes[at + 1] == 0 || (bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7)))
            ++at;
        if (inData) {
            parts.Scans.push_back(jpeg.mid(start, at - start));
            start = at;
        }
        if (at + 1 >= jpeg.size() || bytes[at + 1] == 0xD9)
            break;
        inData = bytes[at + 1] == 0xDA;
    }
    return parts;
}

// The corpus's bomb rebuilt: its DC scan with paddingInData zeros after its
// data, its three first AC scans and `refinements` of its refinement scans.
QByteArray RebuiltScanBomb(int refinements, qsizetype paddingInData)
{
    const ScanParts parts = SplitAfterScans(CorpusFile(ScanBombFile));
    if (parts.Scans.size() < 5) {
        std::fprintf(stderr, "the scan bomb has %zu scans, not 91\n", parts.Scans.size());
        std::exit(1);
    }
    QByteArray bomb = parts.Head + parts.Scans[0] + QByteArray(paddingInData, '\0') + parts.Scans[1] + parts.Scans[2] + parts.Scans[3];
    for (int i = 0; i < refinements; ++i)
        bomb += parts.Scans[4];
    return bomb + QByteArray("\xFF\xD9", 2);
}

// How many refinements the budget lets through: the bomb's scans cost, for
// each of its 3 x 1,000,000 blocks, a DC scan over all three components,
// then a first AC scan over each and refinements over the luma's.
int RefinementsWithinBudget(QSize size)
{
    const qint64 blocks = qint64(size.width() / 8) * (size.height() / 8);
    const qint64 budget = JpegScanBudget(3 * blocks);
    const qint64 spent = 3 * blocks * JpegScanBlockWork(true, 0, 0, 0) + 3 * blocks * JpegScanBlockWork(true, 1, 63, 0);
    return int((budget - spent) / (blocks * JpegScanBlockWork(true, 1, 63, 1)));
}

// A map of the given size written by libjpeg's simple progression with
// every component at full resolution, as the bomb's frame has them.
QByteArray FullResolutionProgressiveMap(QSize size)
{
    const QImage map = bench::MapPicture(size.width(), size.height());
    return CompressedJpeg(
        size.width(), size.height(), 4, Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB,
        [](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 90, TRUE);
            for (int c = 0; c < info.num_components; ++c)
                info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
            jpeg_simple_progression(&info);
        },
        [&map](int y) { return const_cast<JSAMPLE*>(map.constScanLine(y)); });
}

// An 8-bit run-length bitmap whose data ends after its first row.
QByteArray OneRowRunLengthBitmap(qint32 side)
{
    QByteArray bitmap(14 + 40 + 256 * 4, '\0');
    char* at = bitmap.data();
    at[0] = 'B';
    at[1] = 'M';
    qToLittleEndian<quint32>(quint32(bitmap.size()), at + 10);
    qToLittleEndian<quint32>(40, at + 14);
    qToLittleEndian<qint32>(side, at + 18);
    qToLittleEndian<qint32>(side, at + 22);
    qToLittleEndian<quint16>(1, at + 26);
    qToLittleEndian<quint16>(8, at + 28);
    qToLittleEndian<quint32>(1, at + 30);
    return bitmap + QByteArray("\xff\x07\x00\x00", 4);
}

std::vector<Input> HostileInputs()
{
    const QSize wide(9229, 2304);
    // A real map cut to the least scan data the budget lets a picture of
    // its size have: decoded, as files cut short are.
    QByteArray cut = EncodedMap(wide, true);
    const qint64 least = (qint64(wide.width()) * wide.height() - JpegFreePixels + JpegPixelsPerScanByte - 1) / JpegPixelsPerScanByte;
    cut.truncate(ScanDataStart(cut) + least);
    return {
        {"jpeg-708-bytes-16384x16384.jpg", GraphicKind::Jpeg, CorpusFile("jpeg/jpeg-708-bytes-16384x16384.jpg"), {16384, 16384}},
        {"jpeg-timeout-9229x2304-progressive.jpg", GraphicKind::Jpeg, CorpusFile("jpeg/jpeg-timeout-9229x2304-progressive.jpg"), wide},
        {"bitmap-rle8-tiny-16384x16384.bmp", GraphicKind::Bitmap, CorpusFile("bitmap/bitmap-rle8-tiny-16384x16384.bmp"), {16384, 16384}},
        {"progressive map cut to the least data", GraphicKind::Jpeg, cut, wide},
        {"500 scans over 1448 x 1448 blocks", GraphicKind::Jpeg, ManyScanJpeg(1448, 500), {1448, 1448}},
        {"run-length bitmap 4000 x 4000, one row", GraphicKind::Bitmap, OneRowRunLengthBitmap(4000), {4000, 4000}},
    };
}

void Decode(benchmark::State& state, const Input& input)
{
    int refused = 0;
    for (auto _ : state) {
        try {
            QImage image = DecodeGraphic(input.Kind, input.Data);
            benchmark::DoNotOptimize(image.constBits());
        } catch (const EInvalidGraphic&) {
            ++refused;
        }
    }
    state.counters["refused"] = refused > 0 ? 1 : 0;
    state.counters["bytes"] = double(input.Data.size());
}

// The console report, plus each benchmark's median time.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                Medians[run.run_name.function_name] = run.GetAdjustedRealTime();
                CpuMedians[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
    }

    std::map<std::string, double> Medians; // milliseconds
    std::map<std::string, double> CpuMedians;
};

std::string NormalName(QSize size)
{
    return "normal progressive map " + std::to_string(size.width()) + " x " + std::to_string(size.height());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // for Qt's image plugins
    benchmark::Initialize(&argc, argv);

    const std::vector<Input> hostile = HostileInputs();
    const QSize bombSize(8000, 8000);
    const int refinements = RefinementsWithinBudget(bombSize);
    const std::vector<Input> bombs{
        {"scan bomb 8000 x 8000, zeros after its end marker", GraphicKind::Jpeg, CorpusFile(ScanBombFile), bombSize},
        {"scan bomb 8000 x 8000, zeros in its data", GraphicKind::Jpeg, RebuiltScanBomb(87, 30000), bombSize},
        {"scan bomb 8000 x 8000 cut to the budget", GraphicKind::Jpeg, RebuiltScanBomb(refinements, 30000), bombSize},
    };
    const std::string fullResolution = NormalName(bombSize) + ", colour at full resolution";
    // The claimed sizes within the default limit, decoded from real maps.
    std::vector<Input> normal{{fullResolution, GraphicKind::Jpeg, FullResolutionProgressiveMap(bombSize), bombSize}};
    for (const std::vector<Input>* inputs : {&hostile, &bombs})
        for (const Input& input : *inputs) {
            const std::string name = NormalName(input.Claimed);
            const bool known = std::any_of(normal.begin(), normal.end(), [&](const Input& n) { return n.Name == name; });
            if (!known && qint64(input.Claimed.width()) * input.Claimed.height() <= TInputLimits().MaxPicturePixels
                && input.Kind == GraphicKind::Jpeg)
                normal.push_back({name, GraphicKind::Jpeg, EncodedMap(input.Claimed, true), input.Claimed});
        }
    for (const std::vector<Input>* inputs : {&hostile, &bombs, static_cast<const std::vector<Input>*>(&normal)})
        for (const Input& input : *inputs)
            benchmark::RegisterBenchmark(input.Name.c_str(), Decode, input)
                ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(3)->ReportAggregatesOnly(true);

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const Input* worst = nullptr;
    for (const Input& input : hostile)
        if (reporter.Medians.count(input.Name) && (!worst || reporter.Medians[input.Name] > reporter.Medians[worst->Name]))
            worst = &input;
    std::printf("\n");
    if (!worst) {
        std::printf("worst hostile picture: n/a (a run is missing)\n");
    } else {
        const double worstTime = reporter.Medians[worst->Name];
        std::printf("worst hostile picture: %s, %lld bytes: %.2f ms\n", worst->Name.c_str(),
                    static_cast<long long>(worst->Data.size()), worstTime);
        const auto normalTime = reporter.Medians.find(NormalName(worst->Claimed));
        if (normalTime == reporter.Medians.end()) {
            std::printf("normal decode of its size: n/a\n");
        } else {
            std::printf("%s: %.2f ms\n", normalTime->first.c_str(), normalTime->second);
            std::printf("worst hostile / normal (target <= 1.0): %.3f\n", worstTime / normalTime->second);
        }
    }

    std::printf("\n");
    const auto normalTime = reporter.Medians.find(NormalName(bombSize));
    const auto fullTime = reporter.Medians.find(fullResolution);
    double slowestRefusal = -1;
    for (size_t i = 0; i + 1 < bombs.size(); ++i)
        if (reporter.CpuMedians.count(bombs[i].Name))
            slowestRefusal = std::max(slowestRefusal, reporter.CpuMedians[bombs[i].Name]);
    if (slowestRefusal < 0 || normalTime == reporter.Medians.end() || fullTime == reporter.Medians.end()) {
        std::printf("scan bombs: n/a (a run is missing)\n");
    } else {
        std::printf("%s: %.1f ms; %s: %.1f ms\n", normalTime->first.c_str(), normalTime->second, fullTime->first.c_str(), fullTime->second);
        std::printf("scan bombs refused: the slower in %.3f ms of CPU (target <= 500 ms) / normal decode: %.5f\n",
                    slowestRefusal, slowestRefusal / normalTime->second);
        const auto within = reporter.Medians.find(bombs.back().Name);
        if (within != reporter.Medians.end())
            std::printf("scan bomb cut to the budget (%d refinement scans): %.1f ms / normal decode at full resolution: %.3f\n",
                        refinements, within->second, within->second / fullTime->second);
    }
    benchmark::Shutdown();
    return 0;
}
