#pragma once
// Unpacks a downloaded map set (a zip archive, read with libzip) below a
// destination folder under its stored folder names. libzip is opened by
// the first unpacking (ZipLibrary.h); when it cannot be, the unpacking
// fails with the reason.
//
// The archive is untrusted. Every entry is checked before anything is
// written: its name (ArchiveEntryName.h), its length and depth, a second
// entry of the same path, its kind (a symbolic link, device, pipe or
// socket refuses the archive), its encryption and compression method, the
// number of entries and the total unpacked size. Files are created
// exclusively: a file that exists stays as it is. Folders are entered
// relative to the one above, without following symbolic links, so nothing
// lands outside the destination (ArchiveDestination.h). When anything
// fails, whatever this run created is removed again, so no partial files
// stay.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

struct TArchiveLimits {
    // Map sets are pictures and hotspot files: tens of MB, a few hundred
    // files.
    qint64 MaxUnpackedBytes = qint64(1024) * 1024 * 1024;
    qint64 MaxEntries = 20000;
    // A map set is a folder or two of a few files.
    qint64 MaxNameBytes = 1024;
    qint64 MaxFolderDepth = 16;
};

struct TArchiveOutcome {
    bool Ok = false;
    // Why it failed, for the user; empty when it worked.
    QString Message;
    // The folders made in a folder that was there before (everything else
    // made lies below them), then the files made; relative to the
    // destination.
    QStringList Created;
    // Files of the archive that existed already and were left alone.
    QStringList Kept;
};

// destination: an existing folder (with or without a trailing "/").
// idle: called before each entry and after each block written; whatever
// it throws ends the unpacking after what it wrote was taken back, and
// reaches the caller.
TArchiveOutcome ExtractMapArchive(const QString& archivePath, const QString& destination,
                                  const TArchiveLimits& limits = TArchiveLimits(), const std::function<void()>& idle = {});
