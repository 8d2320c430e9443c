#pragma once
// The values or the sub-keys of a key: in the order they were added, found
// by name ignoring case (SameRegistryName). A few are searched one by one;
// past IndexFrom entries an index by name keeps every lookup logarithmic,
// so a key with tens of thousands of sub-keys reads in n log n, not n².
// The entry type gives its name through RegistryEntryName(entry).

#include "registry/RegistryNames.h"

#include <QString>
#include <QStringView>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

template <typename Entry>
class RegistryNamedList {
public:
    const std::vector<Entry>& Entries() const { return FEntries; }

    const Entry* Find(QStringView name) const
    {
        if (FIndex.empty()) {
            for (const Entry& entry : FEntries) {
                if (SameRegistryName(RegistryEntryName(entry), name))
                    return &entry;
            }
            return nullptr;
        }
        const auto found = FIndex.find(name);
        return found == FIndex.end() ? nullptr : &FEntries[found->second];
    }
    Entry* Find(QStringView name) { return const_cast<Entry*>(std::as_const(*this).Find(name)); }

    // Adds an entry whose name is not there yet; valid until the next
    // entry is added or removed. On failure nothing changes.
    Entry& Append(Entry entry)
    {
        const bool indexed = !FIndex.empty();
        FEntries.push_back(std::move(entry));
        try {
            if (indexed)
                FIndex.emplace(RegistryEntryName(FEntries.back()), FEntries.size() - 1);
            else if (FEntries.size() > IndexFrom)
                BuildIndex();
        } catch (...) {
            if (!indexed)
                FIndex.clear(); // back to few enough to need none
            FEntries.pop_back();
            throw;
        }
        return FEntries.back();
    }

    bool Remove(QStringView name)
    {
        const Entry* const entry = Find(name);
        if (!entry)
            return false;
        const auto position = static_cast<std::size_t>(entry - FEntries.data());
        FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(position));
        if (FEntries.size() <= IndexFrom) {
            FIndex.clear();
        } else {
            FIndex.erase(FIndex.find(name));
            for (auto& [key, at] : FIndex) {
                if (at > position)
                    --at;
            }
        }
        return true;
    }

    // The index follows from the entries.
    friend bool operator==(const RegistryNamedList& a, const RegistryNamedList& b) { return a.FEntries == b.FEntries; }

private:
    static constexpr std::size_t IndexFrom = 16;

    void BuildIndex()
    {
        for (std::size_t i = 0; i < FEntries.size(); ++i)
            FIndex.emplace(RegistryEntryName(FEntries[i]), i);
    }

    std::vector<Entry> FEntries;
    // Positions in FEntries by name; empty up to IndexFrom entries.
    std::map<QString, std::size_t, RegistryNameLess> FIndex;
};
