#pragma once
// Readings of hotspot files as their distinct lines, shared while anybody
// holds them: a second reader of a file that is unchanged since it was read
// (the quiz window's box and set-up, say, after the main window's box)
// gets the same lines, whose texts are then held once. Nothing is held
// here beyond that: a reading goes when its last holder lets it go.

#include "core/FileVersion.h"
#include "core/TextFile.h"

#include <QHash>
#include <QString>
#include <memory>

class THotspotFileReadings {
public:
    using TReading = std::shared_ptr<const DistinctLines>;

    THotspotFileReadings() = default;
    THotspotFileReadings(const THotspotFileReadings&) = delete;
    THotspotFileReadings& operator=(const THotspotFileReadings&) = delete;

    // The file's distinct lines: a reading still held elsewhere when the
    // file is the same version (device, inode, size, modification time),
    // otherwise read now. Errors as ReadDistinctLines: EFOpenError for a
    // file that cannot be opened, EFileTooLarge beyond maxBytes.
    TReading Read(const QString& fileName, qint64 maxBytes = kAnyFileSize);
    // The reading Read would share, or null when nobody holds one of the
    // file as it is now (within maxBytes): nothing is read or kept.
    TReading Held(const QString& fileName, qint64 maxBytes = kAnyFileSize) const;

    // Readings held somewhere now (for tests).
    qsizetype HeldCount() const;

private:
    struct Entry {
        FileVersion Version;
        std::weak_ptr<const DistinctLines> Reading;
    };
    // The reading held of the file at that version, if any.
    TReading HeldAt(const QString& fileName, const std::optional<FileVersion>& version, qint64 maxBytes) const;
    // Forgets the readings nobody holds any more.
    void DropUnheld();

    QHash<QString, Entry> FEntries; // by file name as given
    qsizetype FSweepAt = 64;        // entries at which the next sweep runs
};
