// Settings written in one activation bracket: 1,000 writes (each reads back
// at once, the file is saved once at the end), against the floor of one
// bracket that writes a single value; and the main window's close with 150
// pictures, which stores every picture's zoom in one bracket, against the
// same close with one picture.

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

} // namespace
