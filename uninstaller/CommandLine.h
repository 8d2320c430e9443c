#pragma once
// Splitting of a Windows command line into program and arguments, by the
// rules of CommandLineToArgvW:
// - the program name ends at the first blank, or, when it starts with a
//   quote, at the next quote; backslashes in it are plain characters;
// - arguments are separated by blanks (spaces, tabs) outside quotes;
// - 2n backslashes before a quote give n backslashes, and the quote opens or
//   closes a quoted part; 2n+1 backslashes before a quote give n backslashes
//   and a literal quote; other backslashes are plain characters;
// - in a run of quotes every third one (counting the one that opened the
//   quoted part) is a literal quote, so "a""b" gives a"b;
// - "" gives an empty argument.
// Blanks before the program name are skipped (where CommandLineToArgvW
// would give an empty program name).

#include <QStringList>
#include <QStringView>

QStringList SplitWindowsCommandLine(QStringView commandLine);
