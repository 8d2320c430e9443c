#include "CopyBack.h"

#include "core/Exceptions.h"
#include "gui/Dialogs.h"
#include "gui/PaintBox.h"

bool AcceptsEdits(int modalResult, bool withSave, bool modified)
{
    return modalResult == mrOk && withSave && modified;
}

void CopyEditsBack(const TCustomPictozones& work, const TPicture* editorPicture, TCustomPictozones& images)
{
    // Region entries name line positions: they go before the lines change.
    images.FreeRegions(images.HotspotsDef(), images.Regions());
    images.HotspotsDef().Clear();
    images.HotspotsDef().AddStrings(work.HotspotsDef().Lines());
    if (work.PictureFilename() != images.PictureFilename()) {
        images.SetPicture(editorPicture && editorPicture->HasGraphic() ? *editorPicture : TPicture());
        images.SetPictureFilename(work.PictureFilename());
    }
    if (work.PicturesDir() != images.PicturesDir())
        images.SetPicturesDir(work.PicturesDir());
    try {
        images.BuildRegions(images.HotspotsDef(), images.Regions(), images.PictureFilename());
    } catch (const EConvertError&) {
        // The lines are the user's accepted work and must still be saved.
    }
    images.PaintBox()->update();
}
