// Hostile pictures against a normal decode: the fuzzing corpus's pictures
// and their kin (a picture cut to the least data its size may have, scans
// out of all proportion to their data, a run-length bitmap ending after a
// row), each decoded or refused as the program would, and a real map of
// the worst one's size decoded beside it. A hostile file should never cost
// more than a genuine picture of the size it claims. Apart, the scan bombs
// of 8000 x 8000 pixels: the corpus's (refinement scans of 12 bytes) as it
// is and with its padding moved into its data; the arithmetic-coded ones
// of four components (the DC scan repeated with DC values alternating,
// refinements over blocks whose last coefficient is set, one sequential
// scan of the largest coefficients), refused; each kind cut to the most
// the budget lets through, with real data in every block, decoded; and a
// picture of cjpeg's defaults, arithmetic-coded: all against a normal
// progressive decode of their size with colour at full resolution.

#include "JpegBombs.h"
#include "JpegEncode.h"
#include "MapPicture.h"
#include "graphics/GraphicLoader.h"
#include "graphics/JpegBudget.h"
#include "graphics/JpegScans.h"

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
    return CompressRows(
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

// The corpus's bomb rebuilt: its DC scan with paddingInData zeros after its
// data, its three first AC scans and `refinements` of its refinement scans.
QByteArray RebuiltScanBomb(int refinements, qsizetype paddingInData)
{
    const jpeg_bombs::JpegParts parts = jpeg_bombs::SplitScans(CorpusFile(ScanBombFile));
    if (parts.Scans.size() < 5) {
        std::fprintf(stderr, "the scan bomb has %zu scans, not 91\n", parts.Scans.size());
        std::exit(1);
    }
    QByteArray bomb = parts.Head + parts.Scans[0] + QByteArray(paddingInData, '\0') + parts.Scans[1] + parts.Scans[2] + parts.Scans[3];
    for (int i = 0; i < refinements; ++i)
        bomb += parts.Scans[4];
    return bomb + QByteArray("\xFF\xD9", 2);
}

// The bomb's scans from `first` on repeated until one more would cost
// beyond the budget at their most (see JpegBudget.h): frame work plus
// perScan for each, and every byte of arithmetic-coded data read. At least
// one.
QByteArray CutToBudget(const QByteArray& bomb, size_t first, qint64 frameWork, qint64 perScan, int& repeats)
{
    const jpeg_bombs::JpegParts parts = jpeg_bombs::SplitScans(bomb);
    QByteArray fixed = parts.Head;
    for (size_t i = 0; i < first; ++i)
        fixed += parts.Scans[i];
    QByteArray repeated;
    for (size_t i = first; i < parts.Scans.size(); ++i)
        repeated += parts.Scans[i];
    const auto build = [&](int n) { return fixed + repeated.repeated(n) + QByteArray("\xFF\xD9", 2); };
    const auto fits = [&](int n) {
        const QByteArray data = build(n);
        const qint64 bytes = WalkJpegScans(data, ScanDataStart(data), 500).EntropyBytes;
        return frameWork + bytes * (JpegScanByteWork + JpegReadByteWork) + n * perScan <= JpegWorkBudget(8000, 8000);
    };
    repeats = 1;
    while (fits(repeats + 1))
        ++repeats;
    return build(repeats);
}

// A map written as cjpeg writes it by default, arithmetic-coded: 4:2:0,
// quality 75, one scan.
QByteArray ArithmeticMap(QSize size)
{
    const QImage map = bench::MapPicture(size.width(), size.height());
    return CompressRows(
        size.width(), size.height(), 4, Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB,
        [](jpeg_compress_struct& info) { info.arith_code = TRUE; },
        [&map](int y) { return const_cast<JSAMPLE*>(map.constScanLine(y)); });
}

// A detailed picture (a ramp under strong noise, as a photograph's fine
// texture) at quality 95, every component at full resolution, progressive:
// dense data, Huffman- or arithmetic-coded.
QByteArray DetailedPicture(QSize size, bool arithmetic)
{
    std::vector<JSAMPLE> row(size_t(size.width()) * 3);
    quint32 noise = 4242;
    return CompressRows(
        size.width(), size.height(), 3, JCS_RGB,
        [arithmetic](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 95, TRUE);
            for (int c = 0; c < info.num_components; ++c)
                info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
            info.arith_code = arithmetic ? TRUE : FALSE;
            jpeg_simple_progression(&info);
        },
        [&](int y) {
            for (size_t i = 0; i < row.size(); ++i) {
                noise = noise * 1664525u + 1013904223u;
                row[i] = JSAMPLE(std::clamp(int(i * 200 / row.size()) + y % 50 + int(noise >> 27) - 16, 0, 255));
            }
            return row.data();
        });
}

