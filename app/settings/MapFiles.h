#pragma once
// The hotspot files under the program's folder and the folders that hold
// them, as the options dialog's tree lists them: in the tree's order (a
// folder before what it holds, each folder's entries by name), a folder
// only when a hotspot file lies somewhere below it. The start needs these
// lists before its first frame; the dialog itself is made after it.

#include <QStringList>

class TZarnController;

struct TMapFiles {
    QStringList HsfFiles; // every ".hsf" file, any letter case
    QStringList Folders;  // each with its trailing '/'
};

TMapFiles ScanMapFiles(const QString& programFolder);

// Hands a scan to the controller: its lists of all files and folders, and
// every file as the selection while nothing is selected yet.
void TakeMapFiles(TZarnController& controller, TMapFiles found);
