/*
 * Gives the executable's folder with a trailing slash unless a ScopedProgramFolder has set an
 * override. Each scoped object saves the previous override and restores it, so nested scopes
 * unwind in reverse order.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>

namespace {

QString& Override()
{
    static QString folder;
    return folder;
}

QString WithSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

QString ProgramFolder()
{
    if (!Override().isEmpty())
        return Override();
    return WithSlash(QCoreApplication::applicationDirPath());
}

ScopedProgramFolder::ScopedProgramFolder(const QString& folder) : FPrevious(Override())
{
    Override() = WithSlash(folder);
}

ScopedProgramFolder::~ScopedProgramFolder()
{
    Override() = FPrevious;
}
