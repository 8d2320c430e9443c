/*
 * Maps a file name's extension to a picture kind and hands the bytes to that kind's decoder.
 * LoadGraphicFile settles the kind first, so an unknown extension fails before the file is read,
 * then DecodePictureFile reads it and calls back into DecodeGraphic with the same kind and limits.
 */
#include "graphics/GraphicLoader.h"

#include "core/Exceptions.h"
#include "graphics/BitmapDecoder.h"
#include "graphics/JpegDecoder.h"
#include "graphics/PictureFile.h"

#include <QFileInfo>

namespace {

QString ExtensionOf(const QString& fileName)
{
    return QFileInfo(fileName).suffix(); // after the last dot of the name, not of a folder
}

} // namespace

std::optional<GraphicKind> GraphicKindOfFile(const QString& fileName)
{
    // Lowered so that .BMP or .Jpg match too; a name without a dot gives an empty extension, hence
    // no kind.
    const QString extension = ExtensionOf(fileName).toLower();
    if (extension == u"bmp")
        return GraphicKind::Bitmap;
    if (extension == u"jpg" || extension == u"jpeg" || extension == u"jpe" || extension == u"jfif")
        return GraphicKind::Jpeg;
    if (extension == u"ico")
        return GraphicKind::Icon;
    return std::nullopt;
}

QImage DecodeGraphic(GraphicKind kind, const QByteArray& data, const TInputLimits& limits)
{
    switch (kind) {
    case GraphicKind::Bitmap:
        return DecodeBitmap(data, limits);
    case GraphicKind::Jpeg:
        return DecodeJpeg(data, limits);
    case GraphicKind::Icon:
        return DecodeIcon(data, limits);
    }
    // Reached only for a value outside the enumeration, such as one cast from an integer.
    throw EInvalidGraphic(QStringLiteral("Unknown picture kind"));
}

Graphic LoadGraphicFile(const QString& fileName, const TInputLimits& limits)
{
    const std::optional<GraphicKind> kind = GraphicKindOfFile(fileName);
    if (!kind)
        ThrowPictureError(fileName, QStringLiteral("Unknown picture file extension (.%1)").arg(ExtensionOf(fileName)));
    return Graphic{*kind, DecodePictureFile(fileName, limits, [&](const QByteArray& data) {
                       return DecodeGraphic(*kind, data, limits);
                   })};
}
