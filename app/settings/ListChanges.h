#pragma once
// A list file that several copies of the program change (the selected
// hotspot files, the excluded targets): what this copy changed, put into the
// file as it is now, so that another copy's changes saved meanwhile stay.

#include <QString>
#include <QStringList>

// ours: the list this copy holds, changed from base, what the file held
// when this copy last read or wrote it; theirs: what the file holds now.
// The result is ours less its entries that base held and theirs no longer
// holds (another copy took them out), followed by the entries of theirs
// that neither base nor ours holds (another copy put them in). While theirs
// is still base, that is ours exactly. Entries compare exactly or ignoring
// case as QString::compare does.
QStringList MergeListChanges(const QStringList& base, const QStringList& ours, const QStringList& theirs,
                             Qt::CaseSensitivity cs);
