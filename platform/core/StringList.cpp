#include "StringList.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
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

// Hotspot lines are nearly always printable ASCII. For such text the
// collation above reduces to comparing one weight per character (no
// accents, contractions or ignorables there), so those weights are read off
// the collator once and compared directly: the same order, many times
// faster than collation keys.
constexpr char16_t kFirstFast = 0x20;
constexpr char16_t kLastFast = 0x7E;

const std::array<quint8, kLastFast - kFirstFast + 1>& FastWeights()
{
    static const auto weights = [] {
        std::array<char16_t, kLastFast - kFirstFast + 1> chars{};
        std::iota(chars.begin(), chars.end(), kFirstFast);
        const QCollator& collator = Collator();
        auto compare = [&collator](char16_t a, char16_t b) {
            return collator.compare(QStringView(&a, 1), QStringView(&b, 1));
        };
        std::stable_sort(chars.begin(), chars.end(), [&](char16_t a, char16_t b) { return compare(a, b) < 0; });
        std::array<quint8, kLastFast - kFirstFast + 1> result{};
        quint8 weight = 1;
        for (size_t i = 0; i < chars.size(); ++i) {
            if (i > 0 && compare(chars[i - 1], chars[i]) != 0)
                ++weight;
            result[chars[i] - kFirstFast] = weight;
        }
        return result;
    }();
    return weights;
}

bool IsFast(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() < kFirstFast || c.unicode() > kLastFast)
            return false;
    return true;
}

int CompareFast(QStringView a, QStringView b)
{
    const auto& weights = FastWeights();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int wa = weights[a[i].unicode() - kFirstFast];
        const int wb = weights[b[i].unicode() - kFirstFast];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A sort key that is either the fast weights or a full collation key.
struct SortKey {
    QByteArray Fast; // weights, when the text is printable ASCII
    std::optional<QCollatorSortKey> Full;
    const QString* Text = nullptr;
};

SortKey MakeKey(const QString& text)
{
    SortKey key;
    key.Text = &text;
    if (IsFast(text)) {
        const auto& weights = FastWeights();
        key.Fast.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            key.Fast[i] = static_cast<char>(weights[text[i].unicode() - kFirstFast]);
    } else {
        key.Full = Collator().sortKey(text);
    }
    return key;
}

int CompareKeys(const SortKey& a, const SortKey& b)
{
    if (a.Full && b.Full)
        return a.Full->compare(*b.Full);
    if (!a.Full && !b.Full) {
        const int c = std::memcmp(a.Fast.constData(), b.Fast.constData(),
                                  static_cast<size_t>(std::min(a.Fast.size(), b.Fast.size())));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return a.Fast.size() == b.Fast.size() ? 0 : (a.Fast.size() < b.Fast.size() ? -1 : 1);
    }
    return Collator().compare(*a.Text, *b.Text);
}

} // namespace

int TStringList::Compare(const QString& a, const QString& b)
{
    if (IsFast(a) && IsFast(b))
        return CompareFast(a, b);
    const int c = Collator().compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int TStringList::CollatorCompare(const QString& a, const QString& b)
{
    const int c = Collator().compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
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
    std::vector<SortKey> keys;
    keys.reserve(items.size());
    for (const Item& item : items)
        keys.push_back(MakeKey(item.Text));
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](size_t a, size_t b) { return CompareKeys(keys[a], keys[b]) < 0; });
    // Choose the survivors first: keys point into items, so nothing may be
    // moved out of it until every comparison is done.
    std::vector<size_t> kept;
    kept.reserve(items.size());
    for (size_t i : order) {
        if (!kept.empty() && CompareKeys(keys[kept.back()], keys[i]) == 0) {
            if (laterSlotsWin)
                items[kept.back()].Slot = items[i].Slot;
            continue;
        }
        kept.push_back(i);
    }
    std::vector<Item> sorted;
    sorted.reserve(kept.size());
    for (size_t i : kept)
        sorted.push_back(std::move(items[i]));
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
