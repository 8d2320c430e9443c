#include "graphics/BitmapDecoder.h"

#include "core/Exceptions.h"
#include "graphics/BitmapLayout.h"
#include "graphics/PictureLimits.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Reads data as the given format only; a null image when that fails.
QImage ReadAs(const QByteArray& data, const char* format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false); // without a handler for format (no ico plugin), never sniff
    // Qt's default bound (128 MB) is below ours; the layout check has run.
    reader.setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)));
    QImage image = reader.read();
    if (image.width() <= 0 || image.height() <= 0)
        return {};
    return image;
}

} // namespace

QImage DecodeBitmap(const QByteArray& data)
{
    CheckBitmapLayout(data);
    QImage image = ReadAs(data, "bmp");
    if (image.isNull())
        throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid: unreadable content"));
    return image;
}

QImage DecodeIcon(const QByteArray& data)
{
    QImage image = ReadAs(data, "ico");
    if (image.isNull())
        throw EInvalidGraphic(QStringLiteral("Icon image is not valid"));
    return image;
}
