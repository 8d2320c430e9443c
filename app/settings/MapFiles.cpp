/*
 * Walks the program folder recursively, collecting .hsf files and the folders leading to them,
 * then hands both lists to the controller.
 */
#include "settings/MapFiles.h"

#include "core/FolderEntries.h"
#include "settings/uZarnController.h"

namespace {

// True when dir holds a hotspot file, directly or below.
bool ScanInto(const QString& dir, TMapFiles& found)
{
    const auto entries = ListFolder(dir);
    // An unreadable folder counts as holding nothing, so its parent drops it.
    if (!entries)
        return false;
    bool holdsAny = false;
    for (const TFolderEntry& entry : *entries) {
        if (entry.IsFolder) {
            const QString path = dir + entry.Name + u'/';
            // Pushed before recursing, so a folder precedes its contents.
            found.Folders.push_back(path);
            if (ScanInto(path, found))
                holdsAny = true;
            else
                found.Folders.removeLast(); // what it held went with it
            continue;
        }
        if (HasExtension(entry.Name, u".hsf")) {
            found.HsfFiles.push_back(dir + entry.Name);
            holdsAny = true;
        }
    }
    return holdsAny;
}

} // namespace

TMapFiles ScanMapFiles(const QString& programFolder)
{
    TMapFiles found;
    // An empty folder name yields empty lists.
    if (!programFolder.isEmpty())
        ScanInto(WithSlash(programFolder), found);
    return found;
}

void TakeMapFiles(TZarnController& controller, TMapFiles found)
{
    controller.AllHsfFiles = std::move(found.HsfFiles);
    controller.AllFolders = std::move(found.Folders);
    // A selection that already exists is kept as it is.
    if (controller.SelectedFiles.isEmpty())
        controller.SelectedFiles = controller.AllHsfFiles;
}
