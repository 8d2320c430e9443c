#pragma once
// The regions of the picture loaded in the editor, in picture pixels. The
// editor deletes and writes lines while it works (moving, redefining,
// renaming a hotspot), so it owns its regions here, each with the record it
// was made from, and keeps two views of them in step with the lines: the
// object slot of a line of the loaded picture names its region, and the
// index lists the regions in line order with the position of their line.

#include "EditorState.h"
#include "gui/ValueRegion.h"

#include <QPoint>
#include <memory>
#include <unordered_map>
#include <vector>

class TEditorRegions {
public:
    struct TEntry {
        TRegionHandle Region = 0; // 0: no region could be made
        int Line = -1;
    };

    TEditorRegions() = default;
    TEditorRegions(const TEditorRegions&) = delete;
    TEditorRegions& operator=(const TEditorRegions&) = delete;

    // A region for every line of picture, appended to the index, its slot
    // naming it. A shape that makes no region gets the entry 0 and a null
    // slot; a line that does not decode is passed over (no entry).
    void Build(TStringList& lines, const QString& picture);
    // Deletes every region, clears the slots that named one and empties
    // the index.
    void Free(TStringList& lines);
    // The index anew from the lines' slots, in line order (after lines
    // were added or deleted).
    void RebuildIndex(const TStringList& lines);

    // The region of rec; throws Exception "Could not create region in
    // editor for target "<name>"." when none can be made.
    TRegionHandle CreateChecked(const THotspotRecord& rec);
    // Deletes a region and sets the handle to 0; nothing for 0. A handle
    // that is not ours shows "Unable to delete region." and stays.
    void Delete(TRegionHandle& handle);

    int Count() const { return static_cast<int>(FIndex.size()); }
    const TEntry& Entry(int index) const { return FIndex.at(static_cast<size_t>(index)); }
    // Position in the index of the entry naming handle, -1 for none.
    int IndexOf(TRegionHandle handle) const;
    // Null for 0 and for a handle that is not ours.
    const ValueRegion* Region(TRegionHandle handle) const;
    // The record the region was made from (its points drawn as outline).
    const THotspotRecord* Shape(TRegionHandle handle) const;
    // The first entry whose region holds the picture point, -1 for none.
    int EntryAt(QPoint picturePoint) const;
    // Regions alive.
    int Owned() const { return static_cast<int>(FOwned.size()); }

private:
    struct TOwned {
        ValueRegion Region;
        THotspotRecord Shape;
    };
    const TOwned* Find(TRegionHandle handle) const;
    TRegionHandle Adopt(ValueRegion region, const THotspotRecord& shape);

    std::unordered_map<TRegionHandle, std::unique_ptr<TOwned>> FOwned;
    std::vector<TEntry> FIndex;
};
