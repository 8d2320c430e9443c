// JPEG decoding of an 8-megapixel map: our DecodeJpeg against libjpeg-turbo
// called in this process on the same bytes, decoding into a picture-sized
// buffer of the same 32-bit pixels with plain jpeg_read_scanlines (the fair
// yardstick: what our layer costs on top of the library), again and again
// and as the first decode in a fresh process; and our LoadJpegFile against
// libjpeg-turbo's own djpeg program on the same file, which also starts a
// process and writes its output.

#include "BenchRatios.h"
#include "MapPicture.h"
#include "graphics/JpegDecoder.h"
#include "graphics/Thumbnail.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio> // before jpeglib.h
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include <jpeglib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int MapWidth = 3464;
constexpr int MapHeight = 2309;
constexpr const char* Djpeg = "/usr/bin/djpeg";

bool WriteMap(const QString& path)
{
    QImageWriter writer(path, "jpg");
    writer.setQuality(90);
    return writer.write(bench::MapPicture(MapWidth, MapHeight));
}

void OurLoader(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        QImage image = LoadJpegFile(path);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * MapWidth * MapHeight);
}

void OurDecoderInMemory(benchmark::State& state, const QByteArray& data)
{
    for (auto _ : state) {
        QImage image = DecodeJpeg(data);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * MapWidth * MapHeight);
}

// djpeg writes the decoded picture as PPM to /dev/null.
void DjpegProcess(benchmark::State& state, const std::string& path)
{
    std::string program = Djpeg, outFlag = "-outfile", out = "/dev/null", file = path;
    char* const argv[] = {program.data(), outFlag.data(), out.data(), file.data(), nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, Djpeg, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start djpeg (package libjpeg-turbo-progs)");
            break;
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("djpeg failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * MapWidth * MapHeight);
}

// libjpeg-turbo on its own: the bytes from memory, decoded into a new
// buffer of the whole picture in the 32-bit pixels ours makes, 16 rows per
// call as ours asks. The file is known to be valid, so libjpeg's default
// error handling is good enough here.
void DecodeWithLibjpeg(const QByteArray& data)
{
    constexpr JDIMENSION rowsPerCall = 16;
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    const size_t stride = size_t(info.output_width) * 4;
    const std::unique_ptr<JSAMPLE[]> pixels(new JSAMPLE[stride * info.output_height]);
    JSAMPROW rows[rowsPerCall];
    while (info.output_scanline < info.output_height) {
        const JDIMENSION count = std::min(rowsPerCall, info.output_height - info.output_scanline);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels.get() + (info.output_scanline + i) * stride;
        jpeg_read_scanlines(&info, rows, count);
    }
    benchmark::DoNotOptimize(pixels.get());
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

// Again and again in one process the C library hands libjpeg's loop the
// buffer it freed the round before, its pages already there, while ours
// maps fresh memory for every picture (and gives it back at once): the
// cold decodes below have both start from fresh memory.
void PlainLibjpeg(benchmark::State& state, const QByteArray& data)
{
    for (auto _ : state)
        DecodeWithLibjpeg(data);
    state.SetItemsProcessed(state.iterations() * MapWidth * MapHeight);
}

// The first decode in a fresh process, as the start decodes its first map:
// ours or libjpeg-turbo's loop on the map's bytes, read before the clock
// starts.
constexpr char ColdDecodeFlag[] = "--cold-decode";

int DecodeOnceInThisProcess(const QString& how, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    const auto start = std::chrono::steady_clock::now();
    if (how == QLatin1String("ours"))
        benchmark::DoNotOptimize(DecodeJpeg(bytes).constBits());
    else
        DecodeWithLibjpeg(bytes);
    const auto took = std::chrono::steady_clock::now() - start;
    std::printf("us %lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
    return 0;
}

void ColdDecode(benchmark::State& state, const QString& how, const QString& path)
{
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ColdDecodeFlag), how, path});
        const QList<QByteArray> words =
            child.waitForFinished(60000) && child.exitCode() == 0 ? child.readAllStandardOutput().simplified().split(' ')
                                                                  : QList<QByteArray>();
        if (words.size() != 2) {
            state.SkipWithError("the child decoded nothing");
            break;
        }
        state.SetIterationTime(words[1].toDouble() / 1e6);
    }
}

