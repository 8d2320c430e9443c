#include "graphics/PictureMemory.h"

#include "core/LargeMemory.h"

#include <limits>
#include <memory>

namespace {

// Owns the pixels of one image; QImage deletes it through Release.
struct Pixels {
    void* Start = nullptr;
    std::size_t Bytes = 0;
    Pixels() = default;
    ~Pixels() { large_memory::Unmap(Start, Bytes); }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
};

void Release(void* pixels)
{
    delete static_cast<Pixels*>(pixels);
}

} // namespace

QImage NewPictureImage(int width, int height, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || depth <= 0)
        return QImage(width, height, format);
    // Rows as Qt lays them out: whole 32-bit words.
    const qint64 bytesPerLine = (qint64(width) * depth + 31) / 32 * 4;
    const qint64 bytes = bytesPerLine * height;
    // Up to one huge page, ordinary memory does as well.
    if (bytes <= qint64(large_memory::HugePage) || bytes > std::numeric_limits<qsizetype>::max() / 2)
        return QImage(width, height, format);

    auto pixels = std::make_unique<Pixels>();
    pixels->Bytes = std::size_t(bytes);
    pixels->Start = large_memory::Map(pixels->Bytes);
    if (!pixels->Start)
        return QImage(width, height, format);
    QImage image(static_cast<uchar*>(pixels->Start), width, height, bytesPerLine, format, Release, pixels.get());
    if (image.isNull())
        return QImage(width, height, format);
    pixels.release(); // the image's now
    return image;
}
