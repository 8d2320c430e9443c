#include "graphics/BitmapLayout.h"

#include "graphics/PictureLimits.h"

#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr qint64 FileHeaderSize = 14;
constexpr quint32 CoreHeaderSize = 12; // OS/2 1.x: 16-bit sizes, 3-byte colours
constexpr quint32 InfoHeaderSize = 40; // Windows 3 and every later header start alike

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

[[noreturn]] void Refuse(const QString& reason)
{
    throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid: %1").arg(reason));
}

// The header fields the layout depends on.
struct Header {
    quint32 PixelOffset = 0; // bfOffBits
    quint32 Size = 0; // biSize
    qint64 Width = 0;
    qint64 Height = 0; // negative: rows stored top-down
    quint32 BitCount = 0;
    quint32 Compression = Rgb;
    quint32 ImageSize = 0; // biSizeImage
    quint32 ColoursUsed = 0;
};

Header ReadHeader(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qint64 size = data.size();
    if (size < FileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        Refuse(QStringLiteral("not a bitmap"));

    Header header;
    header.PixelOffset = qFromLittleEndian<quint32>(bytes + 10);
    header.Size = qFromLittleEndian<quint32>(bytes + 14);
    if (header.Size != CoreHeaderSize && header.Size < InfoHeaderSize)
        Refuse(QStringLiteral("unknown header size %1").arg(header.Size));
    if (FileHeaderSize + header.Size > size)
        Refuse(QStringLiteral("header cut short"));

    const uchar* info = bytes + FileHeaderSize;
    if (header.Size == CoreHeaderSize) {
        header.Width = qFromLittleEndian<qint16>(info + 4);
        header.Height = qFromLittleEndian<qint16>(info + 6);
        header.BitCount = qFromLittleEndian<quint16>(info + 10);
    } else {
        header.Width = qFromLittleEndian<qint32>(info + 4);
        header.Height = qFromLittleEndian<qint32>(info + 8);
        header.BitCount = qFromLittleEndian<quint16>(info + 14);
        header.Compression = qFromLittleEndian<quint32>(info + 16);
        header.ImageSize = qFromLittleEndian<quint32>(info + 20);
        header.ColoursUsed = qFromLittleEndian<quint32>(info + 32);
    }
    return header;
}

// Where the colour table ends: the pixels cannot start before it.
qint64 TableEnd(const Header& header)
{
    qint64 end = FileHeaderSize + header.Size;
    if (header.Size == InfoHeaderSize && header.Compression == BitFields)
        end += 12; // three masks follow the short header
    else if (header.Size == InfoHeaderSize && header.Compression == AlphaBitFields)
        end += 16;
    if (header.BitCount <= 8) {
        const qint64 colours = header.ColoursUsed != 0 ? header.ColoursUsed : qint64(1) << header.BitCount;
        if (colours > 256)
            Refuse(QStringLiteral("colour table of %1 entries").arg(colours));
        end += colours * (header.Size == CoreHeaderSize ? 3 : 4);
    }
    return end;
}

// Whether the run-length data from start covers the picture as far as it
// means to: it reaches its end-of-bitmap mark, or its end-of-line marks
// and jumps pass the last row, before the data ends. Runs and literal
// pixels only move along a row, so they need no counting.
bool RunLengthDataComplete(const QByteArray& data, qint64 start, qint64 height, bool fourBits)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qint64 size = data.size();
    qint64 at = start;
    qint64 row = 0;
    while (row < height) {
        if (at + 2 > size)
            return false;
        const uchar count = bytes[at];
        const uchar code = bytes[at + 1];
        at += 2;
        if (count != 0)
            continue; // count pixels of one value
        switch (code) {
        case 0: // end of line
            ++row;
            break;
        case 1: // end of bitmap
            return true;
        case 2: // jump right and down
            if (at + 2 > size)
                return false;
            row += bytes[at + 1];
            at += 2;
            break;
        default: { // code literal pixels, padded to 16 bits
            const qint64 literal = fourBits ? (code + 1) / 2 : code;
            at += literal + (literal & 1);
            if (at > size)
                return false;
        }
        }
    }
    return true;
}

} // namespace

BitmapLayout CheckBitmapLayout(const QByteArray& data, const TInputLimits& limits)
{
    const Header header = ReadHeader(data);
    const qint64 width = header.Width;
    const qint64 height = std::abs(header.Height);
    if (width <= 0 || height == 0)
        Refuse(QStringLiteral("no pixels (%1 x %2)").arg(header.Width).arg(header.Height));
    CheckPictureSize(width, height, limits, QStringLiteral("Bitmap image is not valid: too large: "));
    if (height > std::numeric_limits<qint32>::max()) // the most negative height, under a vast limit
        Refuse(QStringLiteral("too large: height %1").arg(height));
    switch (header.BitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        Refuse(QStringLiteral("%1 bits per pixel").arg(header.BitCount));
    }

    const qint64 size = data.size();
    if (header.PixelOffset > size)
        Refuse(QStringLiteral("pixel data offset %1 beyond the end of the file").arg(header.PixelOffset));
    // Readers take the pixels from the offset, or right after the colour
    // table when the offset points into the headers.
    const qint64 pixelStart = std::max<qint64>(header.PixelOffset, TableEnd(header));

    const qint64 available = size - pixelStart; // negative when the colour table is cut
    const BitmapLayout layout{QSize(int(width), int(height)), header.Compression == Rle8 || header.Compression == Rle4};
    switch (header.Compression) {
    case Rgb:
    case BitFields:
    case AlphaBitFields: {
        const qint64 rowBytes = (width * header.BitCount + 31) / 32 * 4; // rows padded to 4 bytes
        // Divided, since rows x height may not fit in 64 bits under a large limit.
        if (available < 0 || rowBytes > available / height)
            Refuse(QStringLiteral("pixel data cut short"));
        break;
    }
    case Rle8:
    case Rle4:
        // Run-length data is made for its own pixel size, and rows stored
        // bottom-up: any other header lies about what follows.
        if (header.BitCount != (header.Compression == Rle8 ? 8u : 4u))
            Refuse(QStringLiteral("run-length data for %1 bits per pixel").arg(header.BitCount));
        if (header.Height < 0)
            Refuse(QStringLiteral("run-length data stored top-down"));
        // The stated compressed size, when given, must be there as well.
        if (available < std::max<qint64>(header.ImageSize, 1))
            Refuse(QStringLiteral("pixel data cut short"));
        if (!RunLengthDataComplete(data, pixelStart, height, header.Compression == Rle4))
            Refuse(QStringLiteral("run-length data cut short"));
        break;
    default:
        break; // the reader refuses what it does not know
    }
    return layout;
}
