/*
 * Opens the folder read-only and tries a non-blocking flock every 5 ms until it is granted or
 * timeoutMs has passed. The descriptor is kept only when the lock was taken, and closing it in the
 * destructor releases the lock.
 */
#include "FolderLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderLock::FolderLock(const QString& folder, int timeoutMs)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        FError = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            FFd = fd;
            return;
        }
        // An interrupted call is retried like a busy lock; any other errno ends the wait at once
        // with the system's message.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            FError = QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        if (waited.elapsed() >= timeoutMs) {
            FError = QStringLiteral("another program kept the folder %1 locked").arg(folder);
            break;
        }
        QThread::msleep(5);
    }
    ::close(fd);
}

FolderLock::~FolderLock()
{
    if (FFd >= 0)
        ::close(FFd); // releases the lock
}
