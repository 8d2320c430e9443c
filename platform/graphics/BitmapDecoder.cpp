#include "graphics/BitmapDecoder.h"

#include "graphics/BitmapLayout.h"
#include "graphics/PictureLimits.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// A reader of data as the given format only.
class FormatReader {
public:
    FormatReader(const QByteArray& data, const char* format, const TInputLimits& limits)
    {
        FBuffer.setData(data);
        FBuffer.open(QIODevice::ReadOnly);
        FReader.setDevice(&FBuffer);
        FReader.setFormat(format);
        FReader.setAutoDetectImageFormat(false); // without a handler for format (no ico plugin), never sniff
        // Qt's default bound may be below ours; our own size check has run.
        FReader.setAllocationLimit(QtAllocationLimitMegabytes(limits));
    }

    QImageReader& Reader() { return FReader; }

    // Reads into image (Qt reuses it when size and format match); false
    // when there is no picture.
    bool Read(QImage& image)
    {
        return FReader.read(&image) && image.width() > 0 && image.height() > 0;
    }

private:
    QBuffer FBuffer;
    QImageReader FReader;
};

[[noreturn]] void RefuseIcon()
{
    throw EInvalidGraphic(QStringLiteral("Icon image is not valid"));
}

} // namespace

QImage DecodeBitmap(const QByteArray& data, const TInputLimits& limits)
{
    const BitmapLayout layout = CheckBitmapLayout(data, limits);
    QImage image;
    if (layout.RunLength) {
        // Qt's reader fills this very image when it has the size and
        // format it expects, so skipped pixels keep colour 0.
        image = QImage(layout.Size, QImage::Format_Indexed8);
        image.fill(0);
    }
    FormatReader reader(data, "bmp", limits);
    if (!reader.Read(image))
        throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid: unreadable content"));
    return image;
}

QImage DecodeIcon(const QByteArray& data, const TInputLimits& limits)
{
    const QString tooLarge = QStringLiteral("Icon image is not valid: too large: ");
    FormatReader reader(data, "ico", limits);
    // The directory's size, before any pixel is read.
    const QSize stated = reader.Reader().size();
    if (stated.isValid())
        CheckPictureSize(stated.width(), stated.height(), limits, tooLarge);
    QImage image;
    if (!reader.Read(image))
        RefuseIcon();
    // A directory entry of 256 (stored as 0) defers to the image's own header.
    CheckPictureSize(image.width(), image.height(), limits, tooLarge);
    return image;
}
