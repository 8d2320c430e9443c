/*
 * Sets up the picture tree: the selection stays shown without the focus, one loaded icon serves
 * both ".bmp" and ".jpg", and a failed load becomes an Exception.
 */
#include "trees/uPictozonesTreeView.h"

#include "core/Exceptions.h"
#include "core/ProgramFolder.h"
#include "graphics/GraphicLoader.h"

TPictozonesTreeView::TPictozonesTreeView(QWidget* owner) : TDCNewBrowseTreeView(owner)
{
    SetHideSelection(false);
    try {
        FBitmap = LoadGraphicFile(ProgramFolder() + QStringLiteral("Components/jpg.bmp")).Image;
        SetAcceptedFiles({{QStringLiteral(".bmp"), FBitmap}, {QStringLiteral(".jpg"), FBitmap}});
        LoadFileImages();
    } catch (const std::exception&) {
        throw Exception(QStringLiteral("Missing files . Please reinstall"));
    }
}
