/*
 * TStringList keeps items of text and an Object slot in one vector. When sorted, the vector stays
 * in CompareText order with no two equal texts, and Find's binary search places every single
 * insertion. Bulk work (turning sorting on, adding many lines, assigning) goes through SortedRuns,
 * keeping one item per run of equal texts. Every change calls Changed, which fires OnChange at
 * once, or only once at the end while FUpdateCount is above zero.
 */
#include "StringList.h"

#include "TextOrder.h"

#include <stdexcept>

int TStringList::Compare(const QString& a, const QString& b)
{
    return CompareText(a, b);
}

int TStringList::CollatorCompare(const QString& a, const QString& b)
{
    return CollateText(a, b);
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == FSorted)
        return;
    FSorted = sorted;
    // Turning sorting on reorders the items and drops duplicates, keeping the first of each run
    // with its slot; turning it off keeps the order and fires no change.
    if (FSorted) {
        Items items;
        items.swap(FItems);
        SortAndMerge(std::move(items), false);
        Changed();
    }
}

void TStringList::SetObject(int index, Object slot)
{
    FItems.at(static_cast<size_t>(index)).Slot = slot;
}

int TStringList::Add(const QString& line)
{
    return AddItem(line, 0, false);
}

int TStringList::AddObject(const QString& line, Object slot)
{
    return AddItem(line, slot, true);
}

// In a sorted list a text already present is not added again and its index is returned. AddObject
// overwrites that item's slot, while Add leaves it. Unsorted lists append at Count().
int TStringList::AddItem(const QString& line, Object slot, bool setSlotOnDuplicate)
{
    int index = Count();
    if (FSorted && Find(line, index)) {
        if (setSlotOnDuplicate)
            FItems[static_cast<size_t>(index)].Slot = slot;
        return index;
    }
    FItems.insert(FItems.begin() + index, Item{line, slot});
    Changed();
    return index;
}

void TStringList::AddStrings(std::span<const QString> lines)
{
    if (lines.empty())
        return;
    // Few lines, or an unsorted list, go one at a time; otherwise one merge over old and new lines
    // replaces a binary search and vector insert per line.
    if (!FSorted || lines.size() < 32) {
        for (const QString& line : lines)
            AddItem(line, 0, false);
        return;
    }
    // Lines already present come first, so they win over equal new ones.
    const qsizetype present = Count();
    const auto textAt = [&](qsizetype i) -> QStringView {
        return i < present ? QStringView(FItems[static_cast<size_t>(i)].Text)
                           : QStringView(lines[static_cast<size_t>(i - present)]);
    };
    // Indices below present are existing items, the rest index lines; with 3 items and 40 lines,
    // index 5 is lines[2].
    const TextRuns runs = SortedRuns(present + qsizetype(lines.size()), textAt);
    Items sorted;
    sorted.reserve(runs.size());
    for (const TextRun& run : runs) {
        if (run.First < present)
            sorted.push_back(std::move(FItems[static_cast<size_t>(run.First)]));
        else
            sorted.push_back(Item{lines[static_cast<size_t>(run.First - present)], 0});
    }
    FItems = std::move(sorted);
    Changed();
}

// A stable sort, keeping the first of every run of equal lines: the same
// outcome as sorted insertion one line at a time.
void TStringList::SortAndMerge(Items items, bool laterSlotsWin)
{
    const TextRuns runs
        = SortedRuns(static_cast<qsizetype>(items.size()),
                     [&items](qsizetype i) { return QStringView(items[static_cast<size_t>(i)].Text); });
    Items sorted;
    sorted.reserve(runs.size());
    for (const TextRun& run : runs) {
        // The text always comes from the first item of the run; laterSlotsWin takes the slot from
        // the last one instead.
        const Object slot = items[static_cast<size_t>(laterSlotsWin ? run.Last : run.First)].Slot;
        sorted.push_back(Item{std::move(items[static_cast<size_t>(run.First)].Text), slot});
    }
    FItems = std::move(sorted);
}

void TStringList::Insert(int index, const QString& line, Object slot)
{
    if (FSorted)
        throw std::logic_error("TStringList::Insert on a sorted list");
    if (index < 0 || index > Count())
        throw std::out_of_range("TStringList::Insert index out of range");
    FItems.insert(FItems.begin() + index, Item{line, slot});
    Changed();
}

void TStringList::Put(int index, const QString& line)
{
    if (FSorted)
        throw std::logic_error("TStringList::Put on a sorted list");
    FItems.at(static_cast<size_t>(index)).Text = line;
    Changed();
}

int TStringList::Replace(int index, const QString& line)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("TStringList::Replace index out of range");
    // The item is taken out before the search so Find does not meet its old text; its slot moves
    // with it to the new place.
    Item item = std::move(FItems[static_cast<size_t>(index)]);
    FItems.erase(FItems.begin() + index);
    item.Text = line;
    int at = Count();
    if (FSorted)
        Find(line, at);
    else
        at = index;
    FItems.insert(FItems.begin() + at, std::move(item));
    Changed();
    return at;
}

void TStringList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("TStringList::Delete index out of range");
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStringList::Delete(int index, int count)
{
    if (index < 0 || count < 0 || index > Count() || count > Count() - index)
        throw std::out_of_range("TStringList::Delete range out of range");
    if (count == 0)
        return;
    FItems.erase(FItems.begin() + index, FItems.begin() + index + count);
    Changed();
}

void TStringList::Clear()
{
    if (FItems.empty())
        return;
    FItems.clear();
    Changed();
}

void TStringList::AssignFrom(const TStringList& other)
{
    if (&other == this)
        return;
    TStringListUpdate update(*this);
    Clear();
    // An unsorted source may be in any order and hold duplicates, so it is merged, each text
    // keeping the slot of its last copy.
    if (FSorted && !other.FSorted)
        SortAndMerge(other.FItems, true);
    else
        FItems = other.FItems; // already in a valid order
    Changed();
}

int TStringList::IndexOf(const QString& text) const
{
    if (FSorted) {
        int index = 0;
        return Find(text, index) ? index : -1;
    }
    // Unsorted lists are searched in order with the same CompareText test, so the first match
    // wins.
    for (int i = 0; i < Count(); ++i)
        if (Compare(FItems[static_cast<size_t>(i)].Text, text) == 0)
            return i;
    return -1;
}

// Finds the leftmost match: on c == 0 it keeps moving left, so index ends at the first equal item,
// or at the insertion point when none is equal. For [a, c, c], searching c gives 1 and true; b
// gives 1 and false; an empty list gives 0 and false.
bool TStringList::Find(const QString& text, int& index) const
{
    int lo = 0;
    int hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = Compare(FItems[static_cast<size_t>(mid)].Text, text);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0)
                found = true;
        }
    }
    index = lo;
    return found;
}

QStringList TStringList::Lines() const
{
    QStringList lines;
    lines.reserve(Count());
    for (const Item& item : FItems)
        lines.push_back(item.Text);
    return lines;
}

void TStringList::Changed()
{
    // Inside an update a change is only noted; EndUpdate fires OnChange once when the count
    // returns to zero.
    if (FUpdateCount > 0) {
        FChangedWhileUpdating = true;
        return;
    }
    if (OnChange)
        OnChange();
}

void TStringList::EndUpdate()
{
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0 && FChangedWhileUpdating) {
        FChangedWhileUpdating = false;
        if (OnChange)
            OnChange();
    }
}
