#pragma once
// A program folder for a benchmark: the given folders of the one shipped
// beside the benchmark (its icons, a map set) and the cursor file.

#include "core/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

// folder ends with "/".
inline void CopyShippedFolders(const QString& folder, const QStringList& subfolders)
{
    const QString shipped = ProgramFolder();
    for (const QString& sub : subfolders) {
        QDir().mkpath(folder + sub);
        for (QDirIterator it(shipped + sub, QDir::Files); it.hasNext();) {
            const QString file = it.next();
            QFile::copy(file, folder + sub + u'/' + it.fileName());
        }
    }
    QFile::copy(shipped + QStringLiteral("pointer.cur"), folder + QStringLiteral("pointer.cur"));
}
