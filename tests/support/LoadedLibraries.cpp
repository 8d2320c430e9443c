/*
 * Test helpers around the dynamic loader and child runs. LoadedLibraryPath walks the objects this
 * process has mapped, and PutWrongLibrariesFirst builds an LD_LIBRARY_PATH that resolves the given
 * names to zlib. RunTestInChild starts this same executable with one gtest filter and that
 * environment, and fails the calling test unless the child passed.
 */
#include "LoadedLibraries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <link.h>

std::string LoadedLibraryPath(const char* prefix)
{
    struct Search {
        const char* Prefix;
        std::string Path;
    } search{prefix, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            // Only the file name is compared: with no slash, find_last_of gives npos and npos + 1
            // is 0. rfind(prefix, 0) == 0 means "starts with", so "/usr/lib/libz.so.1" matches
            // "libz.so"; the Path check keeps the first match.
            if (s->Path.empty() && path.substr(path.find_last_of('/') + 1).rfind(s->Prefix, 0) == 0)
                s->Path = path;
            // Returning 0 lets dl_iterate_phdr go on through every object.
            return 0;
        },
        &search);
    return search.Path;
}

bool LibraryLoaded(const char* prefix)
{
    return !LoadedLibraryPath(prefix).empty();
}

QProcessEnvironment ChildEnvironment(const QString& variable)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, "1");
    return environment;
}

void PutWrongLibrariesFirst(const QString& folder, const QStringList& names, QProcessEnvironment& environment)
{
    const std::string zlib = LoadedLibraryPath("libz.so"); // Qt's, so surely there
    ASSERT_FALSE(zlib.empty());
    for (const QString& name : names)
        ASSERT_TRUE(QFile::link(QString::fromStdString(zlib), QDir(folder).filePath(name))) << qPrintable(name);
    const QString searched = environment.value("LD_LIBRARY_PATH");
    // A previous "/opt/lib" gives folder + ":/opt/lib"; an empty one gives folder alone.
    environment.insert("LD_LIBRARY_PATH", folder + (searched.isEmpty() ? QString() : u':' + searched));
}

void RunTestInChild(const QString& test, const QProcessEnvironment& environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1").arg(test), "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForStarted());
    if (!child.waitForFinished(30000))
        child.kill();
    const QString log = QString::fromLocal8Bit(child.readAll());
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << qPrintable(log);
    ASSERT_EQ(child.exitCode(), 0) << qPrintable(log);
    // This also fails when the filter matched no test, since gtest then exits with 0 but prints no
    // such line.
    ASSERT_TRUE(log.contains("[  PASSED  ] 1 test")) << qPrintable(log);
}
