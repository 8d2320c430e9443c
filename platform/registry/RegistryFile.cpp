#include "registry/RegistryFile.h"

#include "core/FileDescriptor.h"
#include "registry/RegistryText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why a file of that status is not read; empty when it may be.
QString WhyRefused(const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is not a regular file");
    if (status.st_size > MaxRegistryFileSize)
        return QStringLiteral("it is larger than %1 MB").arg(MaxRegistryFileSize >> 20);
    return {};
}

RegistryFileOpening Failed(RegistryFileOpening::Outcome outcome, QString reason)
{
    RegistryFileOpening opening;
    opening.Result = outcome;
    opening.Reason = std::move(reason);
    return opening;
}

RegistryFileOpening FailedWithErrno(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return Failed(RegistryFileOpening::Outcome::Missing, {});
    return Failed(RegistryFileOpening::Outcome::Unreadable, SystemReason(error));
}

} // namespace

RegistryFileOpening OpenRegistryFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at first, so a device is never opened at all.
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return FailedWithErrno(errno);
    if (QString why = WhyRefused(status); !why.isEmpty())
        return Failed(RegistryFileOpening::Outcome::Refused, why);
    // The path may name something else by now: opened without waiting,
    // and what was opened is looked at again.
    TFileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid())
        return FailedWithErrno(errno);
    if (::fstat(fd.Get(), &status) != 0)
        return Failed(RegistryFileOpening::Outcome::Unreadable, SystemReason(errno));
    if (QString why = WhyRefused(status); !why.isEmpty())
        return Failed(RegistryFileOpening::Outcome::Refused, why);
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    RegistryFileOpening opening;
    opening.File = std::make_unique<QFile>();
    if (!opening.File->open(fd.Get(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return Failed(RegistryFileOpening::Outcome::Unreadable, opening.File->errorString());
    fd.Release(); // the file closes it now
    opening.Result = RegistryFileOpening::Outcome::Opened;
    return opening;
}

QString RegistryFileRefusal(const QString& path, const QString& reason)
{
    return QStringLiteral("Registry file %1 is not used: %2").arg(path, reason);
}
