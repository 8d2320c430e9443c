#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Every byte to fd, or the system's reason why not.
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
    // Some file systems find out that the disk is full only here.
    if (::fsync(fd) != 0)
        return SystemReason(errno);
    return std::nullopt;
}

} // namespace

AtomicFileBatch::AtomicFileBatch() = default;

// An uncommitted QSaveFile removes its temporary file as it goes.
AtomicFileBatch::~AtomicFileBatch() = default;

std::optional<QString> AtomicFileBatch::Prepare(const QString& path, const QByteArray& bytes)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        return file->errorString();
    // Written straight to the temporary file: through Qt's write buffer a
    // small file waits for commit(), whose failing flush can go unnoticed,
    // and a short write there loses the system's reason.
    if (const std::optional<QString> reason = WriteAll(file->handle(), bytes)) {
        file->cancelWriting();
        return reason;
    }
    const bool existed = QFileInfo(path).exists() || QFileInfo(path).isSymLink();
    FFiles.push_back({std::move(file), existed});
    return std::nullopt;
}

std::optional<AtomicFileBatch::Failure> AtomicFileBatch::Commit()
{
    std::vector<Prepared> files = std::move(FFiles);
    FFiles.clear();
    for (size_t i = 0; i < files.size(); ++i) {
        QSaveFile& file = *files[i].File;
        if (file.commit())
            continue;
        const Failure failure{file.fileName(), file.errorString()};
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
