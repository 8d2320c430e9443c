// Installing a 20 MB map set from a loopback server: from the click on
// "Install" to the main window's rescanned tree, in process and offscreen,
// side by side with the curl command-line tool plus the unzip tool doing
// the same download and extraction. Also the longest time the
// user-interface thread did not get to run during our install.
//
// Then the hostile catalogues: from the dialog's showing to its filled
// list (and the repaint after a resize), side by side with the getter and
// the parser alone reading the same page, which the dialog cannot do
// without.

#include "BenchRatios.h"
#include "FakeDialogs.h"
#include "HTMLParser.h"
#include "LoopbackHttpServer.h"
#include "browse/uListBrowseMaps.h"
#include "core/ProgramFolder.h"
#include "dialogs/uOptionsForm.h"
#include "gui/Timer.h"
#include "settings/uZarnController.h"
#include "uMaplist.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QDir>
#include <QTableWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <zip.h>

// Handed to posix_spawn, so curl and unzip inherit this process's environment, including the proxy
// variables that main unsets.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPictures = 16;
// 16 pictures of 1.25 MB each come to 20 MB in all; kSet names both the archive's top folder and
// the folder the install must create under the program folder.
constexpr qsizetype kPictureBytes = 1280 * 1024; // 16 x 1.25 MB: 20 MB
constexpr const char* kSet = "Bench";

// A real JPEG of about kPictureBytes (the tree shows the first map it
// finds): coloured noise, as good as incompressible, like map pictures.
QByteArray NoisePicture()
{
    // A fixed seed gives the same picture, and so the same archive size, on every run.
    QRandomGenerator random(42);
    QImage image(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    QByteArray bytes;
    // Quality rises in steps of 5 (20, 25, … 100, at most 17 encodings) until the JPEG reaches
    // kPictureBytes; if even quality 100 stays below it, that last, smaller encoding is returned.
    for (int quality = 20; quality <= 100; quality += 5) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", quality);
        if (bytes.size() >= kPictureBytes)
            break;
    }
    return bytes;
}

