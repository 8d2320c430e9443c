#pragma once
// Files for the uninstaller tests: helper scripts that record their
// arguments, and plain files with chosen permissions.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void WriteFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    ASSERT_TRUE(file.setPermissions(permissions));
}

inline constexpr QFile::Permissions Executable =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
inline constexpr QFile::Permissions NotExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;

// A shell script that waits sleepSeconds, writes each of its arguments on a
// line of recordPath, and exits with exitCode.
inline void WriteRecorder(const QString& scriptPath, const QString& recordPath, int exitCode = 0, int sleepSeconds = 0)
{
    QByteArray script = "#!/bin/sh\n";
    if (sleepSeconds > 0)
        script += "sleep " + QByteArray::number(sleepSeconds) + "\n";
    script += "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + QFile::encodeName(recordPath) + "'\n";
    script += "exit " + QByteArray::number(exitCode) + "\n";
    WriteFile(scriptPath, script, Executable);
}

// The arguments a recorder wrote, or nothing when it did not run.
inline std::optional<QStringList> RecordedArguments(const QString& recordPath)
{
    QFile file(recordPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    lines.removeLast(); // after the last line break
    return lines;
}
