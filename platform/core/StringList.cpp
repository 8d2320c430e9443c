#include "StringList.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace {

// One fixed collation, so the order of saved files does not depend on the
// machine's locale: case-insensitive, punctuation significant.
const QCollator& Collator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::English, QLocale::UnitedStates)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setIgnorePunctuation(false);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

} // namespace

int TStringList::Compare(const QString& a, const QString& b)
{
    return Collator().compare(a, b);
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == FSorted)
        return;
    FSorted = sorted;
    if (FSorted) {
        std::vector<Item> items;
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

void TStringList::AddStrings(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    if (!FSorted || lines.size() < 32) {
        for (const QString& line : lines)
            AddItem(line, 0, false);
        return;
    }
    std::vector<Item> items;
    items.swap(FItems);
    items.reserve(items.size() + static_cast<size_t>(lines.size()));
    for (const QString& line : lines)
        items.push_back(Item{line, 0});
    SortAndMerge(std::move(items), false);
    Changed();
}

// Stable sort on collation keys, then keep the first of every run of equal
// lines: the same outcome as sorted insertion one line at a time, where
// lines already present (placed first in items) win.
void TStringList::SortAndMerge(std::vector<Item> items, bool laterSlotsWin)
{
    const QCollator& collator = Collator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(items.size());
    for (const Item& item : items)
        keys.push_back(collator.sortKey(item.Text));
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](size_t a, size_t b) { return keys[a].compare(keys[b]) < 0; });
    FItems.clear();
    FItems.reserve(items.size());
    const QCollatorSortKey* last = nullptr;
    for (size_t i : order) {
        if (last && last->compare(keys[i]) == 0) {
            if (laterSlotsWin)
                FItems.back().Slot = items[i].Slot;
            continue;
        }
        FItems.push_back(std::move(items[i]));
        last = &keys[i];
    }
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

void TStringList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("TStringList::Delete index out of range");
    FItems.erase(FItems.begin() + index);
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
    for (int i = 0; i < Count(); ++i)
        if (Compare(FItems[static_cast<size_t>(i)].Text, text) == 0)
            return i;
    return -1;
}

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
