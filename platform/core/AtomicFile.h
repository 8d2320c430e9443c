#pragma once
// Saving a whole file so that a failure loses nothing: the new content goes
// to a temporary file beside the old one, which replaces it only once every
// byte is written and on disk.
//
// One exception: a file that may be written in a folder that may not (a
// shared install whose folder belongs to another user) cannot be replaced,
// so it is written in place. Its old content is read into memory first and
// written back when the new one cannot be written whole; the write is
// synced before it counts as done. Only a crash (of the program or the
// machine) in the middle of such a write can leave the file partly written.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QSaveFile;

// Writes bytes to path. Nothing when it worked; otherwise the reason as the
// system gives it ("No space left on device", "Permission denied", ...),
// and the old file, if any, is left byte for byte as it was.
std::optional<QString> SaveFileAtomically(const QString& path, const QByteArray& bytes);

// True when path names a file that can be written but not replaced, because
// its folder cannot be written: a save writes it in place.
bool SavesInPlace(const QString& path);

// Several whole files saved together. Prepare writes each new content to
// disk beside its file; Commit then puts them all in place. Until Commit
// nothing has changed, and a batch dropped without Commit leaves every file
// as it was, so the slow part that can fail (writing) comes before any file
// is replaced. A file saved in place (see above) is written only by Commit.
class AtomicFileBatch {
public:
    AtomicFileBatch();
    ~AtomicFileBatch();
    AtomicFileBatch(const AtomicFileBatch&) = delete;
    AtomicFileBatch& operator=(const AtomicFileBatch&) = delete;

    // Nothing when the new content is on disk (or, for a file saved in
    // place, its old content is read); otherwise the reason, and the file
    // is not part of the batch.
    std::optional<QString> Prepare(const QString& path, const QByteArray& bytes);

    struct Failure {
        QString Path;
        QString Reason;
    };
    // Puts the prepared files in place, in the order they were prepared.
    // When one cannot be, the ones after it are left as they were, and of
    // the ones before it those that the batch made are removed again; the
    // files it replaced keep their new content.
    std::optional<Failure> Commit();

    bool IsEmpty() const { return FFiles.empty(); }

private:
    struct Prepared {
        std::unique_ptr<QSaveFile> File; // nothing for a file saved in place
        bool Existed = false;
        QString Path;         // as the caller named it
        QString InPlaceTarget; // the file written in place, links followed
        QByteArray InPlaceBytes;
        QByteArray InPlaceOld;
    };
    std::vector<Prepared> FFiles;
};
