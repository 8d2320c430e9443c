#pragma once
// For tests of libraries the program opens only when it first needs them
// (sound, the map download): which libraries this process has mapped, and
// a run of one test in a fresh copy of the test program, where nothing has
// been opened yet or the dynamic loader finds a wrong library first.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

// The path of a library mapped in this process whose file name starts with
// prefix ("libcurl"); empty when there is none.
std::string LoadedLibraryPath(const char* prefix);
bool LibraryLoaded(const char* prefix);

// The system's environment with the variable set, so that a child test
// knows it runs as one.
QProcessEnvironment ChildEnvironment(const QString& variable);

// Makes each of names in folder a link to this process's zlib (a library,
// but none of the ones named) and puts folder first on the loader's search
// path of environment: a stand-in for a broken or wrong library.
void PutWrongLibrariesFirst(const QString& folder, const QStringList& names, QProcessEnvironment& environment);

// Runs test (its full name; a DISABLED_ one too) alone in a new copy of
// this program with environment; a failure, with the child's log, unless
// it passed.
void RunTestInChild(const QString& test, const QProcessEnvironment& environment);
