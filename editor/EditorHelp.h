#pragma once
// The editor's help: one HTML page in the program folder with a section per
// help context number, opened in the user's browser.

#include <QString>

// The page's file name in the program folder.
inline constexpr const char* kEditorHelpFile = "Pictozones.html";

// The address of the section for context ("#context-90"); the page's top
// for 0.
QString HelpAddress(const QString& programFolder, int context);

// The help context of object: its own, else that of its nearest parent
// that has one; 0 for none.
class QObject;
int HelpContextOf(const QObject* object);
