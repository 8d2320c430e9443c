/*
 * Checks MergeListChanges, which takes the list as it was read earlier, this copy's list and the
 * list now in the file, and returns the file's list with only this copy's changes applied. Each
 * table row is run under its own name through SCOPED_TRACE, so a failing row names itself.
 */
#include "QtPrinters.h"
#include "settings/ListChanges.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* Name;
    QStringList Base;
    QStringList Ours;
    QStringList Theirs;
    // Whether entries that differ only in letter case count as one entry: caseless for names,
    // exact for paths.
    Qt::CaseSensitivity Cs;
    QStringList Expected;
};

TEST(ListChanges, OnlyWhatThisCopyChangedGoesIntoTheFileAsItIsNow)
{
    const auto exact = Qt::CaseSensitive;
    const auto caseless = Qt::CaseInsensitive;
    // Traced for "their additions keep their order after ours": base {a}, ours adds z, theirs adds
    // c and b, so the result is a, z, then c, b in their order.
    const Case cases[] = {
        {"file unchanged: ours exactly, order and repeats too", {"a", "b", "c"}, {"c", "a", "a", "d"}, {"a", "b", "c"},
         exact, {"c", "a", "a", "d"}},
        {"file unchanged, ours without an entry of the file", {"a", "x"}, {"a"}, {"a", "x"}, exact, {"a"}},
        {"each adds its own", {}, {"Bravo"}, {"Alpha"}, caseless, {"Bravo", "Alpha"}},
        {"each takes out its own", {"a", "b", "c"}, {"a", "c"}, {"b", "c"}, exact, {"c"}},
        {"they take out what we kept", {"a", "b"}, {"a", "b", "n"}, {"a"}, exact, {"a", "n"}},
        {"both add the same", {"a"}, {"a", "n"}, {"n", "a"}, exact, {"a", "n"}},
        {"both take out the same", {"a", "b"}, {"a"}, {"a"}, exact, {"a"}},
        {"the same name in other letters is one name", {}, {"Peru"}, {"PERU"}, caseless, {"Peru"}},
        {"paths in other letters are other files", {}, {"/m/a.hsf"}, {"/m/A.hsf"}, exact, {"/m/a.hsf", "/m/A.hsf"}},
        {"their additions keep their order after ours", {"a"}, {"a", "z"}, {"c", "a", "b"}, exact, {"a", "z", "c", "b"}},
        {"an empty file left empty by them", {"a"}, {"a", "b"}, {}, exact, {"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MergeListChanges(c.Base, c.Ours, c.Theirs, c.Cs), c.Expected);
    }
}

} // namespace
