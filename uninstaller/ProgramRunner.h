#pragma once
// Starting a program directly (posix_spawn: no shell, so no expansion of
// variables, globs or command substitutions) and waiting for its end.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The executable regular file that a program name stands for: a name with a
// "/" as it is; any other name in the first absolute folder of searchPath
// (":"-separated; empty and relative entries skipped) that holds it.
// Empty when there is none.
QByteArray FindProgram(const QString& program, QByteArrayView searchPath);

// The folders searched for a program: $PATH, or the system's default path
// when PATH is not set.
QByteArray ProgramSearchPath();

// Starts arguments[0] with all of arguments (the environment and current
// folder are this process's own) and waits until it ends, whatever its exit
// code. False when there is no program or it cannot be started.
bool RunProgramAndWait(const QStringList& arguments);