// A map of the given size written by libjpeg's simple progression with
// every component at full resolution, as the bomb's frame has them.
QByteArray FullResolutionProgressiveMap(QSize size)
{
    const QImage map = bench::MapPicture(size.width(), size.height());
    return CompressRows(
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
    const int side = bombSize.width();
    constexpr qsizetype padding = 30000; // zeros in the data that pay for the pixels
    constexpr qint64 blocks = 1000 * 1000; // per component
    // Cut to the budget, with real data in every block: the DC scan over
    // the four components; refinements of one component over 1..63 after
    // first scans of coefficient 63 alone.
    const qint64 frameWork = JpegFrameWork(4 * blocks, side, side, true);
    const qint64 dcScan = 4 * blocks * JpegScanBlockWork({true, true, 0, 0, 0});
    int dcScans = 0;
    const QByteArray dcCut = CutToBudget(jpeg_bombs::AlternatingDcBomb(side, side, 2, padding), 1, frameWork + dcScan, dcScan, dcScans);
    ++dcScans; // the first, with the padding
    int refinements = 0;
    const qint64 refinementFrame = frameWork + 4 * blocks * (JpegScanBlockWork({true, true, 0, 0, 0}) + JpegScanBlockWork({true, true, 63, 63, 0}));
    const QByteArray refinementCut = CutToBudget(jpeg_bombs::LastCoefficientBomb(side, side, 1, padding, 63, 1), 5, refinementFrame,
                                                 blocks * JpegScanBlockWork({true, true, 1, 63, 1}), refinements);
    const std::string dcCutName = "arithmetic DC bomb cut to the budget (" + std::to_string(dcScans) + " scans)";
    const std::string refinementCutName = "arithmetic refinement bomb cut to the budget (" + std::to_string(refinements) + " of 1..63)";
    const std::vector<Input> bombs{
        {"scan bomb 8000 x 8000, zeros after its end marker", GraphicKind::Jpeg, CorpusFile(ScanBombFile), bombSize},
        {"scan bomb 8000 x 8000, zeros in its data", GraphicKind::Jpeg, RebuiltScanBomb(87, 30000), bombSize},
        {"arithmetic DC bomb 8000 x 8000, 28 scans", GraphicKind::Jpeg, jpeg_bombs::AlternatingDcBomb(side, 8, 28, padding), bombSize},
        {"arithmetic refinement bomb 8000 x 8000, 4 rounds", GraphicKind::Jpeg, jpeg_bombs::LastCoefficientBomb(side, 8, 4, padding), bombSize},
        {"arithmetic DC bomb 8000 x 8000, 28 scans, 43.5 MB of zeros in its data", GraphicKind::Jpeg,
         jpeg_bombs::AlternatingDcBomb(side, 8, 28, 43'500'000), bombSize},
        {dcCutName, GraphicKind::Jpeg, dcCut, bombSize},
        // Headers that allow far more than the budget, over blocks of which
        // the first 32 rows take it all (half a megabyte each): stopped as
        // the decoder spends it.
        {"arithmetic sequential bomb 4000 x 4000, stopped while decoding", GraphicKind::Jpeg,
         jpeg_bombs::SequentialArithmeticBomb(4000, 4000, 0, {0, 32}), QSize(4000, 4000)},
        {"arithmetic first-scan bomb 4000 x 4000, stopped while decoding", GraphicKind::Jpeg,
         jpeg_bombs::LargestCoefficientsBomb(4000, 4000, {0, 32}), QSize(4000, 4000)},
        {"arithmetic sequential bomb 8000 x 8000 whose data turns corrupt", GraphicKind::Jpeg,
         jpeg_bombs::SequentialArithmeticBomb(side, 8, padding), bombSize},
        {refinementCutName, GraphicKind::Jpeg, refinementCut, bombSize},
        {"arithmetic-coded map 8000 x 8000, cjpeg's defaults", GraphicKind::Jpeg, ArithmeticMap(bombSize), bombSize},
    };
    // Dense data, arithmetic-coded beyond the budget, paid for by its bytes.
    const std::vector<Input> detailed{
        {"arithmetic-coded detailed picture 4000 x 4000", GraphicKind::Jpeg, DetailedPicture(QSize(4000, 4000), true), QSize(4000, 4000)},
        {"Huffman-coded detailed picture 4000 x 4000", GraphicKind::Jpeg, DetailedPicture(QSize(4000, 4000), false), QSize(4000, 4000)},
    };
    constexpr size_t refusedBombs = 5;
    const std::string fullResolution = NormalName(bombSize) + ", colour at full resolution";
    // The claimed sizes within the default limit, decoded from real maps.
    const QSize stoppedSize(4000, 4000);
    const std::string stoppedFullResolution = NormalName(stoppedSize) + ", colour at full resolution";
    std::vector<Input> normal{{fullResolution, GraphicKind::Jpeg, FullResolutionProgressiveMap(bombSize), bombSize},
                              {stoppedFullResolution, GraphicKind::Jpeg, FullResolutionProgressiveMap(stoppedSize), stoppedSize}};
    for (const std::vector<Input>* inputs : {&hostile, &bombs})
        for (const Input& input : *inputs) {
            const std::string name = NormalName(input.Claimed);
            const bool known = std::any_of(normal.begin(), normal.end(), [&](const Input& n) { return n.Name == name; });
            if (!known && qint64(input.Claimed.width()) * input.Claimed.height() <= TInputLimits().MaxPicturePixels
                && input.Kind == GraphicKind::Jpeg)
                normal.push_back({name, GraphicKind::Jpeg, EncodedMap(input.Claimed, true), input.Claimed});
        }
    for (const std::vector<Input>* inputs : {&hostile, &bombs, &detailed, static_cast<const std::vector<Input>*>(&normal)})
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
    for (size_t i = 0; i < refusedBombs; ++i)
        if (reporter.CpuMedians.count(bombs[i].Name))
            slowestRefusal = std::max(slowestRefusal, reporter.CpuMedians[bombs[i].Name]);
    if (slowestRefusal < 0 || normalTime == reporter.Medians.end() || fullTime == reporter.Medians.end()) {
        std::printf("scan bombs: n/a (a run is missing)\n");
    } else {
        std::printf("%s: %.1f ms; %s: %.1f ms\n", normalTime->first.c_str(), normalTime->second, fullTime->first.c_str(), fullTime->second);
        std::printf("scan bombs refused: the slowest in %.3f ms of CPU (target <= 500 ms) / normal decode: %.5f\n",
                    slowestRefusal, slowestRefusal / fullTime->second);
        for (size_t i = refusedBombs; i < bombs.size(); ++i) {
            const auto decoded = reporter.Medians.find(bombs[i].Name);
            if (decoded == reporter.Medians.end())
                continue;
            // Against the normal decode of its size, colour at full
            // resolution as the bombs have it.
            const auto normal = reporter.Medians.find(NormalName(bombs[i].Claimed) + ", colour at full resolution");
            if (normal != reporter.Medians.end())
                std::printf("%s, %lld bytes: %.1f ms / normal decode at full resolution: %.3f (target <= 1.5)\n", bombs[i].Name.c_str(),
                            static_cast<long long>(bombs[i].Data.size()), decoded->second, decoded->second / normal->second);
        }
    }
    const auto arithmetic = reporter.Medians.find(detailed[0].Name);
    const auto huffman = reporter.Medians.find(detailed[1].Name);
    if (arithmetic != reporter.Medians.end() && huffman != reporter.Medians.end())
        std::printf("a detailed 4000 x 4000 picture (quality 95, 4:4:4, progressive) arithmetic-coded / Huffman-coded: %.1f ms / %.1f ms: %.2f\n",
                    arithmetic->second, huffman->second, arithmetic->second / huffman->second);
    benchmark::Shutdown();
    return 0;
}
