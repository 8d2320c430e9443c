#pragma once
// The lock file that makes each write to the store one transaction among
// all our processes. Taking it either works or raises ERegistryError that
// names the store file and why: another process holding the lock, or the
// system's reason the lock file cannot be made there (a full disk, a
// read-only folder), which QLockFile itself does not keep.

#include <QLockFile>
#include <QString>

class RegistryLock {
public:
    // Waits up to timeoutMs while another process holds the lock; released
    // when the object goes.
    RegistryLock(const QString& storePath, const QString& lockPath, int timeoutMs);
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

private:
    QLockFile FLock;
};
