#pragma once
// An exclusive lock among processes on one folder, so that a file in it
// can be read, changed and written back by one process at a time. The lock
// is taken on the folder itself (flock): no lock file is made, so it works
// in a folder that cannot be written, and the system releases it when its
// holder ends, however it ends.

#include <QString>

class FolderLock {
public:
    // Waits up to timeoutMs while another process holds the lock.
    FolderLock(const QString& folder, int timeoutMs);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Locked() const { return FFd >= 0; }
    // Why the lock could not be taken: the system's reason, or that another
    // process held it for the whole wait.
    const QString& Error() const { return FError; }

private:
    int FFd = -1;
    QString FError;
};
