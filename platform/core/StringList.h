#pragma once
// A list of text lines, each with an object slot, optionally kept sorted.
// Sorted lists order lines by a locale-aware comparison that ignores letter
// case, and refuse a line equal (ignoring case) to one already present.

#include "LargeMemory.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

class TStringList {
public:
    // The slot is an opaque handle owned by whoever put it there.
    using Object = quintptr;

    explicit TStringList(bool sorted = false) : FSorted(sorted) {}

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);

    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    const QString& operator[](int index) const { return FItems.at(static_cast<size_t>(index)).Text; }
    const QString& Strings(int index) const { return (*this)[index]; }
    Object Objects(int index) const { return FItems.at(static_cast<size_t>(index)).Slot; }
    void SetObject(int index, Object slot);

    // Sorted: the line goes to its place; an equal line (ignoring case) keeps
    // the list unchanged and its position is returned. Unsorted: appended.
    int Add(const QString& line);
    // As Add; on a duplicate the slot of the line already present takes
    // the object.
    int AddObject(const QString& line, Object slot);
    // Adds many lines at once with the same result as adding them one by one,
    // in O(n log n).
    void AddStrings(std::span<const QString> lines);
    void AddStrings(const QStringList& lines) { AddStrings(std::span<const QString>(lines.constData(), lines.size())); }
    void Insert(int index, const QString& line, Object slot = 0); // unsorted lists only
    void Put(int index, const QString& line);                      // unsorted lists only
    // Sorted lists: replaces the text of a line and moves it to its sorted
    // place, keeping its slot; a line equal to another one (ignoring case)
    // stays beside it rather than being dropped. Returns the new position.
    int Replace(int index, const QString& line);
    void Delete(int index);
    // The count lines from index on, in one step (one change notification).
    void Delete(int index, int count);
    void Clear();
    // Copies lines and slots of another list through Add's rules.
    void AssignFrom(const TStringList& other);

    // Position of the line equal to text ignoring case, or -1.
    int IndexOf(const QString& text) const;
    // Binary search of a sorted list: true when found; index is the position
    // of the match or where the line would go.
    bool Find(const QString& text, int& index) const;

    QStringList Lines() const;

    // Change notifications: OnChange runs after each change unless updates
    // are suspended; EndUpdate of the outermost suspension runs it once.
    std::function<void()> OnChange;
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

    // The comparison of sorted lists: -1, 0, 1.
    static int Compare(const QString& a, const QString& b);
    // The same comparison without the shortcut for plain ASCII text (tests
    // hold the two to each other).
    static int CollatorCompare(const QString& a, const QString& b);

private:
    struct Item {
        QString Text;
        Object Slot = 0;
    };
    int AddItem(const QString& line, Object slot, bool setSlotOnDuplicate);
    // Hotspot files run to 100,000 lines and more.
    using Items = std::vector<Item, LargeAllocator<Item>>;

    void SortAndMerge(Items items, bool laterSlotsWin);
    void Changed();

    Items FItems;
    bool FSorted;
    int FUpdateCount = 0;
    bool FChangedWhileUpdating = false;
};

// RAII bracket for BeginUpdate/EndUpdate, so a throwing run still resumes.
class TStringListUpdate {
public:
    explicit TStringListUpdate(TStringList& list) : FList(list) { FList.BeginUpdate(); }
    ~TStringListUpdate() { FList.EndUpdate(); }
    TStringListUpdate(const TStringListUpdate&) = delete;
    TStringListUpdate& operator=(const TStringListUpdate&) = delete;

private:
    TStringList& FList;
};
