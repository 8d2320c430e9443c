#include "settings/MapFiles.h"

#include "core/FolderEntries.h"
#include "settings/uZarnController.h"

namespace {

bool IsHsfFile(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && QStringView(name).mid(dot).compare(QLatin1String(".hsf"), Qt::CaseInsensitive) == 0;
}

// True when dir holds a hotspot file, directly or below.
bool ScanInto(const QString& dir, TMapFiles& found)
{
    const auto entries = ListFolder(dir);
    if (!entries)
        return false;
    bool holdsAny = false;
    for (const TFolderEntry& entry : *entries) {
        if (entry.IsFolder) {
            const QString path = dir + entry.Name + u'/';
            found.Folders.push_back(path);
            if (ScanInto(path, found))
                holdsAny = true;
            else
                found.Folders.removeLast(); // what it held went with it
            continue;
        }
        if (IsHsfFile(entry.Name)) {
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
    if (!programFolder.isEmpty())
        ScanInto(programFolder.endsWith(u'/') ? programFolder : programFolder + u'/', found);
    return found;
}

void TakeMapFiles(TZarnController& controller, TMapFiles found)
{
    controller.AllHsfFiles = std::move(found.HsfFiles);
    controller.AllFolders = std::move(found.Folders);
    if (controller.SelectedFiles.isEmpty())
        controller.SelectedFiles = controller.AllHsfFiles;
}
