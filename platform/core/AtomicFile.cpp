#include "AtomicFile.h"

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

std::optional<QString> SaveFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Written straight to the temporary file: through Qt's write buffer a
    // small file waits for commit(), whose failing flush can go unnoticed,
    // and a short write there loses the system's reason.
    if (const std::optional<QString> reason = WriteAll(file.handle(), bytes)) {
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
