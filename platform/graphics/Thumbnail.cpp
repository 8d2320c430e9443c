#include "graphics/Thumbnail.h"

#include <algorithm>
#include <vector>

namespace {

// Block sums are 32 bits wide: blocks of at most 4096 x 4096 pixels of 255.
constexpr int kMaxFactor = 4096;
// Column sums of this many rows of 255 still fit 16 bits.
constexpr int kMax16BitRows = 65535 / 255;

// Adds line to sum, byte by byte; a plain loop the compiler vectorises.
template <typename Sum>
void AddLine(Sum* __restrict sum, const uchar* __restrict line, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        sum[i] = Sum(sum[i] + line[i]);
}

template <typename Sum>
void SumBlockRows(const QImage& source, int factor, std::size_t bytes, QImage& thumbnail)
{
    const int width = source.width();
    const int height = source.height();
    std::vector<Sum> columns(bytes);
    for (int oy = 0; oy < thumbnail.height(); ++oy) {
        const int top = oy * factor;
        const int rows = std::min(factor, height - top);
        std::fill(columns.begin(), columns.end(), Sum(0));
        for (int y = top; y < top + rows; ++y)
            AddLine(columns.data(), source.constScanLine(y), bytes);
        // Then the columns of each block, in one run along the row.
        uchar* out = thumbnail.scanLine(oy);
        const Sum* sum = columns.data();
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
}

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
    // by column, then each block's columns summed and divided. The column
    // sums are 16 bits wide while a block is at most 257 rows high (257 *
    // 255 fits): twice the lanes of 32-bit sums in each vector step.
    const std::size_t bytes = std::size_t(width) * 4;
    if (factor <= kMax16BitRows)
        SumBlockRows<quint16>(source, factor, bytes, thumbnail);
    else
        SumBlockRows<quint32>(source, factor, bytes, thumbnail);
    return thumbnail;
}
