// Memory while browsing: the main window on the sample maps laid beside this
// program, each map set shown in turn (picture, tabs, hotspot list), round
// after round. Once the picture cache is full, more rounds must not make the
// process grow: prints the resident memory added by 100 rounds and by 100
// more, and what the shown boxes hold of names, beside the targets.

#include "PictozonesScrollBox.h"
#include "ProcessStatus.h"
#include "ZarnpickForms.h"
#include "browse/uListBrowseMaps.h"
#include "core/ProgramFolder.h"
#include "settings/uZarnController.h"
#include "trees/uPictozonesTreeView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

constexpr int kWarmRounds = 3; // the picture cache is full after the first
constexpr int kMeasuredRounds = 100;
constexpr double kTargetMiBPer100 = 2.0;

// Resident memory once the heap has given back what it can: what is left
// is what the program holds.
double SettledResidentMiB()
{
    malloc_trim(0);
    return static_cast<double>(ResidentKiB()) / 1024.0;
}

void BM_BrowsingRounds(benchmark::State& state)
{
    QTemporaryDir store; // fresh settings
    CreateSettings(store.filePath("registry.reg"), ProgramFolder());
    double firstGrowth = 0;  // MiB over the first kMeasuredRounds after the warm ones
    double secondGrowth = 0; // and over as many more
    double heldNamesPerRound = 0;
    bool shownAll = true;
    for (auto _ : state) {
        TZarnpickForms forms(TZarnpickForms::TStart::MainWindowFirst);
        TListBrowseMaps* main = forms.Forms().ListBrowseMaps;
        main->show();
        QApplication::processEvents();
        TPictozonesTreeView* tree = main->TreeView();
        // The nodes that show a map: each set's folder (its ".jpg" maps are
        // reached only that way).
        std::vector<TTreeNode*> maps;
        for (TTreeNode* node = tree->FirstNode(); node; node = node->GetNext())
            if (node->Parent() && node->Parent() == tree->FirstNode())
                maps.push_back(node);
        const auto heldNames = [&] {
            qsizetype names = 0;
            for (const TPictozonesScrollBox* box : main->findChildren<TPictozonesScrollBox*>())
                names += box->HeldNameCount();
            return names;
        };
        const auto round = [&] {
            for (TTreeNode* node : maps) {
                tree->SetSelected(node);
                QApplication::processEvents(); // painted as a user sees it
                shownAll = shownAll && main->CurrentPictozone() && main->CurrentPictozone()->Loaded();
            }
        };
        for (int i = 0; i < kWarmRounds; ++i)
            round();
        const double before = SettledResidentMiB();
        const qsizetype namesBefore = heldNames();
        for (int i = 0; i < kMeasuredRounds; ++i)
            round();
        const double middle = SettledResidentMiB();
        for (int i = 0; i < kMeasuredRounds; ++i)
            round();
        firstGrowth = middle - before;
        secondGrowth = SettledResidentMiB() - middle;
        heldNamesPerRound = static_cast<double>(heldNames() - namesBefore) / (2 * kMeasuredRounds);
        state.counters["maps"] = static_cast<double>(maps.size());
        main->close();
    }
    DestroySettings();
    if (!shownAll)
        state.SkipWithError("a map was not shown: are the sample maps beside the program?");
    state.counters["rss_MiB_first_100_rounds"] = firstGrowth;
    state.counters["rss_MiB_next_100_rounds"] = secondGrowth;
    state.counters["names_held_per_round"] = heldNamesPerRound;
    std::printf("resident memory added by %d rounds after %d warm ones: %.2f MiB, by %d more: %.2f MiB "
                "(target < %.0f MiB each)\n",
                kMeasuredRounds, kWarmRounds, firstGrowth, kMeasuredRounds, secondGrowth, kTargetMiBPer100);
    std::printf("hotspot names the boxes hold more per round: %.1f (target 0)\n", heldNamesPerRound);
}
BENCHMARK(BM_BrowsingRounds)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
