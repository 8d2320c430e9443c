// Start-up with many map sets: the main window to its first frame
// (offscreen, in process, the event loop running as in the program) with a
// program folder of the sample maps alone, and with 1,000 and 2,000 more
// small generated sets (a folder each with a labelled and an unlabelled
// ".jpg" and a hotspot file). Starts are interleaved, round by round; the
// medians give the time 1,000 sets add to a start and how that grows at
// 2,000 sets, which prints beside its target. The tree's rebuild by Refresh
// is measured the same way.

#include "ShippedFolders.h"
#include "ZarnpickForms.h"
#include "browse/uListBrowseMaps.h"
#include "core/ProgramFolder.h"
#include "gui/FirstFrame.h"
#include "settings/uZarnController.h"
#include "trees/uPictozonesTreeView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kRounds = 7;
constexpr double kTargetExtraMs = 300;  // 1,000 sets add at most this
constexpr double kTargetGrowth = 2.2;   // 2,000 sets add at most this times as much
const int kSetCounts[] = {0, 1000, 2000};

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The sample maps of the program folder beside this benchmark, and sets
// more small ones. folder ends with "/".
bool MakeProgramFolder(const QString& folder, int sets)
{
    CopyShippedFolders(folder, {QStringLiteral("Components"), QStringLiteral("Africa"), QStringLiteral("Americas"),
                                QStringLiteral("Asia"), QStringLiteral("Europe"), QStringLiteral("Oceania"),
                                QStringLiteral("USA"), QStringLiteral("World")});
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    {
        QFile scratch(folder + QStringLiteral("small.jpg"));
        if (!picture.save(&scratch, "JPG"))
            return false;
    }
    QFile small(folder + QStringLiteral("small.jpg"));
    if (!small.open(QIODevice::ReadOnly))
        return false;
    jpeg = small.readAll();
    small.close();
    small.remove();
    for (int i = 1; i <= sets; ++i) {
        const QString name = QStringLiteral("Set%1").arg(i, 4, 10, QChar(u'0'));
        const QString dir = folder + name + u'/';
        const QByteArray lines = (name + QStringLiteral(".jpg/Square=-1;10,10;30,30;\r\n") + name +
                                  QStringLiteral(".jpg/Other=-1;40,10;60,30;\r\n"))
                                     .toUtf8();
        if (!QDir().mkpath(dir) || !WriteBytes(dir + name + QStringLiteral(".jpg"), jpeg) ||
            !WriteBytes(dir + name.chopped(1) + QStringLiteral("m.jpg"), jpeg) ||
            !WriteBytes(dir + name + QStringLiteral(".hsf"), lines))
            return false;
    }
    return true;
}

struct TStartTimes {
    double FirstFrameMs = 0; // from the settings to the first frame
    double RefreshMs = 0;    // Refresh: hotspot files rescanned, tree and boxes anew
    bool Shown = false;
};

// One start as the program makes it: settings, the main window (scan of the
// hotspot files, tree), shown, the event loop until its first frame.
TStartTimes StartOnce(const QString& folder)
{
    const ScopedProgramFolder program(folder);
    QTemporaryDir store;
    TStartTimes times;
    QElapsedTimer clock;
    clock.start();
    CreateSettings(store.filePath("registry.reg"), ProgramFolder());
    {
        TZarnpickForms forms(TZarnpickForms::TStart::MainWindowFirst);
        TListBrowseMaps* main = forms.Forms().ListBrowseMaps;
        bool framed = false;
        RunFirstAfterFirstFrame(*main, [&framed] { framed = true; });
        main->show();
        while (!framed)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        times.FirstFrameMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        times.Shown = main->CurrentPictozone() != nullptr;
        forms.MakeTheRest();
        QApplication::processEvents();
        clock.restart();
        main->SpeedButton4Click();
        QApplication::processEvents();
        times.RefreshMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        times.Shown = times.Shown && main->CurrentPictozone() != nullptr;
        main->hide();
    }
    DestroySettings();
    return times;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartWithManyMapSets(benchmark::State& state)
{
    std::vector<QTemporaryDir> folders(std::size(kSetCounts));
    for (size_t i = 0; i < folders.size(); ++i)
        if (!MakeProgramFolder(folders[i].path() + u'/', kSetCounts[i])) {
            state.SkipWithError("cannot build the program folders");
            return;
        }
    std::map<int, std::vector<double>> start, refresh;
    bool shown = true;
    for (auto _ : state) {
        // One start unmeasured: the first in a process loads what every
        // later one finds loaded.
        StartOnce(folders[0].path() + u'/');
        for (int round = 0; round < kRounds; ++round)
            for (size_t k = 0; k < folders.size(); ++k) {
                // The order turns round by round, so no size always follows another.
                const size_t i = (k + static_cast<size_t>(round)) % folders.size();
                const TStartTimes times = StartOnce(folders[i].path() + u'/');
                start[kSetCounts[i]].push_back(times.FirstFrameMs);
                refresh[kSetCounts[i]].push_back(times.RefreshMs);
                shown = shown && times.Shown;
            }
    }
    if (!shown)
        state.SkipWithError("a start showed no map");
    const auto report = [&](const char* what, std::map<int, std::vector<double>>& times, const char* key) {
        const double base = Median(times[0]);
        const double extra1000 = Median(times[1000]) - base;
        const double extra2000 = Median(times[2000]) - base;
        std::printf("%s, medians of %d: sample maps %.0f ms, with 1,000 more sets %.0f ms, with 2,000 %.0f ms\n",
                    what, kRounds, base, Median(times[1000]), Median(times[2000]));
        std::printf("  time 1,000 sets add: %.0f ms (target <= %.0f ms)\n", extra1000, kTargetExtraMs);
        std::printf("  time 2,000 sets add / time 1,000 add: %.2f (target <= %.1f)\n", extra2000 / extra1000,
                    kTargetGrowth);
        state.counters[std::string(key) + "_extra_1000_ms"] = extra1000;
        state.counters[std::string(key) + "_growth_2000"] = extra2000 / extra1000;
    };
    report("Start to the first frame", start, "start");
    report("Refresh (hotspot files rescanned, tree and boxes anew)", refresh, "refresh");
}
BENCHMARK(BM_StartWithManyMapSets)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
