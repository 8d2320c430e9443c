#pragma once
// The candidate targets of a level: the target name of every line of the
// selected hotspot files, repetitions included, in list and file order. A
// file whose reading a picture box holds (THotspotFileReadings) gives its
// names as parts of those lines, not as texts of their own: a file of a
// million short names shown in a window costs a few bytes a line here.
// Any other file gives only its names, decoded from its bytes: its lines
// are not held for a level. Equal lines of a file are one candidate that
// stands for all of them (a draw weighs it by their number), placed at
// its first line, whichever way the file came.

#include "core/TextFile.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

// A uniformly random whole number from 0 to count - 1 (count > 0).
using TRandomIndex = std::function<int(int count)>;

class TQuizCandidates {
public:
    TQuizCandidates() = default;
    // Each name once, in order.
    explicit TQuizCandidates(const QStringList& names);

    // The target names of a file's lines (a line without one adds none).
    void AppendNamesOf(std::shared_ptr<const DistinctLines> reading);
    // The same read from the file, holding only the names. Errors as
    // VisitDistinctFileLines (EFOpenError, EFileTooLarge beyond maxBytes).
    void AppendNamesOfFile(const QString& fileName, qint64 maxBytes = kAnyFileSize);
    // Candidates, repetitions included.
    qsizetype Count() const { return FCount; }
    // Each excluded name removes one candidate equal to it ignoring case:
    // one line of the first name so held, so further copies stay.
    void Exclude(const QStringList& excluded);
    // Every candidate as text, repetitions included, in order.
    QStringList Names() const;
    // n values, each distinct from the others ignoring letter case, in the
    // order drawn; a candidate is as likely to be drawn as the lines it
    // stands for. Raises ENoValues (before anything is drawn) when fewer
    // than n distinct values are held.
    QStringList Draw(int n, const TRandomIndex& random) const;

private:
    // A name held: its text is a line of a source (its target part, or
    // the whole text for a source of names).
    struct Held {
        quint32 Source;
        quint32 Text;
        quint32 Lines; // how many candidates it stands for
    };
    struct Source {
        std::shared_ptr<const QStringList> Texts;
        bool Lines; // texts are hotspot lines, not names
    };
    // The name's place in its text.
    QStringView NameOf(const Held& held, qsizetype& start) const;
    const QString& TextOf(const Held& held) const;
    QString NameText(const Held& held) const;

    std::vector<Source> FSources;
    std::vector<Held> FHeld;
    qsizetype FCount = 0;
};
