/*
 * Holds a picture box's recipe and builds the box through the maker only when it is asked for.
 * Until then, zoom and hotspot questions are answered from the recipe and from the hotspot files.
 */
#include "browse/LazyPictozone.h"

#include "PictozonesScrollBox.h"

#include <QFileInfo>

TLazyPictozone::TLazyPictozone(TPictozoneRecipe recipe, TMaker maker)
    : FRecipe(std::move(recipe)), FMaker(std::move(maker))
{
}

TLazyPictozone::~TLazyPictozone()
{
    // FBox becomes null once the box is destroyed elsewhere, so a box that is already gone is not
    // deleted again.
    delete FBox.data();
}

bool TLazyPictozone::HasPictureFile() const
{
    const QString path = FRecipe.PicturePath();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

TPictozonesScrollBox* TLazyPictozone::Box()
{
    if (!FBox) {
        // If the maker throws, FBox stays null and the next call tries again.
        FBox = FMaker(FRecipe);
        FNames.reset(); // the box answers from here on
    }
    return FBox.data();
}

int TLazyPictozone::Scale() const
{
    return FBox ? FBox->Pictozones()->Scale() : FRecipe.Scale;
}

bool TLazyPictozone::IsHotspotIn(const QString& name)
{
    if (FBox)
        return FBox->IsHotspotIn(name);
    // The names are read once and cached in a case-folded set for every later query.
    if (!FNames) {
        QStringList names;
        for (const QString& file : FRecipe.HotSpotFiles)
            TPictozonesScrollBox::AppendHotSpotNames(FRecipe.Dir + file, names, FRecipe.Limits.MaxHotspotFileBytes);
        FoldedTextSet held;
        for (const QString& each : std::as_const(names))
            held.Insert(each, 0, each.size()); // a long name: that very text
        FNames = std::move(held);
    }
    return FNames->Contains(name);
}
