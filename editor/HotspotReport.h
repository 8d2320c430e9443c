#pragma once
// The hotspot report: every line of a working copy, picture by picture, as
// plain text lines. Written to a sink one line at a time, so a file and a
// printer take it alike and a printout can stop between lines.

#include "core/StringList.h"

#include <QDate>
#include <QString>
#include <functional>

struct TReportHeading {
    QString Name; // the working copy's (component) name
    QString Date; // the day, in the user's short date format
};

// Today's heading: the date in the user's short date format.
TReportHeading ReportHeading(const QString& name, const QDate& date);

// Writes the report of lines to write, line by line. after runs after each
// hotspot line with its position and the number of lines; false stops the
// report there (what was written stays). Lines that do not decode are
// passed over. False when stopped.
bool WriteHotspotReport(const TReportHeading& heading, const TStringList& lines,
                        const std::function<void(const QString& line)>& write,
                        const std::function<bool(int line, int count)>& after = {});

// The whole report as one text, each line ending with CR LF.
QString HotspotReportText(const TReportHeading& heading, const TStringList& lines);

// Writes the report to fileName atomically, UTF-8 with CR LF; throws
// Exception naming the file when it cannot be written.
void SaveHotspotReport(const QString& fileName, const TReportHeading& heading, const TStringList& lines);