QByteArray MakeArchive()
{
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath("set.zip"));
    int error = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // libzip reads buffer sources only at zip_close, so every picture and hotspot text is kept
    // here until then; the reserve stops push_back from reallocating, which would leave the
    // picture reference dangling.
    std::vector<QByteArray> data;
    data.reserve(1 + kPictures);
    data.push_back(NoisePicture());
    const QByteArray& picture = data.front();
    zip_dir_add(archive, (std::string(kSet) + "/").c_str(), ZIP_FL_ENC_UTF_8);
    for (int i = 0; i < kPictures; ++i) {
        const std::string name = std::string(kSet) + "/Region" + std::to_string(i) + ".jpg";
        // All 16 entries share the one picture's bytes under different names.
        zip_file_add(archive, name.c_str(), zip_source_buffer(archive, picture.constData(), picture.size(), 0), 0);
        QByteArray lines;
        // 200 hotspots per picture, squares of side 20 along the diagonal; for h = 2 the line
        // reads "Region0.jpg/Place 2=-1;6,6;26,26;".
        for (int h = 0; h < 200; ++h)
            lines += QStringLiteral("Region%1.jpg/Place %2=-1;%3,%3;%4,%4;\r\n").arg(i).arg(h).arg(h * 3).arg(h * 3 + 20).toUtf8();
        data.push_back(lines);
        const std::string hsf = std::string(kSet) + "/Region" + std::to_string(i) + ".hsf";
        zip_file_add(archive, hsf.c_str(), zip_source_buffer(archive, data.back().constData(), data.back().size(), 0), 0);
    }
    // Entries are written only here, so a failure anywhere in building the archive shows up at
    // this point.
    if (zip_close(archive) != 0)
        qFatal("cannot write the benchmark archive");
    QFile file(folder.filePath("set.zip"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Shared by pointer between every benchmark: Scratch owns the temporary folders, Program ends with
// '/', and Hostile must be filled before any /hostile/ request arrives.
struct Setup {
    QTemporaryDir Scratch;
    QString Program;
    QString Temporary;
    QByteArray Archive;
    std::unique_ptr<LoopbackHttpServer> Server;
    std::string ArchiveUrl;
    // Catalogue pages served at /hostile/<name>.
    std::map<std::string, std::string> Hostile;
};

void Serve(Setup& setup)
{
    // The handler reads setup at request time, so the ArchiveUrl set below is already there when
    // the catalogue is first asked for.
    setup.Server = std::make_unique<LoopbackHttpServer>([&setup](const std::string& head, LoopbackHttpServer::Connection& c) {
        const std::string target = LoopbackHttpServer::RequestTarget(head);
        if (target == "/maps") {
            c.Send(LoopbackHttpServer::Ok("<ul><li><a href=\"" + setup.ArchiveUrl + "\">Bench</a></ul>"));
            return;
        }
        // Nine is the length of "/hostile/"; the min keeps substr from throwing on shorter
        // targets, and the prefix test makes "/other/plain" miss. "/hostile/plain" looks up
        // "plain".
        if (const auto page = setup.Hostile.find(target.substr(std::min<std::size_t>(target.size(), 9)));
            target.rfind("/hostile/", 0) == 0 && page != setup.Hostile.end()) {
            c.Send(LoopbackHttpServer::Ok(page->second));
            return;
        }
        // Any target other than the catalogue or a hostile page gets the archive: an HTTP/1.0
        // header with its length, then the body in 1 MiB pieces, stopping once a send fails.
        c.Send("HTTP/1.0 200 OK\r\nContent-Type: application/zip\r\nContent-Length: " + std::to_string(setup.Archive.size()) + "\r\n\r\n");
        for (qsizetype at = 0; at < setup.Archive.size(); at += 1 << 20)
            if (!c.Send(std::string_view(setup.Archive.constData() + at, std::min<qsizetype>(1 << 20, setup.Archive.size() - at))))
                return;
    });
    setup.ArchiveUrl = setup.Server->Url("/mapsets/Bench.zip");
}

// The icons and the cursor the main window loads, from the build's own
// program folder (beside this program).
bool CopyRuntimeFiles(const QString& program)
{
    // Each file keeps its relative path; main creates program/Components first. The copy is
    // evaluated before ok, so every copy is attempted even after one fails.
    const QString from = QCoreApplication::applicationDirPath() + u'/';
    bool ok = true;
    for (const char* file : {"Components/map.bmp", "Components/hsf2.bmp", "Components/jpg.bmp", "pointer.cur"})
        ok = QFile::copy(from + file, program + file) && ok;
    return ok;
}

void OurInstall(benchmark::State& state, Setup* setup)
{
    // The program folder and the settings are set before any form exists and the settings are
    // destroyed only after the inner block has destroyed the forms.
    ScopedProgramFolder programScope(setup->Program);
    CreateSettings(setup->Scratch.filePath("registry.reg"), setup->Program);
    {
        TOptionsForm options(*ZarnController, *AppRegistry);
        TMaplistForm form(setup->Program, QString());
        form.Installer.SetTemporaryRoot(setup->Temporary);
        TAppForms forms;
        forms.OptionsForm = &options;
        forms.RefreshMapFiles = [&options] { options.RefreshMapFiles(); };
        forms.MaplistForm = &form;
        ManualTimers timers;
        TListBrowseMaps window(forms, timers);
        window.show();
        QApplication::processEvents();

        // The worst gap over all iterations, reported once as a counter.
        double worstGapMs = 0;
        for (auto _ : state) {
            // The set installed by the previous iteration is removed so that each install writes
            // every file again.
            QDir(setup->Program + kSet).removeRecursively();
            Clock::time_point clicked;
            // Ticks while the install runs: the gaps between them are the
            // stretches the user-interface thread was busy.
            Clock::time_point lastTick;
            // A 1 ms timer fires only while the event loop runs, so a long gap between ticks is a
            // stretch during which the thread could not handle messages.
            QTimer ticker;
            QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
                const Clock::time_point now = Clock::now();
                worstGapMs = std::max(worstGapMs, std::chrono::duration<double, std::milli>(now - lastTick).count());
                lastTick = now;
            });
            QTimer poll;
            // The dialog opens inside SpeedButton8Click; this poll waits until it is visible, its
            // catalogue refresh has finished and it has a row, then picks the single set and
            // clicks Install.
            QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
                if (!form.isVisible() || form.RefreshPending() || form.ListView1->rowCount() == 0)
                    return;
                poll.stop();
                form.ListView1->selectRow(0);
                // The clock starts at the click, so opening the dialog and fetching the catalogue
                // are left out of the measured time.
                lastTick = clicked = Clock::now();
                ticker.start(1);
                form.InstallBitBtn->click();
                ticker.stop();
            });
            poll.start(2);
            window.SpeedButton8Click();
            const Clock::time_point done = Clock::now();
            // The install counts only if the form reports it, the last picture (Region15) is on
            // disk and the controller's folders list the new set, which shows the tree was
            // rescanned.
            if (!form.MapsInstalled() || !QFileInfo::exists(setup->Program + kSet + "/Region15.jpg")
                || !ZarnController->AllFolders.contains(setup->Program + kSet + "/")) {
                state.SkipWithError("the install did not reach the tree");
                break;
            }
            state.SetIterationTime(std::chrono::duration<double>(done - clicked).count());
        }
        state.counters["ui_max_gap_ms"] = worstGapMs;
        window.close();
    }
    DestroySettings();
    QDir(setup->Program + kSet).removeRecursively();
}

