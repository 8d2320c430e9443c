#include "trees/uHSFTreeView.h"

#include "core/Exceptions.h"
#include "core/ProgramFolder.h"
#include "graphics/GraphicLoader.h"

THSFTreeView::THSFTreeView(QWidget* owner) : TDCNewBrowseTreeView(owner)
{
    try {
        FBitmap = LoadGraphicFile(ProgramFolder() + QStringLiteral("Components/hsf2.bmp")).Image;
        // The icon joins the images at the first scan, with the MaskColor
        // of that moment.
        AcceptFiles({{QStringLiteral(".hsf"), FBitmap}});
    } catch (const std::exception&) {
        throw Exception(QStringLiteral("Missing files. Please reinstall"));
    }
}

void THSFTreeView::SetDirectory(const QString& dir)
{
    TDCNewBrowseTreeView::SetDirectory(dir);
    DeleteEmptyFolders();
    CheckAll();
}
