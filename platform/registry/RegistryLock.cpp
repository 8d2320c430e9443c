#include "registry/RegistryLock.h"

#include "registry/RegistryError.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why a file like the lock file cannot be made beside it, found by making
// one under a scratch name and writing as much as a lock file holds;
// nothing when that works now.
std::optional<QString> WhyNoFileCanBeMadeBeside(const QString& lockPath)
{
    QByteArray name = QFile::encodeName(lockPath) + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return SystemReason(errno);
    const QByteArray content(256, 'x');
    std::optional<QString> reason;
    const ssize_t written = ::write(fd, content.constData(), static_cast<size_t>(content.size()));
    if (written < 0)
        reason = SystemReason(errno);
    else if (written < content.size())
        reason = SystemReason(ENOSPC); // a short write: the room ran out
    ::close(fd);
    ::unlink(name.constData());
    return reason;
}

QString WhyNotLocked(const QLockFile& lock)
{
    const QString lockPath = lock.fileName();
    if (lock.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock.getLockInfo(&pid, &host, &application))
            return QStringLiteral("the lock file %1 is held by process %2 (%3) on %4")
                .arg(lockPath)
                .arg(pid)
                .arg(application, host);
        return QStringLiteral("the lock file %1 is held by another process").arg(lockPath);
    }
    if (const std::optional<QString> reason = WhyNoFileCanBeMadeBeside(lockPath))
        return QStringLiteral("cannot create the lock file %1: %2").arg(lockPath, *reason);
    return QStringLiteral("cannot create the lock file %1").arg(lockPath);
}

} // namespace

RegistryLock::RegistryLock(const QString& storePath, const QString& lockPath, int timeoutMs) : FLock(lockPath)
{
    if (!FLock.tryLock(timeoutMs))
        throw ERegistryError(QStringLiteral("Cannot lock registry file %1: %2").arg(storePath, WhyNotLocked(FLock)));
}
