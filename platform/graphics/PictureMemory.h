#pragma once
// Memory for decoded pictures: a map of a few megapixels is a large buffer
// filled at once, so pictures larger than one huge page are laid on
// core/LargeMemory's whole huge pages (see there why).

#include <QImage>

// An image of the size and format whose pixels are not initialised, as
// QImage(width, height, format) makes it; null when there is no memory.
QImage NewPictureImage(int width, int height, QImage::Format format);
