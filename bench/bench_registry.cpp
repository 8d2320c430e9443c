// The settings store at 50 MB: 57,000 sibling keys with a few values each.
// Further down: hostile hand-edited files against ordinary ones.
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

// A start and a close on a hand-edited file (read it; save it with one
// more value, as the close does) against the same on a file of the
// program's own kind and the same size: hostile files cost what ordinary
// ones do. Each iteration times both on fresh copies.
QByteArray OrdinaryStore(qsizetype size)
{
    QByteArray text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\default\\Scales]\n";
    for (int i = 0; text.size() < size; ++i)
        text += "\"Picture " + QByteArray::number(i) + ".jpg\"=dword:00000064\n";
    return text;
}

// 4,000 chains 512 deep: each header names a key below 511 others.
QByteArray DeepChains(qsizetype)
{
    QByteArray text = "REGEDIT4\n\n";
    for (int i = 0; i < 4000; ++i)
        text += "[HKEY_CURRENT_USER\\" + QByteArray::number(i) + QByteArray("\\a").repeated(511) + "]\n";
    return text;
}

// Chains as deep as keys may be, of one-character names.
QByteArray Chains32(qsizetype size)
{
    QByteArray text = "REGEDIT4\n\n";
    for (int i = 0; text.size() < size; ++i)
        text += "[HKEY_USERS\\" + QByteArray::number(i) + QByteArray("\\a").repeated(31) + "]\n";
    return text;
}

// One key of one long text.
QByteArray OneLongText(qsizetype size)
{
    return "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Big]\n\"Big\"=\"" + QByteArray(size - 60, 'x') + "\"\n";
}

double StartAndClose(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    QFile::remove(path + QStringLiteral(".bak"));
    const auto start = std::chrono::steady_clock::now();
    RegistryStore store(path);
    store.Reload();
    store.StageValue(RegistryRoot::LocalMachine, u"Software\\Brightmoor\\Zarnpick\\default\\Forms",
                     QStringLiteral("Left"), 1u);
    store.CommitStaged();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HostileStoreAgainstOrdinary(benchmark::State& state, QByteArray (*make)(qsizetype))
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    const QByteArray hostile = make(state.range(0) << 20);
    const QByteArray ordinary = OrdinaryStore(hostile.size());
    std::vector<double> ratios;
    for (auto _ : state) {
        const double reference = StartAndClose(path, ordinary);
        const double seconds = StartAndClose(path, hostile);
        state.SetIterationTime(seconds);
        ratios.push_back(seconds / reference);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["target"] = 2;
    state.counters["MB"] = static_cast<double>(hostile.size()) / 1e6;
}
BENCHMARK_CAPTURE(BM_HostileStoreAgainstOrdinary, deep_chains_512, DeepChains)
    ->Arg(4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_HostileStoreAgainstOrdinary, chains_32, Chains32)
    ->Arg(4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_HostileStoreAgainstOrdinary, one_long_text, OneLongText)
    ->Arg(60)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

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