// The hostile catalogue pages, 16 MB at most each.
void MakeHostilePages(Setup& setup)
{
    std::string text;
    while (text.size() < 1000)
        text += "Caption text of the nested links. ";
    // Exactly 1,000 characters, cut from the repeated sentence.
    text.resize(1000);
    std::string div = "<div>";
    // 998 anchors left open around the text, 12 bytes each; with the text and the div tags a block
    // is about 13,000 bytes, and 1,000 blocks make about 13 MB.
    for (int i = 0; i < 998; ++i)
        div += "<a href=map>";
    div += text + "</div>";
    std::string& nested = setup.Hostile["nested"];
    for (int i = 0; i < 1000; ++i)
        nested += div;
    std::string& plain = setup.Hostile["plain"];
    // 16 bytes each, a million times: 16,000,000 bytes.
    for (int i = 0; i < 1000 * 1000; ++i)
        plain += "<a href=map></a>";
    // One address of 15.9 MiB, followed by an ordinary link that the page still holds.
    setup.Hostile["address"] = "<a href=\"http://127.0.0.1/maps/" + std::string(std::size_t(15.9 * 1024 * 1024), 'x') +
                               "\">Long</a><a href=\"http://127.0.0.1/maps/fine.zip\">Fine</a>";
    std::string& elements = setup.Hostile["elements"];
    for (int i = 0; i < 1000 * 1000; ++i)
        elements += "<b a c d e f>";
}

std::string HostileUrl(const Setup& setup, const std::string& name)
{
    return setup.Server->Url("/hostile/" + name);
}

// The dialog from its showing to the filled list; the message of a list
// cut short is answered at once. Then the repaint after a resize.
void ListInDialog(benchmark::State& state, Setup* setup, std::string name)
{
    FakeDialogs dialogs;
    // The dialog takes its catalogue address from this variable; it is set back to the ordinary
    // catalogue afterwards, so later benchmarks do not see the hostile page.
    qputenv("ZARNPICK_CATALOGUE", QByteArray::fromStdString(HostileUrl(*setup, name)));
    double repaintMs = 0;
    int rows = 0;
    {
        TMaplistForm form(setup->Program, QString());
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            form.show();
            // Events are run in slices of at most 5 ms until the list is filled.
            while (form.RefreshPending())
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            rows = form.ListView1->rowCount();
            const Clock::time_point resized = Clock::now();
            // The width alternates between 544 and 700, so every iteration's resize really changes
            // the size and forces a new layout.
            form.resize(form.width() == 544 ? 700 : 544, 500);
            form.repaint();
            repaintMs = std::max(repaintMs, std::chrono::duration<double, std::milli>(Clock::now() - resized).count());
            form.hide();
        }
    }
    qputenv("ZARNPICK_CATALOGUE", QByteArray::fromStdString(setup->Server->Url("/maps")));
    state.counters["rows"] = rows;
    state.counters["repaint_ms"] = repaintMs;
}

