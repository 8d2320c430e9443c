// Settings written in one activation bracket: 1,000 writes (each reads back
// at once, the file is saved once at the end), against the floor of one
// bracket that writes a single value; the main window's close with 150
// pictures, which stores every picture's zoom in one bracket, against the
// same close with one picture; and a start and a close of the program's
// windows on the sample maps with a settings file of 60,000 values
// (1.8 MB), with how often each reads that file whole (target: at most 2).

#include "ShippedFolders.h"
#include "PictozonesScrollBox.h"
#include "ZarnpickForms.h"
#include "core/ProgramFolder.h"
#include "browse/uListBrowseMaps.h"
#include "trees/uPictozonesTreeView.h"
#include "settings/uZarnController.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void WriteInOneBracket(benchmark::State& state, int writes)
{
    QTemporaryDir dir;
    TKxReg registry(dir.filePath("registry.reg"), "Zarnpick");
    int round = 0;
    for (auto _ : state) {
        ++round; // new values every round, so the file is saved every time
        TRegistryBracket bracket(registry);
        for (int i = 0; i < writes; ++i)
            registry.WriteInteger(QStringLiteral("Scales"), QStringLiteral("map%1.jpg").arg(i % 150), round + i);
    }
}

void BM_Write1000InOneBracket(benchmark::State& state) { WriteInOneBracket(state, 1000); }
BENCHMARK(BM_Write1000InOneBracket)->Unit(benchmark::kMillisecond);

void BM_Write1InOneBracket(benchmark::State& state) { WriteInOneBracket(state, 1); }
BENCHMARK(BM_Write1InOneBracket)->Unit(benchmark::kMillisecond);

// A program folder with the shipped icons and one map folder of small
// pictures, each with a hotspot.
void MakeMapFolder(const QString& folder, int pictures)
{
    CopyShippedFolders(folder, {QStringLiteral("Components")});
    QDir().mkpath(folder + QStringLiteral("Maps"));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QFile hsf(folder + QStringLiteral("Maps/Maps.hsf"));
    if (!hsf.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(hsf.fileName()));
    for (int i = 0; i < pictures; ++i) {
        const QString name = QStringLiteral("Map%1.bmp").arg(i, 3, 10, QChar(u'0'));
        picture.save(folder + QStringLiteral("Maps/") + name, "BMP");
        hsf.write((name + QStringLiteral("/Place=-1;5,5;40,40;\r\n")).toUtf8());
    }
}

void CloseMainWindow(benchmark::State& state, int pictures)
{
    QTemporaryDir folder;
    MakeMapFolder(folder.path() + u'/', pictures);
    const ScopedProgramFolder program(folder.path());
    QTemporaryDir store;
    CreateSettings(store.filePath("registry.reg"), ProgramFolder());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            TZarnpickForms forms;
            TListBrowseMaps* main = forms.Forms().ListBrowseMaps;
            main->show();
            // Every box at a zoom not yet stored, so the close has to save
            // (a box is made when first asked for).
            ++round;
            QSet<TPictozonesScrollBox*> boxes;
            for (TTreeNode* node = main->TreeView()->FirstNode(); node; node = node->GetNext())
                if (TPictozonesScrollBox* box = TBrowseMaps::BoxOf(node); box && !box->PicturePath().endsWith(u'/'))
                    boxes.insert(box);
            for (TPictozonesScrollBox* box : boxes)
                box->Pictozones()->SetScale(100 + round % 2 * 25);
            if (boxes.size() < pictures)
                state.SkipWithError("the pictures are not all in the tree");
            state.ResumeTiming();
            main->close();
            state.PauseTiming();
        }
        {
            const TRegistryBracket bracket(*AppRegistry);
            const QString last = QStringLiteral("Map%1.bmp").arg(pictures - 1, 3, 10, QChar(u'0'));
            if (AppRegistry->ReadInteger(QStringLiteral("Scales"), last, 0) != 100 + round % 2 * 25)
                state.SkipWithError("the close did not store the zooms");
        }
        state.ResumeTiming();
    }
    DestroySettings();
}

void BM_CloseMainWindow150Pictures(benchmark::State& state) { CloseMainWindow(state, 150); }
BENCHMARK(BM_CloseMainWindow150Pictures)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CloseMainWindow1Picture(benchmark::State& state) { CloseMainWindow(state, 1); }
BENCHMARK(BM_CloseMainWindow1Picture)->Unit(benchmark::kMillisecond)->Iterations(10);

// A settings file of the default user with 60,000 zooms, 1.8 MB.
QString WriteBigStore(const QString& folder)
{
    const QString path = folder + QStringLiteral("/registry.reg");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    out.write("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\n\"UserName\"=\"default\"\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\default\\Scales]\n");
    for (int i = 0; i < 60000; ++i)
        out.write(QStringLiteral("\"map%1.jpg\"=dword:00000064\n").arg(i, 6, 10, QChar(u'0')).toUtf8());
    return path;
}

void BM_StartAndCloseWith60000Values(benchmark::State& state)
{
    QTemporaryDir store;
    const QString path = WriteBigStore(store.path());
    int startReads = 0;
    int closeReads = 0;
    double startMs = 0;
    double closeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto begin = std::chrono::steady_clock::now();
        CreateSettings(path, ProgramFolder()); // reads the file: counted below
        {
            TZarnpickForms forms(TZarnpickForms::TStart::MainWindowFirst);
            TListBrowseMaps* main = forms.Forms().ListBrowseMaps;
            main->show();
            forms.MakeTheRest();
            const auto started = std::chrono::steady_clock::now();
            startMs = std::chrono::duration<double, std::milli>(started - begin).count();
            startReads = AppRegistry->StoreFullReads();
            // Another zoom, so the close has something to save.
            if (TPictozonesScrollBox* box = main->CurrentPictozone())
                box->Pictozones()->SetScale(box->Pictozones()->Scale() == 100 ? 125 : 100);
            state.ResumeTiming();
            const int beforeClose = AppRegistry->StoreFullReads();
            const auto closing = std::chrono::steady_clock::now();
            main->close();
            closeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - closing).count();
            closeReads = AppRegistry->StoreFullReads() - beforeClose;
            state.PauseTiming();
        }
        DestroySettings();
        state.ResumeTiming();
    }
    state.counters["start_reads"] = startReads;
    state.counters["close_reads"] = closeReads;
    state.counters["target_reads"] = 2;
    state.counters["start_ms"] = startMs;
    state.counters["close_ms"] = closeMs;
    state.counters["MB"] = static_cast<double>(QFile(path).size()) / 1e6;
}
BENCHMARK(BM_StartAndCloseWith60000Values)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
