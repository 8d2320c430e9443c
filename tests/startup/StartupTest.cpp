// The program's start, run as a user runs it (on the offscreen platform,
// with new settings and the sample maps): it reaches the first paint of its
// main window without the dynamic loader ever mapping the sound libraries.
// The loader's own log (LD_DEBUG) tells every library it maps, linked or
// opened later.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Startup, FirstPaintWithoutTheSoundLibraries)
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
    EXPECT_FALSE(loaderLog.contains("libSDL2")) << "mapped at start";
    EXPECT_FALSE(loaderLog.contains("libfluidsynth")) << "mapped at start";
}

} // namespace
