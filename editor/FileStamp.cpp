/*
 * Snapshots a file's existence, size and modification time, and tells whether two names reach one
 * file.
 */
#include "FileStamp.h"

#include <QDateTime>
#include <QFileInfo>

TFileStamp TFileStamp::Of(const QString& path)
{
    // A fresh look at the disk each time, never a cached one.
    QFileInfo info(path);
    info.setCaching(false);
    TFileStamp stamp;
    stamp.Exists = info.exists();
    // A missing file keeps zero size and time, so two stamps of absent files compare equal.
    if (stamp.Exists) {
        stamp.Size = info.size();
        stamp.ModifiedMs = info.lastModified().toMSecsSinceEpoch();
    }
    return stamp;
}

bool SameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    const QString canonicalA = first.canonicalFilePath();
    const QString canonicalB = second.canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    // A name that does not exist has no canonical path, so absolute paths are compared unresolved.
    return first.absoluteFilePath() == second.absoluteFilePath();
}
