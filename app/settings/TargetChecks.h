#pragma once
// The check boxes of many targets applied to the excluded targets at once,
// as the selected-hotspots dialog does for every name of a file: the result
// of TZarnController::IncludeTarget and ExcludeTarget called for each
// target in turn, in time that grows with the two lists' lengths instead of
// their product (a file of 100,000 names would otherwise take minutes).

#include <QString>
#include <QStringList>
#include <vector>

struct TTargetCheck {
    QString Name;
    bool Checked = false;
};

// For each target in order: a checked one removes the first entry equal to
// its name ignoring case, if any; an unchecked one is appended unless an
// entry equal to it ignoring case is there already.
void ApplyTargetChecks(QStringList& excluded, const std::vector<TTargetCheck>& targets);
