// The program's start, with new settings and the sample maps, reaches the
// first paint of its main window without mapping the libraries it opens
// only when first needed (sound, the map download): run as a user runs it
// (on the offscreen platform), where the dynamic loader's own log
// (LD_DEBUG) tells every library it maps, linked or opened later; and in
// this process, through the list of loaded objects.
#include "LoadedLibraries.h"
#include "PictozonesScrollBox.h"
#include "ZarnpickForms.h"
#include "core/ProgramFolder.h"
#include "browse/uListBrowseMaps.h"
#include "settings/uZarnController.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sound (SDL and the MIDI synthesiser under it), then the map download.
const char* const LateLibraries[] = {"libSDL2", "libfluidsynth", "libcurl", "libzip"};

// The first of them mapped in this process; null when none is.
const char* LateLibraryLoaded()
{
    for (const char* library : LateLibraries)
        if (LibraryLoaded(library))
            return library;
    return nullptr;
}

// Nothing in this program plays a sound or downloads, and ctest runs each
// case in a process of its own.
TEST(Startup, FormsAndFirstPaintInProcessLeaveTheLateLibrariesUnloaded)
{
    ASSERT_EQ(LateLibraryLoaded(), nullptr) << "loaded before the start";
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    CreateSettings(settings.filePath("registry.reg"), ProgramFolder());
    {
        TZarnpickForms forms;
        TListBrowseMaps* main = forms.Forms().ListBrowseMaps;
        ASSERT_NE(main, nullptr);
        main->show();
        main->repaint();
        ASSERT_NE(main->CurrentPictozone(), nullptr) << "no map shown: are the sample maps beside the tests?";
        main->CurrentPictozone()->viewport()->repaint();
        EXPECT_EQ(LateLibraryLoaded(), nullptr);
        main->hide();
    }
    DestroySettings();
}

TEST(Startup, FirstPaintWithoutTheLateLibraries)
{
    const QString program = QDir(qEnvironmentVariable("ZARN_BIN_DIR")).filePath("zarnpick");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << qPrintable(program);
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ZARNPICK_REGISTRY", settings.filePath("registry.reg"));
    environment.insert("ZARN_REPORT_FIRST_PAINT", "1");
    environment.insert("LD_DEBUG", "files");
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(program, {});
    ASSERT_TRUE(run.waitForStarted());
    if (!run.waitForFinished(60000))
        run.kill();
    const QString output = QString::fromLocal8Bit(run.readAllStandardOutput());
    const QString loaderLog = QString::fromLocal8Bit(run.readAllStandardError());
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit) << qPrintable(loaderLog.right(4000));
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_TRUE(output.contains("first-paint-us ")) << qPrintable(output);

    ASSERT_TRUE(loaderLog.contains("libQt6Widgets.so")) << "the loader kept no log";
    for (const char* library : LateLibraries)
        EXPECT_FALSE(loaderLog.contains(QLatin1String(library))) << library << " mapped at start";
}

} // namespace
