#pragma once
// Where the shipped files are: the program folder the build lays out
// (ZARN_BIN_DIR, set by ctest) and this folder's own data.

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// The program folder with a trailing "/": ZARN_BIN_DIR when set (ctest
// sets it), otherwise this test program's own folder, where the build lays
// the program's files too. Fails the test when the folder holds no
// program files, naming where it looked.
inline QString ShippedProgramFolder()
{
    QString folder = qEnvironmentVariable("ZARN_BIN_DIR");
    const bool fromEnvironment = !folder.isEmpty();
    if (!fromEnvironment)
        folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith('/'))
        folder += '/';
    if (!QFileInfo(folder + QStringLiteral("Components")).isDir()) {
        ADD_FAILURE() << "no program folder at " << folder.toStdString()
                      << (fromEnvironment ? " (from ZARN_BIN_DIR)" : " (ZARN_BIN_DIR is not set; set it to the build folder's bin/)");
        return {};
    }
    return folder;
}

// Folder of this test's sources (label points of the map sets).
inline QString MapTestSourceFolder()
{
    return QStringLiteral(ZARN_MAP_TEST_DIR "/");
}

// The repository's resources folder (the editor's compiled-in media).
inline QString ResourcesSourceFolder()
{
    return MapTestSourceFolder() + QStringLiteral("../../resources/");
}

// The sample map sets shipped with the program.
inline const QStringList& ShippedMapSets()
{
    static const QStringList sets{"World", "Europe", "Africa", "Asia", "Americas", "Oceania", "USA"};
    return sets;
}

// The name of the unlabelled picture: the character before the first "."
// replaced by "m".
inline QString UnlabelledPictureName(QString picture)
{
    const qsizetype dot = picture.indexOf('.');
    if (dot > 0)
        picture[dot - 1] = QLatin1Char('m');
    return picture;
}
