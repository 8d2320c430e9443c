// The hotspot editor's edits, each against a floor that does the least the
// same job needs:
// - a drag step: a pointer move while a 100-vertex polygon is dragged on
//   the World map at 500 %, from the mouse event to the end of the
//   repaint, against the repaint of the same figure's area alone;
// - committing a hotspot into a working copy of 10,000 lines (name checks
//   with the name prompt answered, line write, tree node), against adding
//   the same line to a sorted list of 10,000 lines;
// - the report of 10,000 lines to a file, against writing those lines
//   themselves to a file;
// - removing the loaded picture with its 3,000 hotspots from a working
//   copy of 10,000 lines, against deleting those lines from a sorted list
//   and the picture's row (with its 3,000 children) from a plain Qt tree
//   view showing the same nodes.

#include "HotspotLines.h"
#include "BenchRatios.h"
#include "CustomPictoz.h"
#include "EditorGeometry.h"
#include "EditorScene.h"
#include "HSEdit.h"
#include "HotspotReport.h"
#include "Pictoz.h"
#include "core/AtomicFile.h"
#include "core/ProgramFolder.h"
#include "gui/Dialogs.h"
#include "gui/PaintBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <cmath>
#include <memory>

namespace {

// Answers the name prompt; everything else as a user pressing OK.
class ScriptedDialogs final : public IDialogs {
public:
    QString Name;
    int MessageDlg(const QString&, TMsgDlgType, TMsgDlgButtons) override { return mrYes; }
    int MessageBox(const QString&, const QString&, TMsgDlgButtons) override { return mrOk; }
    void ShowMessage(const QString&) override {}
    void ShowException(const QString& message) override { Failures << message; }
    bool InputQuery(const QString&, const QString&, QString& value) override
    {
        value = Name;
        return true;
    }
    std::optional<QString> OpenFileName(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFileName(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QFont> ChooseFont(const QFont&) override { return std::nullopt; }
    std::optional<QColor> ChooseColor(const QColor&) override { return std::nullopt; }
    QStringList Failures;
};

// A 100-vertex polygon around (cx, cy) of radius r, picture pixels.
QString Circle(const QString& picture, const QString& name, int cx, int cy, int r)
{
    QString line = picture + u'/' + name + QStringLiteral("=100;");
    for (int i = 0; i < 100; ++i) {
        const double a = 2 * M_PI * i / 100;
        line += QStringLiteral("%1,%2;").arg(cx + int(r * std::cos(a))).arg(cy + int(r * std::sin(a)));
    }
    return line;
}

// The World map set as the main window holds it, with the polygon added.
std::unique_ptr<TPictozones> WorldWithPolygon()
{
    auto zones = std::make_unique<TPictozones>();
    const QString folder = ProgramFolder() + QStringLiteral("World/");
    zones->SetPicturesDir(folder);
    zones->LoadHotspots(folder + QStringLiteral("World.hsf"));
    zones->HotspotsDef().Add(Circle(QStringLiteral("World.jpg"), QStringLiteral("Bench"), 80, 70, 40));
    zones->SetAutoScalePanel(true);
    zones->LoadPicture(QStringLiteral("World.jpg"));
    return zones;
}

std::unique_ptr<THSEditForm> OpenAt500(TCustomPictozones& zones)
{
    auto editor = std::make_unique<THSEditForm>(nullptr, zones);
    editor->WithSave = true;
    editor->show();
    editor->SetZoom(500);
    editor->ScrollBox()->horizontalScrollBar()->setValue(0);
    editor->ScrollBox()->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    return editor;
}

// Counts the paints a widget receives: every step must reach the paint
// handler, or the figure would be measured without its repaint.
struct PaintCount : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        Paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

void SendMove(QWidget* area, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), area->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(area, &move);
}

void BM_EditorDragStep(benchmark::State& state)
{
    if (!QFile::exists(ProgramFolder() + QStringLiteral("World/World.jpg"))) {
        state.SkipWithError("the World map is not beside the program");
        return;
    }
    const std::unique_ptr<TPictozones> zones = WorldWithPolygon();
    const std::unique_ptr<THSEditForm> editor = OpenAt500(*zones);
    TPaintBox* area = editor->PaintBox1();
    const QPoint centre(400, 350); // the polygon's centre at 500 %
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(centre), area->mapToGlobal(QPointF(centre)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    if (!editor->State().Moving || editor->State().CurrentRegion.Count != 100) {
        state.SkipWithError("the press did not take the polygon");
        return;
    }
    PaintCount count;
    area->installEventFilter(&count);
    int step = 0;
    for (auto _ : state) {
        // One picture pixel right, then back.
        SendMove(area, centre + QPoint(++step % 2 ? 5 : 0, 0));
        QApplication::processEvents();
    }
    if (count.Paints < state.iterations())
        state.SkipWithError("the picture area was not painted at every step");
    state.counters["vertices"] = editor->State().CurrentRegion.Count;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(centre), area->mapToGlobal(QPointF(centre)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &release);
}
BENCHMARK(BM_EditorDragStep)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The floor: the area that the figure covers, repainted with nothing
// moved.
void BM_EditorFigureRepaint(benchmark::State& state)
{
    if (!QFile::exists(ProgramFolder() + QStringLiteral("World/World.jpg"))) {
        state.SkipWithError("the World map is not beside the program");
        return;
    }
    const std::unique_ptr<TPictozones> zones = WorldWithPolygon();
    const std::unique_ptr<THSEditForm> editor = OpenAt500(*zones);
    THotspotRecord rec;
    QString picture;
    DecodeHotspot(Circle(QStringLiteral("World.jpg"), QStringLiteral("Bench"), 80, 70, 40), picture, rec, true);
    const QRect bounds = FigureBounds(rec, 500).adjusted(-5, 0, 5, 0);
    PaintCount count;
    editor->PaintBox1()->installEventFilter(&count);
    for (auto _ : state) {
        editor->PaintBox1()->update(bounds);
        QApplication::processEvents();
    }
    if (count.Paints < state.iterations())
        state.SkipWithError("the picture area was not painted at every step");
}
BENCHMARK(BM_EditorFigureRepaint)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_EditorCommit10k(benchmark::State& state)
{
    QTemporaryDir folder;
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.save(folder.filePath("map050.bmp"));
    TPictozones zones;
    zones.HotspotsDef().AddStrings(ManyHotspotLines(QStringLiteral("bmp")));
    zones.SetPicturesDir(folder.path());
    zones.SetAutoScalePanel(true);
    zones.LoadPicture(QStringLiteral("map050.bmp"));
    auto editor = std::make_unique<THSEditForm>(nullptr, zones);
    editor->show();
    QApplication::processEvents();
    ScriptedDialogs dialogs;
    const ScopedDialogs scope(dialogs);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        THotspotRecord& rec = editor->State().CurrentRegion;
        rec.Clear();
        rec.Kind = THotspotKind::hkEllipse;
        rec.Count = 4;
        rec.P(1) = QPoint(5, 5);
        rec.P(2) = QPoint(40, 5);
        rec.P(3) = QPoint(40, 30);
        rec.P(4) = QPoint(5, 30);
        // Among the picture's own names, so the duplicate scan is real.
        dialogs.Name = QStringLiteral("Place %1b").arg(n++ % 100, 3, 10, QChar(u'0'));
        state.ResumeTiming();
        editor->CommitHotspot();
        state.PauseTiming();
        editor->DeleteSelectedHotspot();
        state.ResumeTiming();
    }
    if (!dialogs.Failures.isEmpty() || editor->WorkCopy()->HotspotsDef().Count() != 10000)
        state.SkipWithError("the commits did not work out");
    state.counters["lines"] = editor->WorkCopy()->HotspotsDef().Count();
}
BENCHMARK(BM_EditorCommit10k)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SortedListAdd10k(benchmark::State& state)
{
    TStringList lines(true);
    lines.AddStrings(ManyHotspotLines(QStringLiteral("bmp")));
    int n = 0;
    for (auto _ : state) {
        const QString line = QStringLiteral("map050.bmp/Place %1b=-3;5,5;40,30;").arg(n++ % 100, 3, 10, QChar(u'0'));
        const int at = lines.AddObject(line, 0);
        state.PauseTiming();
        lines.Delete(at);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortedListAdd10k)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Report10kToFile(benchmark::State& state)
{
    QTemporaryDir folder;
    TStringList lines(true);
    lines.AddStrings(ManyHotspotLines(QStringLiteral("bmp")));
    const TReportHeading heading = ReportHeading(QStringLiteral("Bench"), QDate(2026, 12, 17));
    for (auto _ : state)
        SaveHotspotReport(folder.filePath("report.txt"), heading, lines);
    state.counters["lines"] = lines.Count();
}
BENCHMARK(BM_Report10kToFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Lines10kToFile(benchmark::State& state)
{
    QTemporaryDir folder;
    TStringList lines(true);
    lines.AddStrings(ManyHotspotLines(QStringLiteral("bmp")));
    for (auto _ : state) {
        QString text;
        for (int i = 0; i < lines.Count(); ++i)
            text += lines[i] + QStringLiteral("\r\n");
        SaveFileAtomically(folder.filePath("lines.txt"), text.toUtf8());
    }
}
BENCHMARK(BM_Lines10kToFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 7,000 lines on 70 pictures and 3,000 on "big.bmp", sorted among them.
QStringList LinesWithABigPicture()
{
    QStringList lines = ManyHotspotLines(QStringLiteral("bmp")).mid(0, 7000);
    for (int h = 0; h < 3000; ++h)
        lines << QStringLiteral("big.bmp/Place %1=-1;%2,%3;%4,%5;")
                     .arg(h, 4, 10, QChar(u'0'))
                     .arg(h % 390)
                     .arg(h % 50)
                     .arg(h % 390 + 8)
                     .arg(h % 50 + 8);
    return lines;
}

void BM_EditorRemovePicture3000(benchmark::State& state)
{
    QTemporaryDir folder;
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.save(folder.filePath("big.bmp"));
    const QStringList lines = LinesWithABigPicture();
    ScriptedDialogs dialogs;
    const ScopedDialogs scope(dialogs);
    int left = -1;
    for (auto _ : state) {
        state.PauseTiming();
        TPictozones zones;
        zones.HotspotsDef().AddStrings(lines);
        zones.SetPicturesDir(folder.path());
        zones.SetAutoScalePanel(true);
        zones.LoadPicture(QStringLiteral("big.bmp"));
        auto editor = std::make_unique<THSEditForm>(nullptr, zones);
        editor->WithSave = true;
        editor->show();
        QApplication::processEvents();
        THSTreeNode* root = editor->Tree().FirstNode();
        THSTreeNode* picture = nullptr;
        for (int i = 0; root && i < root->Count(); ++i)
            if (root->Child(i)->Text() == QStringLiteral("big.bmp"))
                picture = root->Child(i);
        if (!picture || picture->Count() != 3000) {
            state.SkipWithError("the picture's node was not made");
            return;
        }
        editor->SetSelectedNode(picture);
        state.ResumeTiming();
        editor->HotspotRemoveImageClick();
        QApplication::processEvents(); // the tree's repaint
        state.PauseTiming();
        left = editor->WorkCopy()->HotspotsDef().Count();
        editor.reset();
        state.ResumeTiming();
    }
    if (left != 7000 || !dialogs.Failures.isEmpty())
        state.SkipWithError("the picture's lines did not go");
    state.counters["lines left"] = left;
}
BENCHMARK(BM_EditorRemovePicture3000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor: the same lines out of a sorted list, and the picture's row
// with its children out of a shown Qt tree view of the same nodes.
void BM_ListAndTreeRemoveRun3000(benchmark::State& state)
{
    const QStringList lines = LinesWithABigPicture();
    for (auto _ : state) {
        state.PauseTiming();
        TStringList list(true);
        list.AddStrings(lines);
        QStandardItemModel model;
        QStandardItem* root = new QStandardItem(QStringLiteral("root"));
        model.appendRow(root); // the model owns it
        QStandardItem* picture = nullptr;
        QString previous;
        for (int i = 0; i < list.Count(); ++i) {
            const QString name = PictureOfKey(list[i]);
            if (!picture || name != previous) {
                picture = new QStandardItem(name);
                root->appendRow(picture);
                previous = name;
            }
            picture->appendRow(new QStandardItem(list[i].mid(name.size() + 1)));
        }
        int row = -1;
        for (int i = 0; i < root->rowCount(); ++i)
            if (root->child(i)->text() == QStringLiteral("big.bmp"))
                row = i;
        // Expanded as the editor shows it: the root and the loaded picture.
        QTreeView view;
        view.setModel(&model);
        view.expand(root->index());
        view.expand(root->child(row)->index());
        view.show();
        QApplication::processEvents();
        const int first = list.IndexOf(QStringLiteral("big.bmp/Place 0000=-1;0,0;8,8;"));
        state.ResumeTiming();
        list.Delete(first, 3000);
        root->removeRow(row);
        QApplication::processEvents();
        state.PauseTiming();
        if (list.Count() != 7000)
            state.SkipWithError("the run did not go");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListAndTreeRemoveRun3000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nmedians, ours / floor:\n");
    reporter.PrintRatio("drag step / repaint of the figure's area", "BM_EditorDragStep", "BM_EditorFigureRepaint");
    reporter.PrintRatio("commit / sorted list add", "BM_EditorCommit10k", "BM_SortedListAdd10k");
    reporter.PrintRatio("report / the lines alone", "BM_Report10kToFile", "BM_Lines10kToFile");
    reporter.PrintRatio("remove a picture of 3,000 / list and tree", "BM_EditorRemovePicture3000",
                        "BM_ListAndTreeRemoveRun3000");
    benchmark::Shutdown();
    return 0;
}
