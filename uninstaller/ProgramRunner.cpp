/*
 * RunProgramAndWait resolves arguments[0] with FindProgram over ProgramSearchPath and converts
 * every argument to UTF-8. It then passes the resolved path and the argv array to posix_spawn, so
 * argv[0] stays the name as given.
 */
#include "ProgramRunner.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

bool IsExecutableFile(const QByteArray& path)
{
    struct stat info {};
    return stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           faccessat(AT_FDCWD, path.constData(), X_OK, AT_EACCESS) == 0;
}

} // namespace

QByteArray FindProgram(const QString& program, QByteArrayView searchPath)
{
    if (program.isEmpty())
        return {};
    const QByteArray name = QFile::encodeName(program);
    if (program.contains(u'/'))
        return IsExecutableFile(name) ? name : QByteArray();
    for (const QByteArrayView folder : searchPath.toByteArray().split(':')) {
        if (!folder.startsWith('/')) // empty and relative entries would search the current folder
            continue;
        const QByteArray candidate = folder.toByteArray() + '/' + name;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

QByteArray ProgramSearchPath()
{
    if (qEnvironmentVariableIsSet("PATH"))
        return qgetenv("PATH");
    // Called with no buffer, confstr returns the size needed including the closing zero, or 0 when
    // there is no value; the second call fills the buffer.
    const size_t size = confstr(_CS_PATH, nullptr, 0);
    if (size == 0)
        return QByteArrayLiteral("/bin:/usr/bin");
    QByteArray path(static_cast<qsizetype>(size), '\0');
    confstr(_CS_PATH, path.data(), size);
    path.chop(1); // the closing zero
    return path;
}

bool RunProgramAndWait(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return false;
    const QByteArray program = FindProgram(arguments.front(), ProgramSearchPath());
    if (program.isEmpty())
        return false;

    // argv points into the buffers held by storage, so storage must stay alive until posix_spawn
    // returns.
    std::vector<QByteArray> storage;
    storage.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QString& argument : arguments)
        storage.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawn(&child, program.constData(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // waitpid is retried when a signal interrupts it. The child's status is never inspected, so
    // any exit code counts as success.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}
