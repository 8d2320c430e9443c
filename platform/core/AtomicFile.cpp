#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Every byte to fd from where it stands, or the system's reason why not.
std::optional<QString> WriteAll(int fd, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? SystemReason(errno) : QStringLiteral("nothing could be written");
        next += written;
        left -= written;
    }
    return std::nullopt;
}

std::optional<QString> WriteAllAndSync(int fd, const QByteArray& bytes)
{
    if (std::optional<QString> reason = WriteAll(fd, bytes))
        return reason;
    // Some file systems find out that the disk is full only here.
    if (::fsync(fd) != 0)
        return SystemReason(errno);
    return std::nullopt;
}

// The open file's whole content becomes bytes, on disk.
std::optional<QString> ReplaceContent(int fd, const QByteArray& bytes)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return SystemReason(errno);
    if (std::optional<QString> reason = WriteAll(fd, bytes))
        return reason;
    if (::ftruncate(fd, bytes.size()) != 0)
        return SystemReason(errno);
    if (::fsync(fd) != 0)
        return SystemReason(errno);
    return std::nullopt;
}

// Writes a file in place; when that fails, its old content is written back
// (as far as it can be) and the reason of the failure is given.
std::optional<QString> WriteInPlace(const QString& path, const QByteArray& bytes, const QByteArray& old)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return SystemReason(errno);
    std::optional<QString> reason = ReplaceContent(fd, bytes);
    if (reason)
        ReplaceContent(fd, old);
    ::close(fd);
    return reason;
}

// The file a save of path writes: symbolic links followed.
QString SavedFile(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

bool MayWrite(const QString& path, int mode)
{
    // The effective user decides, as it does for opening.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

} // namespace

bool SavesInPlace(const QString& path)
{
    const QFileInfo file(SavedFile(path));
    if (!file.isFile())
        return false;
    return !MayWrite(file.absolutePath(), W_OK | X_OK) && MayWrite(file.absoluteFilePath(), W_OK);
}

AtomicFileBatch::AtomicFileBatch() = default;

// An uncommitted QSaveFile removes its temporary file as it goes.
AtomicFileBatch::~AtomicFileBatch() = default;

std::optional<QString> AtomicFileBatch::Prepare(const QString& path, const QByteArray& bytes)
{
    if (SavesInPlace(path)) {
        const QString target = SavedFile(path);
        QFile file(target);
        if (!file.open(QIODevice::ReadOnly))
            return file.errorString();
        Prepared prepared;
        prepared.Existed = true;
        prepared.Path = path;
        prepared.InPlaceTarget = target;
        prepared.InPlaceBytes = bytes;
        prepared.InPlaceOld = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return file.errorString();
        FFiles.push_back(std::move(prepared));
        return std::nullopt;
    }
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        return file->errorString();
    // Written straight to the temporary file: through Qt's write buffer a
    // small file waits for commit(), whose failing flush can go unnoticed,
    // and a short write there loses the system's reason.
    if (const std::optional<QString> reason = WriteAllAndSync(file->handle(), bytes)) {
        file->cancelWriting();
        return reason;
    }
    const bool existed = QFileInfo(path).exists() || QFileInfo(path).isSymLink();
    Prepared prepared;
    prepared.File = std::move(file);
    prepared.Existed = existed;
    prepared.Path = path;
    FFiles.push_back(std::move(prepared));
    return std::nullopt;
}

std::optional<AtomicFileBatch::Failure> AtomicFileBatch::Commit()
{
    std::vector<Prepared> files = std::move(FFiles);
    FFiles.clear();
    for (size_t i = 0; i < files.size(); ++i) {
        std::optional<Failure> failure;
        if (!files[i].File) {
            if (std::optional<QString> reason =
                    WriteInPlace(files[i].InPlaceTarget, files[i].InPlaceBytes, files[i].InPlaceOld))
                failure = Failure{files[i].Path, *reason};
        } else if (!files[i].File->commit()) {
            failure = Failure{files[i].File->fileName(), files[i].File->errorString()};
        }
        if (!failure)
            continue;
        // A file that was not there before is taken back at no loss.
        for (size_t done = 0; done < i; ++done)
            if (!files[done].Existed)
                QFile::remove(files[done].File->fileName());
        return failure;
    }
    return std::nullopt;
}

std::optional<QString> SaveFileAtomically(const QString& path, const QByteArray& bytes)
{
    AtomicFileBatch batch;
    if (std::optional<QString> reason = batch.Prepare(path, bytes))
        return reason;
    if (std::optional<AtomicFileBatch::Failure> failure = batch.Commit())
        return failure->Reason;
    return std::nullopt;
}
