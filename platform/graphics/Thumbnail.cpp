#include "graphics/Thumbnail.h"

#include <algorithm>
#include <vector>

namespace {

// Sums are 32 bits wide: blocks of at most 4096 x 4096 pixels of 255.
constexpr int kMaxFactor = 4096;

} // namespace

QImage AveragedThumbnail(const QImage& picture, int maxWidth)
{
    if (picture.isNull() || picture.width() <= maxWidth)
        return picture;
    const QImage::Format format = picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage source = picture.format() == format ? picture : picture.convertToFormat(format);
    if (source.isNull()) // no memory for the conversion
        return QImage();
    const int width = source.width();
    const int height = source.height();
    const int factor = (width + maxWidth - 1) / maxWidth;
    if (factor > kMaxFactor) // beyond what the sums hold; never for a picture within the limits
        return source.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    const int outWidth = (width + factor - 1) / factor;
    QImage thumbnail(outWidth, (height + factor - 1) / factor, format);
    if (thumbnail.isNull())
        return QImage();

    // Per row of blocks: first the channel bytes of its rows summed column
    // by column (a plain loop over bytes, which the compiler vectorises),
    // then each block's columns summed and divided.
    const std::size_t bytes = std::size_t(width) * 4;
    std::vector<quint32> columns(bytes);
    for (int oy = 0; oy < thumbnail.height(); ++oy) {
        const int top = oy * factor;
        const int rows = std::min(factor, height - top);
        std::fill(columns.begin(), columns.end(), 0u);
        for (int y = top; y < top + rows; ++y) {
            const uchar* line = source.constScanLine(y);
            quint32* sum = columns.data();
            for (std::size_t i = 0; i < bytes; ++i)
                sum[i] += line[i];
        }
        // Then the columns of each block, in one run along the row.
        uchar* out = thumbnail.scanLine(oy);
        const quint32* sum = columns.data();
        for (int first = 0; first < width; first += factor, out += 4) {
            const int count = std::min(factor, width - first);
            quint32 block[4] = {0, 0, 0, 0};
            for (int x = 0; x < count; ++x, sum += 4)
                for (int channel = 0; channel < 4; ++channel)
                    block[channel] += sum[channel];
            const quint32 pixels = quint32(count) * quint32(rows);
            for (int channel = 0; channel < 4; ++channel)
                out[channel] = uchar((block[channel] + pixels / 2) / pixels); // rounded
        }
    }
    return thumbnail;
}
