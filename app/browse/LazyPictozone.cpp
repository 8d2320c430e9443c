#include "browse/LazyPictozone.h"

#include "PictozonesScrollBox.h"

#include <QFileInfo>

TLazyPictozone::TLazyPictozone(TPictozoneRecipe recipe, TMaker maker)
    : FRecipe(std::move(recipe)), FMaker(std::move(maker))
{
}

TLazyPictozone::~TLazyPictozone()
{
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
    if (!FNames) {
        QStringList names;
        for (const QString& file : FRecipe.HotSpotFiles)
            TPictozonesScrollBox::LoadHotSpotNames(FRecipe.Dir + file, names, FRecipe.Limits.MaxHotspotFileBytes);
        QSet<QString> folded;
        for (const QString& held : std::as_const(names))
            folded.insert(held.toCaseFolded());
        FNames = std::move(folded);
    }
    return FNames->contains(name.toCaseFolded());
}
