#pragma once
// The order of sorted line lists: one fixed collation (US English, letter
// case ignored, punctuation significant), so saved files are ordered alike
// on every machine. Printable ASCII, nearly all hotspot text, is compared
// through a table of that collation's weights; the collator itself is
// opened only when other text comes along.

#include "LargeMemory.h"

#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <vector>

// -1, 0 or 1.
int CompareText(QStringView a, QStringView b);
// The same through the collator, whatever the text (tests hold the table
// to it).
int CollateText(QStringView a, QStringView b);

// A run of equal texts in sorted order: the positions of its first and its
// last text.
struct TextRun {
    qint32 First;
    qint32 Last;
};

using TextRuns = std::vector<TextRun, LargeAllocator<TextRun>>;

// Sorts count texts (textAt gives each by position; the views must stay
// valid meanwhile) and returns their runs of equal texts in order. Stable:
// within a run positions keep their order.
TextRuns SortedRuns(qsizetype count, const std::function<QStringView(qsizetype)>& textAt);
