/*
 * Builds fixed-size icons. AddMasked clears mask-coloured pixels, scales the result to the list's
 * size if needed and appends it as a pixmap; every change bumps the version.
 */
#include "ImageList.h"

TImageList::TImageList(QObject* owner, int width, int height) : QObject(owner), FWidth(width), FHeight(height) {}

int TImageList::AddMasked(const QImage& bitmap, const QColor& maskColor)
{
    QImage image(FWidth, FHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (!bitmap.isNull()) {
        // The mask colour is matched on the bitmap as drawn, before any
        // scaling blends it into its neighbours.
        QImage masked = bitmap.convertToFormat(QImage::Format_ARGB32);
        // Alpha is ignored on both sides, so a pixel matches on its RGB alone; matched pixels
        // become fully transparent black.
        const QRgb mask = maskColor.rgb() & RGB_MASK;
        for (int y = 0; y < masked.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(masked.scanLine(y));
            for (int x = 0; x < masked.width(); ++x)
                if ((row[x] & RGB_MASK) == mask)
                    row[x] = 0;
        }
        // A bitmap already of the list's size is kept unscaled.
        image = masked.size() == image.size()
                    ? masked
                    : masked.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    FImages.push_back(QPixmap::fromImage(image));
    ++FVersion;
    return Count() - 1;
}

void TImageList::Clear()
{
    FImages.clear();
    ++FVersion;
}

QPixmap TImageList::Pixmap(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return FImages[static_cast<size_t>(index)];
}