// The overview's thumbnail of a World-sized map, made the first time in a
// fresh process as the program's start makes it: our one-pass average
// against Qt's smooth scale, which starts its thread pool then.
constexpr char ColdThumbnailFlag[] = "--cold-thumbnail";

int ThumbnailOnceInThisProcess(const QString& how)
{
    const QImage picture = bench::MapPicture(2400, 1019);
    const auto start = std::chrono::steady_clock::now();
    const QImage thumbnail = how == QLatin1String("averaged") ? AveragedThumbnail(picture, 600)
                                                               : picture.scaledToWidth(600, Qt::SmoothTransformation);
    const auto took = std::chrono::steady_clock::now() - start;
    std::printf("width %d us %lld\n", thumbnail.width(),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
    return 0;
}

void ColdThumbnail(benchmark::State& state, const QString& how)
{
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ColdThumbnailFlag), how});
        const QList<QByteArray> words =
            child.waitForFinished(60000) && child.exitCode() == 0 ? child.readAllStandardOutput().simplified().split(' ')
                                                                  : QList<QByteArray>();
        if (words.size() != 4 || words[1].toInt() != 600) {
            state.SkipWithError("the child made no thumbnail");
            break;
        }
        state.SetIterationTime(words[3].toDouble() / 1e6);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], ColdThumbnailFlag) == 0)
        return ThumbnailOnceInThisProcess(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], ColdDecodeFlag) == 0)
        return DecodeOnceInThisProcess(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QCoreApplication app(argc, argv); // for Qt's image plugins
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    const QString path = folder.filePath("map.jpg");
    if (!folder.isValid() || !WriteMap(path)) {
        std::fprintf(stderr, "cannot write the test map\n");
        return 1;
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const std::string nativePath = QFile::encodeName(path).toStdString();
    std::printf("map: %d x %d pixels, %lld bytes, quality 90\n", MapWidth, MapHeight, static_cast<long long>(bytes.size()));

    const char* const ours = "LoadJpegFile";
    const char* const inMemory = "DecodeJpeg from memory";
    const char* const djpeg = "djpeg process";
    const char* const plain = "libjpeg-turbo in this process, from memory to 32-bit pixels";
    for (benchmark::internal::Benchmark* bench : {
             benchmark::RegisterBenchmark(ours, OurLoader, path),
             benchmark::RegisterBenchmark(inMemory, OurDecoderInMemory, bytes),
             benchmark::RegisterBenchmark(djpeg, DjpegProcess, nativePath),
             benchmark::RegisterBenchmark(plain, PlainLibjpeg, bytes),
         })
        bench->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

    const char* const oursCold = "DecodeJpeg, cold";
    const char* const plainCold = "libjpeg-turbo in this process, cold";
    const char* const averaged = "overview thumbnail, cold: averaged";
    const char* const smooth = "overview thumbnail, cold: Qt smooth scale";
    for (benchmark::internal::Benchmark* bench : {
             benchmark::RegisterBenchmark(oursCold, ColdDecode, QStringLiteral("ours"), path),
             benchmark::RegisterBenchmark(plainCold, ColdDecode, QStringLiteral("libjpeg"), path),
             benchmark::RegisterBenchmark(averaged, ColdThumbnail, QStringLiteral("averaged")),
             benchmark::RegisterBenchmark(smooth, ColdThumbnail, QStringLiteral("smooth")),
         })
        bench->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9)->Repetitions(3)->ReportAggregatesOnly(true);

    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.PrintRatio("DecodeJpeg / libjpeg-turbo (target <= 1.10):", inMemory, plain);
    reporter.PrintRatio("the same, cold (target <= 1.10):", oursCold, plainCold);
    reporter.PrintRatio("LoadJpegFile / libjpeg-turbo:", ours, plain);
    reporter.PrintRatio("LoadJpegFile / djpeg process:", ours, djpeg);
    reporter.PrintRatio("overview thumbnail, cold: ours / Qt's:", averaged, smooth);
    benchmark::Shutdown();
    return 0;
}
