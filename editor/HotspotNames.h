#pragma once
// Target names and the editor's own hotspot lines: the rules a name must
// pass (with their messages and the questions about names already used on
// the picture), and the line the editor writes for a record.

#include "HotspotLines.h"
#include "core/StringList.h"

#include <QString>
#include <optional>

class IDialogs;

// True when newName may name a hotspot of picture whose present name is
// oldName (empty for a new one). The name is tested without its outer
// blanks; the rules stop at the first one broken: empty or unchanged
// (silently), more than 128 characters, a character other than a letter
// a-z/A-Z, digit or blank (each with its error box); then one Yes/No
// question per line of the picture already carrying it, letter case
// aside, unless only its case changes. The first No refuses.
bool ValidateName(const QString& newName, const QString& oldName, const QString& picture, const TStringList& lines,
                  IDialogs& dialogs);

// The name as stored: as typed, cut to its first 128 characters.
QString StoredName(const QString& typed);

// The line the editor writes for rec on picture: picture "/" name "="
// code ";" and the points (a polygon's vertices; P1, P3 of a box; P5 too
// of a rounded rectangle). Nothing for a record that has no line: a
// polygon without vertices or a kind the editor does not know.
std::optional<QString> EditorHotspotLine(const QString& picture, const THotspotRecord& rec);
