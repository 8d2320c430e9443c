/*
 * Owns the editor's regions, each paired with the record it was made from, in a map keyed by a
 * handle that is the owned object's address. Build fills the object slots of one picture's lines
 * and appends to the index, RebuildIndex reads the index again from the slots after lines move,
 * and Free drops every region and clears the slots that named one. Lookups by handle go through
 * the map, so a handle it does not hold gives null.
 */
#include "EditorRegions.h"

#include "HotspotRegion.h"
#include "core/Exceptions.h"
#include "gui/Dialogs.h"

TRegionHandle TEditorRegions::Adopt(ValueRegion region, const THotspotRecord& shape)
{
    auto owned = std::make_unique<TOwned>(TOwned{std::move(region), shape});
    // The heap object does not move when its unique_ptr moves into the map, so its address stays a
    // unique, valid handle until the entry is erased.
    const auto handle = reinterpret_cast<TRegionHandle>(owned.get());
    FOwned.emplace(handle, std::move(owned));
    return handle;
}

void TEditorRegions::Build(TStringList& lines, const QString& picture)
{
    // An empty picture name makes no regions and leaves the index as it was.
    if (picture.isEmpty())
        return;
    TStringListUpdate suspend(lines);
    QString linePicture;
    THotspotRecord rec;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString& line = lines[i];
        // Lines of other pictures are passed over, and their slots keep what they held.
        if (line.isEmpty() || PictureOfKey(line) != picture)
            continue;
        try {
            DecodeHotspot(line, linePicture, rec, true);
        } catch (const EConvertError&) {
            // Such a line cannot be drawn or hit; the rest of the picture
            // stays editable.
            continue;
        }
        ValueRegion region = HotspotRegion(rec);
        // A shape that makes no region still gets an index entry, with handle 0, and its slot is
        // set to 0.
        const TRegionHandle handle = region.IsNull() ? 0 : Adopt(std::move(region), rec);
        lines.SetObject(i, handle);
        FIndex.push_back({handle, i});
    }
}

void TEditorRegions::Free(TStringList& lines)
{
    TStringListUpdate suspend(lines);
    for (int i = 0; i < lines.Count(); ++i)
        if (lines.Objects(i) != 0 && FOwned.count(lines.Objects(i)))
            lines.SetObject(i, 0);
    FOwned.clear();
    FIndex.clear();
}

void TEditorRegions::RebuildIndex(const TStringList& lines)
{
    FIndex.clear();
    for (int i = 0; i < lines.Count(); ++i)
        if (lines.Objects(i) != 0)
            FIndex.push_back({lines.Objects(i), i});
}

TRegionHandle TEditorRegions::CreateChecked(const THotspotRecord& rec)
{
    ValueRegion region = HotspotRegion(rec);
    if (region.IsNull())
        throw Exception(QStringLiteral("Could not create region in editor for target \"") + rec.TargetName +
                        QStringLiteral("\"."));
    return Adopt(std::move(region), rec);
}

void TEditorRegions::Delete(TRegionHandle& handle)
{
    if (handle == 0)
        return;
    // erase returns the number removed; 0 means the handle is not in the map, and it is then left
    // unchanged.
    if (FOwned.erase(handle) == 0) {
        Dialogs().MessageDlg(QStringLiteral("Unable to delete region."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    handle = 0;
}

int TEditorRegions::IndexOf(TRegionHandle handle) const
{
    // A linear search; the result is a position in the index, not a line number.
    for (size_t i = 0; i < FIndex.size(); ++i)
        if (FIndex[i].Region == handle)
            return static_cast<int>(i);
    return -1;
}

const TEditorRegions::TOwned* TEditorRegions::Find(TRegionHandle handle) const
{
    if (handle == 0)
        return nullptr;
    const auto it = FOwned.find(handle);
    return it == FOwned.end() ? nullptr : it->second.get();
}

const ValueRegion* TEditorRegions::Region(TRegionHandle handle) const
{
    const TOwned* owned = Find(handle);
    return owned ? &owned->Region : nullptr;
}

const THotspotRecord* TEditorRegions::Shape(TRegionHandle handle) const
{
    const TOwned* owned = Find(handle);
    return owned ? &owned->Shape : nullptr;
}

int TEditorRegions::EntryAt(QPoint picturePoint) const
{
    for (size_t i = 0; i < FIndex.size(); ++i)
        if (const ValueRegion* region = Region(FIndex[i].Region); region && region->Contains(picturePoint))
            return static_cast<int>(i);
    return -1;
}
