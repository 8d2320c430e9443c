#pragma once
// Permission checks as an ordinary user meets them. Root passes every
// check, so a test run as root makes a folder that only its owner may write
// (0755, owned by root) and runs the code on a thread of its own whose
// user and groups are "nobody" (65534): the raw system calls change that
// thread alone. Any other user makes the folder 0555 and runs the code as
// it is. Either way the kernel decides, with nothing of ours pretending.

#include <QFile>
#include <QString>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

inline bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

// A folder the user of RunAsOtherUser may enter and read but not write.
inline bool MakeFolderReadOnlyForOtherUser(const QString& folder)
{
    return ::chmod(QFile::encodeName(folder).constData(), RunningAsRoot() ? 0755 : 0555) == 0;
}

// A file (or folder) anybody may write.
inline bool MakeWritableByAnyone(const QString& path)
{
    return ::chmod(QFile::encodeName(path).constData(), 0666) == 0;
}

// Runs body, as "nobody" when this process is root. False when the user
// could not be changed (body did not run).
template <class F>
bool RunAsOtherUser(F&& body)
{
    if (!RunningAsRoot()) {
        body();
        return true;
    }
    bool changed = false;
    // Joined before returning: the captures outlive the thread.
    std::thread thread([&] {
        constexpr long nobody = 65534;
        changed = ::syscall(SYS_setgroups, 0, nullptr) == 0 &&
                  ::syscall(SYS_setresgid, nobody, nobody, nobody) == 0 &&
                  ::syscall(SYS_setresuid, nobody, nobody, nobody) == 0;
        if (changed)
            body();
    });
    thread.join();
    return changed;
}

// The folder's mode back to the owner's (a temporary folder must be
// removable at the end of the test).
inline void MakeFolderWritableAgain(const QString& folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}
