#pragma once
// The values or the sub-keys of a key: in the order they were added, found
// by name ignoring case (SameRegistryName). A few are searched one by one;
// past IndexFrom entries a hash table of their positions keeps every
// lookup constant, so a key with millions of values reads in linear time.
// The table takes 8 to 16 bytes an entry, a small part of what an entry
// takes itself. The entry type gives its name through
// RegistryEntryName(entry).

#include "registry/RegistryNames.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <cstddef>
#include <utility>
#include <vector>

template <typename Entry>
class RegistryNamedList {
public:
    const std::vector<Entry>& Entries() const { return FEntries; }

    const Entry* Find(QStringView name) const
    {
        if (FSlots.empty()) {
            for (const Entry& entry : FEntries) {
                if (SameRegistryName(RegistryEntryName(entry), name))
                    return &entry;
            }
            return nullptr;
        }
        const std::size_t mask = FSlots.size() - 1;
        for (std::size_t slot = RegistryNameHash(name) & mask;; slot = (slot + 1) & mask) {
            const quint32 held = FSlots[slot];
            if (held == 0)
                return nullptr;
            if (SameRegistryName(RegistryEntryName(FEntries[held - 1]), name))
                return &FEntries[held - 1];
        }
    }
    Entry* Find(QStringView name) { return const_cast<Entry*>(std::as_const(*this).Find(name)); }

    // Adds an entry whose name is not there yet; valid until the next
    // entry is added or removed. On failure nothing changes.
    Entry& Append(Entry entry)
    {
        const std::size_t count = FEntries.size() + 1;
        if (count > IndexFrom && 2 * count > FSlots.size())
            FSlots = SlotsFor(FEntries, 2 * count); // twice the slots; before the entry: may fail alone
        FEntries.push_back(std::move(entry));
        if (!FSlots.empty())
            Place(FSlots, RegistryEntryName(FEntries.back()), count);
        return FEntries.back();
    }

    bool Remove(QStringView name)
    {
        const Entry* const entry = Find(name);
        if (!entry)
            return false;
        const auto position = static_cast<std::ptrdiff_t>(entry - FEntries.data());
        FEntries.erase(FEntries.begin() + position);
        // Positions after it moved: the table is made again.
        FSlots = FEntries.size() > IndexFrom ? SlotsFor(FEntries, 2 * FEntries.size()) : std::vector<quint32>();
        return true;
    }

    // The table follows from the entries.
    friend bool operator==(const RegistryNamedList& a, const RegistryNamedList& b) { return a.FEntries == b.FEntries; }

private:
    static constexpr std::size_t IndexFrom = 16;

    // Position + 1 of the entry named so, at the first free slot from its
    // hash on.
    static void Place(std::vector<quint32>& table, QStringView name, std::size_t positionPlusOne)
    {
        const std::size_t mask = table.size() - 1;
        std::size_t slot = RegistryNameHash(name) & mask;
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = static_cast<quint32>(positionPlusOne);
    }

    // A table of at least atLeast slots (a power of two) holding entries.
    static std::vector<quint32> SlotsFor(const std::vector<Entry>& entries, std::size_t atLeast)
    {
        std::size_t size = 64;
        while (size < atLeast)
            size *= 2;
        std::vector<quint32> table(size, 0);
        for (std::size_t i = 0; i < entries.size(); ++i)
            Place(table, RegistryEntryName(entries[i]), i + 1);
        return table;
    }

    std::vector<Entry> FEntries;
    // Open addressing: position + 1 in FEntries, 0 for a free slot; at
    // most half full. Empty up to IndexFrom entries.
    std::vector<quint32> FSlots;
};
