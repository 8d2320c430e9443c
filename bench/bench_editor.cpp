// The hotspot editor on the World map set (300 hotspots on a 2400 x 1019
// picture), offscreen: opening it to its first painted window, cold and
// warm; one repaint of the picture area after a pointer move with every
// outline shown, at 100 % and 500 %; filling the explorer for 10,000 lines
// on 100 pictures and choosing a node; and the memory the editor takes at
// 500 % beyond the main window showing the same map.

#include "ShippedFolders.h"
#include "HotspotLines.h"
#include "ProcessStatus.h"
#include "HSEdit.h"
#include "Pictoz.h"
#include "PictozonesScrollBox.h"
#include "ProgressForm.h"
#include "ZarnpickForms.h"
#include "core/ProgramFolder.h"
#include "gui/PaintBox.h"
#include "browse/uListBrowseMaps.h"
#include "settings/uZarnController.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The World map as the main window's picture component holds it.
std::unique_ptr<TPictozones> WorldMap()
{
    auto zones = std::make_unique<TPictozones>();
    const QString folder = ProgramFolder() + QStringLiteral("World/");
    zones->SetPicturesDir(folder);
    zones->LoadHotspots(folder + QStringLiteral("World.hsf"));
    zones->SetAutoScalePanel(true);
    zones->LoadPicture(QStringLiteral("World.jpg"));
    return zones;
}

// What EditHotspots does up to the first paint of the editor.
std::unique_ptr<THSEditForm> OpenEditor(TCustomPictozones& zones)
{
    auto editor = std::make_unique<THSEditForm>(nullptr, zones);
    editor->WithSave = true;
    editor->show();
    editor->repaint();
    editor->PaintBox1()->repaint();
    return editor;
}

// A program folder holding the World map set only.
void CopyWorld(const QString& folder)
{
    CopyShippedFolders(folder, {QStringLiteral("Components"), QStringLiteral("World")});
}

// Zarnpick started on a program folder holding the World map set only:
// its windows made, the main window showing the World map.
class WorldProgram {
public:
    WorldProgram()
    {
        CopyWorld(FFolder.path() + u'/');
        FProgram = std::make_unique<ScopedProgramFolder>(FFolder.path());
        CreateSettings(FStore.filePath("registry.reg"), ProgramFolder());
        FForms = std::make_unique<TZarnpickForms>();
        TListBrowseMaps* main = FForms->Forms().ListBrowseMaps;
        main->show();
        main->repaint();
        if (TPictozonesScrollBox* box = main->CurrentPictozone())
            box->Pictozones()->PaintBox()->repaint();
        QApplication::processEvents();
    }
    ~WorldProgram()
    {
        FForms->Forms().ListBrowseMaps->hide();
        FForms.reset();
        DestroySettings();
    }
    // The shown map's component; null unless it is the World map.
    TPictozones* Map() const
    {
        TPictozonesScrollBox* box = FForms->Forms().ListBrowseMaps->CurrentPictozone();
        if (!box || box->Pictozones()->PictureFilename() != QStringLiteral("World.jpg"))
            return nullptr;
        return box->Pictozones();
    }

private:
    QTemporaryDir FFolder;
    std::unique_ptr<ScopedProgramFolder> FProgram;
    QTemporaryDir FStore;
    std::unique_ptr<TZarnpickForms> FForms;
};