// What the dialog cannot do without: the page fetched and parsed whole.
void FetchAndParse(benchmark::State& state, Setup* setup, std::string name)
{
    // Getter and parser are reused across iterations; Clear empties the parser so each pass parses
    // from nothing.
    TWIGetURL getter;
    getter.SetURL(QString::fromStdString(HostileUrl(*setup, name)));
    THTMLParser parser;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (getter.Fetch() != 0) {
            state.SkipWithError("the page did not come");
            break;
        }
        parser.Parse(std::string_view(getter.Data().constData(), static_cast<std::size_t>(getter.Data().size())));
        parser.Clear();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

bool Run(std::vector<std::string> args)
{
    // The pointers point into args, which this function owns by value; posix_spawn needs the
    // closing null.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn does not search PATH, so argv[0] must be a full path.
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // Success means the child exited normally with status 0; a signal or nonzero exit is failure.
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void CurlAndUnzip(benchmark::State& state, Setup* setup)
{
    const QString destination = setup->Scratch.filePath("peer");
    QDir().mkpath(destination);
    const std::string archive = QDir(setup->Temporary).filePath("peer.zip").toStdString();
    for (auto _ : state) {
        QDir(destination + u'/' + kSet).removeRecursively();
        const Clock::time_point start = Clock::now();
        // HTTP/1.0 and no proxy, like the loopback server and our own install; -sS silences
        // progress but keeps errors.
        if (!Run({"/usr/bin/curl", "-sS", "--http1.0", "--noproxy", "*", "-o", archive, setup->ArchiveUrl})) {
            state.SkipWithError("curl failed (package curl)");
            break;
        }
        // -n never overwrites, so the removal at the start of each iteration keeps the extraction
        // writing every file.
        if (!Run({"/usr/bin/unzip", "-q", "-n", archive, "-d", destination.toStdString()})) {
            state.SkipWithError("unzip failed (package unzip)");
            break;
        }
        // The download is removed inside the timed span, so its cost is counted too.
        std::remove(archive.c_str());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a platform was chosen, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Loopback requests, ours and those of the spawned tools, must not be sent through a proxy.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    ::unsetenv("ZARNPICK_CATALOGUE");

    Setup setup;
    // "program/" ends with '/', so Program + kSet names a folder inside it.
    setup.Program = setup.Scratch.filePath("program/");
    setup.Temporary = setup.Scratch.filePath("tmp");
    QDir().mkpath(setup.Program + "Components");
    QDir().mkpath(setup.Temporary);
    if (!CopyRuntimeFiles(setup.Program)) {
        std::fprintf(stderr, "run me from the build's bin/ folder: the icons and pointer.cur are missing\n");
        return 1;
    }
    setup.Archive = MakeArchive();
    Serve(setup);
    qputenv("ZARNPICK_CATALOGUE", QByteArray::fromStdString(setup.Server->Url("/maps")));
    std::printf("archive: %.1f MB\n", setup.Archive.size() / 1048576.0);

    const char* const ours = "Install 20 MB set, click to rescanned tree";
    const char* const peer = "curl tool + unzip tool, same set";
    // Both get the same plan: 3 timed iterations in each of 5 repetitions, reporting only
    // aggregates so that the ratio compares like with like.
    for (benchmark::internal::Benchmark* bench : {
             benchmark::RegisterBenchmark(ours, OurInstall, &setup),
             benchmark::RegisterBenchmark(peer, CurlAndUnzip, &setup),
         })
        bench->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

    // Built after the server starts but before any benchmark runs, so every hostile request finds
    // its page.
    MakeHostilePages(setup);
    struct Hostile {
        std::string Name;
        std::string Dialog;
        std::string Alone;
    };
    std::vector<Hostile> hostile;
    for (const auto& [name, label] : std::vector<std::pair<std::string, std::string>>{
             {"nested", "1,000 x 998 nested links around 1,000 characters (13 MB)"},
             {"plain", "1,000,000 plain links (16 MB)"},
             {"address", "one link of a 15.9 MB address"},
             {"elements", "1,000,000 elements of 5 attributes (14 MB)"}})
        hostile.push_back({name, "dialog lists " + label, "getter + parser alone, " + label});
    for (const Hostile& h : hostile)
        for (benchmark::internal::Benchmark* bench : {
                 // Each page gets a pair: the dialog and the getter with the parser alone, one
                 // iteration per repetition.
                 benchmark::RegisterBenchmark(h.Dialog.c_str(), ListInDialog, &setup, h.Name),
                 benchmark::RegisterBenchmark(h.Alone.c_str(), FetchAndParse, &setup, h.Name),
             })
            bench->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

    // The reporter keeps the results so that ratios can be printed by benchmark name once all have
    // run.
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.PrintRatio("install / curl + unzip (target <= 1.5):", ours, peer);
    std::printf("longest stretch without window messages during our install: see ui_max_gap_ms\n");
    for (const Hostile& h : hostile)
        reporter.PrintRatio(("list / read alone, " + h.Name + " (target <= 2, each <= 3 s):").c_str(), h.Dialog, h.Alone);
    benchmark::Shutdown();
    return 0;
}
