// The settings store at 50 MB: 57,000 sibling keys with a few values each.
// Prints the time to read it (what activation does), also as the first read
// of a fresh process, where users meet it (target: 1 s), and to write one
// value into it (a whole transaction: the file, unchanged since this store
// wrote it, is not read again; rewrite, save), with the page faults of
// each: the tree of such a file takes about 180 MB, and where first
// touching memory is slow (a virtual machine), they cost more than the
// reading itself.

#include "registry/RegistryStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int SiblingKeys = 57000;
const QString Parent = QStringLiteral("Software\\Kx Software\\Zarnpick\\Scales");

// The store file, made once for every benchmark of this run.
const QString& BigStore()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("registry.reg"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file));
        out.write("REGEDIT4\n\n");
        const QString text =
            QStringLiteral("C:\\\\Program Files\\\\Zarnpick\\\\Maps\\\\Europe\\\\") + QString(135, u'x');
        for (int i = 0; i < SiblingKeys; ++i) {
            QString key = QStringLiteral("[HKEY_CURRENT_USER\\%1\\Map %2]\n").arg(Parent).arg(i);
            for (int v = 0; v < 4; ++v)
                key += QStringLiteral("\"Picture%1\"=\"%2%3.jpg\"\n").arg(v).arg(text).arg(i);
            key += QStringLiteral("\"Scale\"=dword:%1\n\n").arg(i % 400, 8, 16, QChar(u'0'));
            out.write(key.toUtf8());
        }
        return file;
    }();
    return path;
}

long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void Count(benchmark::State& state, const QString& path, long faultsBefore)
{
    state.counters["MB"] = static_cast<double>(QFile(path).size()) / 1e6;
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(PageFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
}

void BM_ReadStore50MB(benchmark::State& state)
{
    const QString& path = BigStore();
    const long faults = PageFaults();
    for (auto _ : state) {
        RegistryStore store(path);
        store.Reload();
        const RegistryKey* const parent = store.Tree().FindKey(RegistryRoot::CurrentUser, Parent);
        if (!parent || parent->SubKeys().size() != SiblingKeys)
            state.SkipWithError("keys went missing");
    }
    Count(state, path, faults);
}
BENCHMARK(BM_ReadStore50MB)->Unit(benchmark::kMillisecond);

// The child's part of the cold read: the first read of the process,
// printed in microseconds.
constexpr char ColdReadFlag[] = "--cold-read";

int ReadOnceInThisProcess(const QString& path)
{
    const auto start = std::chrono::steady_clock::now();
    RegistryStore store(path);
    store.Reload();
    const auto took = std::chrono::steady_clock::now() - start;
    const RegistryKey* const parent = store.Tree().FindKey(RegistryRoot::CurrentUser, Parent);
    std::printf("keys %zu us %lld\n", parent ? parent->SubKeys().size() : 0,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
    return 0;
}

// The first read in a fresh process (the file in the page cache), as a
// start of the program meets it: each iteration starts this program again
// to read once, and times that read only.
void BM_ReadStore50MBCold(benchmark::State& state)
{
    const QString& path = BigStore();
    std::vector<double> reads;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ColdReadFlag), path});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not read the store");
            break;
        }
        const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
        if (words.size() != 4 || words[1].toInt() != SiblingKeys) {
            state.SkipWithError("the child read something else");
            break;
        }
        const double seconds = words[3].toDouble() / 1e6;
        state.SetIterationTime(seconds);
        reads.push_back(seconds * 1000);
    }
    if (!reads.empty()) {
        std::sort(reads.begin(), reads.end());
        state.counters["median_ms"] = reads[reads.size() / 2];
        state.counters["target_ms"] = 1000;
    }
    state.counters["MB"] = static_cast<double>(QFile(path).size()) / 1e6;
}
BENCHMARK(BM_ReadStore50MBCold)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

void BM_WriteOneValueInto50MB(benchmark::State& state)
{
    RegistryStore store(BigStore());
    // A new value every time, also over repetitions, so the file is saved.
    static quint32 scale = 0;
    const long faults = PageFaults();
    const QString key = Parent + QStringLiteral("\\Map 28500");
    for (auto _ : state)
        store.WriteDWord(RegistryRoot::CurrentUser, key, QStringLiteral("Scale"), ++scale);
    Count(state, store.FilePath(), faults);
}
BENCHMARK(BM_WriteOneValueInto50MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], ColdReadFlag) == 0)
        return ReadOnceInThisProcess(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
