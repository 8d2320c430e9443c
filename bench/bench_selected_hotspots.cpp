// Options > Selected Hotspots on a map set whose hotspot file holds 100,000
// names. One tick of a target while the file's own box is unticked (the
// dialog then includes or excludes every name of the list), against the
// dialog filling its list with those names (the file chosen in the tree),
// both timed in each round of the same run; and the list filled again once
// the tick has excluded every other name, against the plain fill. Each
// prints the medians of its rounds and their ratio (target: about 1). The
// quiz's level start, taking those exclusions out of its candidates, is
// measured against the fill as well.

#include "ShippedFolders.h"
#include "dialogs/uOptionsForm.h"
#include "quiz/uOvalButtonsPanelDraw.h"
#include "settings/uZarnController.h"
#include "trees/uHSFTreeView.h"
#include "trees/uZarnListView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kNames = 100000;

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A program folder with the tree's icons and Places/Places.hsf: one
// rectangle per name, all names distinct. The tree then reads
// Maps(0) Places/(1) Places.hsf(2).
class SelectedHotspots {
public:
    SelectedHotspots()
    {
        CopyShippedFolders(Folder(), {QStringLiteral("Components")});
        QDir().mkpath(Folder() + QStringLiteral("Places"));
        QFile file(Folder() + QStringLiteral("Places/Places.hsf"));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        for (int i = 0; i < kNames; ++i)
            file.write(QStringLiteral("World.jpg/Place %1=-1;%2,%3;%4,%5;\r\n")
                           .arg(i)
                           .arg(i % 2300)
                           .arg(i % 1000)
                           .arg(i % 2300 + 30)
                           .arg(i % 1000 + 15)
                           .toUtf8());
        file.close();
        FProgram = std::make_unique<ScopedProgramFolder>(FFolder.path());
        CreateSettings(FStore.filePath(QStringLiteral("registry.reg")), Folder());
        FForm = std::make_unique<TOptionsForm>(*ZarnController, *AppRegistry);
        FForm->show();
        FTree = FForm->findChild<THSFTreeView*>(QStringLiteral("MapTree"));
        FList = FForm->findChild<TZarnListView*>(QStringLiteral("HotspotList"));
        if (!FTree || !FList || FTree->Count() != 3)
            qFatal("the dialog does not show the map set");
    }
    ~SelectedHotspots()
    {
        FForm.reset();
        DestroySettings();
    }
    SelectedHotspots(const SelectedHotspots&) = delete;
    SelectedHotspots& operator=(const SelectedHotspots&) = delete;

    QString Folder() const { return FFolder.path() + u'/'; }

    // The file chosen in the tree (from its folder), as a click does: the
    // dialog reads it and fills its list. Returns the milliseconds taken.
    double ChooseFile()
    {
        FTree->SetSelected(FTree->Item(1));
        const auto start = std::chrono::steady_clock::now();
        FTree->SetSelected(FTree->Item(2));
        const double ms = MsSince(start);
        if (FList->count() != kNames)
            qFatal("the list shows %d names", FList->count());
        return ms;
    }
    // The file's own box, clicked by the user.
    void SetFileTicked(bool ticked)
    {
        FTree->Item(2)->setData(0, Qt::CheckStateRole, ticked ? Qt::Checked : Qt::Unchecked);
    }
    // One target's box ticked by the user. Returns the milliseconds taken.
    double TickTarget(int index)
    {
        const auto start = std::chrono::steady_clock::now();
        FList->Item(index)->SetChecked(true);
        return MsSince(start);
    }

private:
    QTemporaryDir FFolder;
    QTemporaryDir FStore;
    std::unique_ptr<ScopedProgramFolder> FProgram;
    std::unique_ptr<TOptionsForm> FForm;
    THSFTreeView* FTree = nullptr;
    TZarnListView* FList = nullptr;
};

// Each round: no exclusions, the file chosen (the fill, timed); its box
// unticked; one target ticked (timed): the file is ticked again and every
// other name of the list excluded.
void BM_TickOneTargetOf100kAgainstTheFill(benchmark::State& state)
{
    SelectedHotspots dialog;
    std::vector<double> fills;
    std::vector<double> ticks;
    for (auto _ : state) {
        ZarnController->ExcludedTargets.clear();
        dialog.SetFileTicked(true);
        fills.push_back(dialog.ChooseFile());
        dialog.SetFileTicked(false);
        const double tick = dialog.TickTarget(kNames / 2);
        ticks.push_back(tick);
        state.SetIterationTime(tick / 1000);
        if (ZarnController->ExcludedTargets.size() != kNames - 1) {
            state.SkipWithError("the tick did not exclude every other name");
            break;
        }
    }
    state.counters["fill_ms"] = Median(fills);
    state.counters["tick_ms"] = Median(ticks);
    state.counters["tick_per_fill"] = Median(ticks) / Median(fills);
}
BENCHMARK(BM_TickOneTargetOf100kAgainstTheFill)->Unit(benchmark::kMillisecond)->UseManualTime();

// Each round: the plain fill (no exclusions), then the fill of the ticked
// file once every name but one is excluded (each name looked up among
// them), both timed.
void BM_FillWith100kExcludedAgainstThePlainFill(benchmark::State& state)
{
    SelectedHotspots dialog;
    QStringList excluded;
    for (int i = 0; i < kNames; ++i)
        if (i != kNames / 2)
            excluded.push_back(QStringLiteral("Place %1").arg(i));
    std::vector<double> plain;
    std::vector<double> fills;
    for (auto _ : state) {
        ZarnController->ExcludedTargets.clear();
        plain.push_back(dialog.ChooseFile());
        ZarnController->ExcludedTargets = excluded;
        const double fill = dialog.ChooseFile();
        fills.push_back(fill);
        state.SetIterationTime(fill / 1000);
    }
    state.counters["plain_fill_ms"] = Median(plain);
    state.counters["excluded_fill_ms"] = Median(fills);
    state.counters["excluded_per_plain"] = Median(fills) / Median(plain);
}
BENCHMARK(BM_FillWith100kExcludedAgainstThePlainFill)->Unit(benchmark::kMillisecond)->UseManualTime();

// The quiz's level start takes the excluded names out of its candidates
// (here every name of the file but one), against the dialog's plain fill,
// both timed in each round.
void BM_QuizCandidatesWith100kExcludedAgainstTheFill(benchmark::State& state)
{
    SelectedHotspots dialog;
    QStringList candidates, excluded;
    for (int i = 0; i < kNames; ++i) {
        candidates.push_back(QStringLiteral("Place %1").arg(i));
        if (i != kNames / 2)
            excluded.push_back(QStringLiteral("PLACE %1").arg(i));
    }
    ZarnController->ExcludedTargets.clear();
    std::vector<double> fills;
    std::vector<double> takes;
    for (auto _ : state) {
        fills.push_back(dialog.ChooseFile());
        const auto start = std::chrono::steady_clock::now();
        const QStringList left = WithoutExcluded(candidates, excluded);
        const double ms = MsSince(start);
        takes.push_back(ms);
        state.SetIterationTime(ms / 1000);
        if (left.size() != 1) {
            state.SkipWithError("the exclusions left more than one name");
            break;
        }
    }
    state.counters["fill_ms"] = Median(fills);
    state.counters["exclusions_ms"] = Median(takes);
    state.counters["exclusions_per_fill"] = Median(takes) / Median(fills);
}
BENCHMARK(BM_QuizCandidatesWith100kExcludedAgainstTheFill)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
