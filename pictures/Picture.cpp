/*
 * Gives the held graphic's pixels, or a shared null image, and loads graphics from files.
 */
#include "Picture.h"

const QImage& TPicture::Image() const
{
    static const QImage kNone;
    return FGraphic ? FGraphic->Image : kNone;
}

void TPicture::LoadFromFile(const QString& fileName, const TInputLimits& limits)
{
    FGraphic = LoadGraphicFile(fileName, limits);
}
