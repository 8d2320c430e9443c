// The settings store at 50 MB: 57,000 sibling keys with a few values each.
// Prints the time to read it (what activation does) and to write one value
// into it (a whole transaction: read under the lock, rewrite, save), with
// the page faults of each: the tree of such a file takes about 180 MB, and
// where first touching memory is slow (a virtual machine), they cost more
// than the reading itself.

#include "registry/RegistryStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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