// From the main window showing the World map, as Edit Hotspots opens it.
void OpenToFirstPaint(benchmark::State& state)
{
    const WorldProgram program;
    TPictozones* map = program.Map();
    if (!map) {
        state.SkipWithError("the World map was not shown: is it beside the program?");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<THSEditForm> editor = OpenEditor(*map);
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
// The first opening of the run (the main window is up), then later ones.
BENCHMARK(OpenToFirstPaint)->Name("BM_EditorOpenCold")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OpenToFirstPaint)->Name("BM_EditorOpenWarm")->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EditorRepaintAfterPointerMove(benchmark::State& state)
{
    const int zoom = static_cast<int>(state.range(0));
    const std::unique_ptr<TPictozones> zones = WorldMap();
    const std::unique_ptr<THSEditForm> editor = OpenEditor(*zones);
    editor->HotspotShowAllClick();
    editor->SetZoom(zoom);
    // The middle of the map: Europe, Africa and Asia at 500 %.
    QScrollArea* box = editor->ScrollBox();
    box->horizontalScrollBar()->setValue(box->horizontalScrollBar()->maximum() / 2);
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum() / 3);
    QApplication::processEvents();
    // Painted for real: every iteration must reach the paint handler.
    struct PaintCount : QObject {
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            Paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } count;
    TPaintBox* area = editor->PaintBox1();
    area->installEventFilter(&count);
    int x = 0;
    for (auto _ : state) {
        editor->PaintBox1MouseMove(0, box->horizontalScrollBar()->value() + 100 + (x++ % 50), 200);
        // The visible part of the picture area, as an expose repaints it.
        area->repaint();
    }
    if (count.Paints < state.iterations())
        state.SkipWithError("the picture area was not painted");
    state.counters["outlines"] = editor->Regions().Count();
    state.counters["area_px"] = double(box->viewport()->width()) * box->viewport()->height();
}
BENCHMARK(BM_EditorRepaintAfterPointerMove)
    ->Arg(25)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_EditorTreeFill10k(benchmark::State& state)
{
    TStringList lines(true);
    lines.AddStrings(ManyHotspotLines(QStringLiteral("jpg")));
    QWidget window;
    QTreeView view(&window);
    THSTreeModel tree;
    view.setModel(&tree);
    window.show();
    for (auto _ : state) {
        state.PauseTiming();
        tree.Clear();
        THSTreeNode* root = tree.AddChild(nullptr, QString());
        state.ResumeTiming();
        // As the editor fills it: with its progress window, letting
        // window messages run as the bar moves.
        TProgressForm progress(&window, QStringLiteral("Loading Hotspots..."));
        progress.show();
        FillTree(tree, root, lines, QStringLiteral("map000.jpg"),
                 [&](int line, int count) { return progress.Step(int(qint64(line) * 100 / count) - 1); });
        view.expand(tree.IndexOf(root));
        view.repaint();
    }
    state.counters["nodes"] = tree.Count();
}
BENCHMARK(BM_EditorTreeFill10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EditorSelectNode(benchmark::State& state)
{
    QTemporaryDir folder;
    QImage picture(400, 60, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.save(folder.filePath("map000.bmp"));
    TPictozones zones;
    QStringList lines = ManyHotspotLines(QStringLiteral("jpg"));
    for (QString& line : lines)
        line.replace(QStringLiteral("map000.jpg/"), QStringLiteral("map000.bmp/"));
    zones.HotspotsDef().AddStrings(lines);
    zones.SetPicturesDir(folder.path());
    zones.SetAutoScalePanel(true);
    zones.LoadPicture(QStringLiteral("map000.bmp"));
    const std::unique_ptr<THSEditForm> editor = OpenEditor(zones);
    QApplication::processEvents();
    // Hotspots of the loaded picture (selected with grab squares) and of
    // others (coordinates only), in turn.
    const int nodes = editor->Tree().Count();
    int n = 0;
    for (auto _ : state) {
        n = (n + 37) % nodes;
        editor->SetSelectedNode(editor->Tree().Item(n));
        editor->SetSelectedNode(editor->Tree().Item(2 + n % 100));
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["regions"] = editor->Regions().Count();
}
BENCHMARK(BM_EditorSelectNode)->Unit(benchmark::kMicrosecond);

void BM_EditorMemoryAt500(benchmark::State& state)
{
    const WorldProgram program;
    TPictozones* map = program.Map();
    if (!map) {
        state.SkipWithError("the World map was not shown");
        return;
    }
    const long mainOnly = ResidentKiB();
    long withEditor = 0;
    for (auto _ : state) {
        std::unique_ptr<THSEditForm> editor = OpenEditor(*map);
        editor->HotspotShowAllClick();
        editor->SetZoom(500);
        // Scrolled over the whole map, as a user looking around would.
        QScrollArea* area = editor->ScrollBox();
        for (int step = 0; step <= 4; ++step) {
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum() * step / 4);
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() * step / 4);
            editor->PaintBox1()->repaint();
        }
        QApplication::processEvents();
        withEditor = std::max(withEditor, ResidentKiB());
    }
    state.counters["main_KiB"] = double(mainOnly);
    state.counters["editor_at_500_KiB"] = double(withEditor - mainOnly);
}
BENCHMARK(BM_EditorMemoryAt500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

namespace {

// The form the start-up makes and never shows: its share of the start.
void BM_EditorStartUpForm(benchmark::State& state)
{
    for (auto _ : state) {
        auto form = std::make_unique<THSEditForm>();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorStartUpForm)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
