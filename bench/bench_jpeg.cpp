// JPEG decoding of an 8-megapixel map: our LoadJpegFile against
// libjpeg-turbo's own djpeg program on the same file, and against a minimal
// in-process libjpeg loop (no process start, no output writing), so the
// ratio shows what our layer costs on top of the library; and our decoding
// in two bands at once against the same on one thread.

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
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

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

void OurDecoderInMemory(benchmark::State& state, const QByteArray& data, int threads)
{
    for (auto _ : state) {
        QImage image = DecodeJpeg(data, {}, threads);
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

// What djpeg does inside, minus the output: decode to RGB rows and drop
// them. The file is known to be valid, so libjpeg's default error handling
// is good enough here.
void PlainLibjpeg(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        std::FILE* input = std::fopen(path.c_str(), "rb");
        if (!input) {
            state.SkipWithError("cannot open the map");
            break;
        }
        jpeg_decompress_struct info {};
        jpeg_error_mgr errors {};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, input);
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        std::vector<JSAMPLE> rows(size_t(info.output_width) * info.output_components * info.rec_outbuf_height);
        std::vector<JSAMPROW> pointers(size_t(info.rec_outbuf_height));
        for (int i = 0; i < info.rec_outbuf_height; ++i)
            pointers[size_t(i)] = rows.data() + size_t(i) * info.output_width * info.output_components;
        while (info.output_scanline < info.output_height)
            jpeg_read_scanlines(&info, pointers.data(), JDIMENSION(info.rec_outbuf_height));
        benchmark::DoNotOptimize(rows.data());
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(input);
    }
    state.SetItemsProcessed(state.iterations() * MapWidth * MapHeight);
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
    const char* const oneBand = "DecodeJpeg from memory, one thread";
    const char* const djpeg = "djpeg process";
    const char* const plain = "plain libjpeg to RGB";
    for (benchmark::internal::Benchmark* bench : {
             benchmark::RegisterBenchmark(ours, OurLoader, path),
             benchmark::RegisterBenchmark(inMemory, OurDecoderInMemory, bytes, 2),
             benchmark::RegisterBenchmark(oneBand, OurDecoderInMemory, bytes, 1),
             benchmark::RegisterBenchmark(djpeg, DjpegProcess, nativePath),
             benchmark::RegisterBenchmark(plain, PlainLibjpeg, nativePath),
         })
        bench->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

    const char* const averaged = "overview thumbnail, cold: averaged";
    const char* const smooth = "overview thumbnail, cold: Qt smooth scale";
    for (benchmark::internal::Benchmark* bench : {
             benchmark::RegisterBenchmark(averaged, ColdThumbnail, QStringLiteral("averaged")),
             benchmark::RegisterBenchmark(smooth, ColdThumbnail, QStringLiteral("smooth")),
         })
        bench->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9)->Repetitions(3)->ReportAggregatesOnly(true);

    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.PrintRatio("ours / djpeg (target <= 1.10):", ours, djpeg);
    reporter.PrintRatio("ours / plain libjpeg:", ours, plain);
    reporter.PrintRatio("in-memory decode / plain libjpeg:", inMemory, plain);
    reporter.PrintRatio("in-memory decode, two bands / one thread:", inMemory, oneBand);
    reporter.PrintRatio("overview thumbnail, cold: ours / Qt's:", averaged, smooth);
    benchmark::Shutdown();
    return 0;
}
