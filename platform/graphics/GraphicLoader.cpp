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
    const QString extension = ExtensionOf(fileName).toLower();
    if (extension == u"bmp")
        return GraphicKind::Bitmap;
    if (extension == u"jpg" || extension == u"jpeg" || extension == u"jpe" || extension == u"jfif")
        return GraphicKind::Jpeg;
    if (extension == u"ico")
        return GraphicKind::Icon;
    return std::nullopt;
}

QImage DecodeGraphic(GraphicKind kind, const QByteArray& data)
{
    switch (kind) {
    case GraphicKind::Bitmap:
        return DecodeBitmap(data);
    case GraphicKind::Jpeg:
        return DecodeJpeg(data);
    case GraphicKind::Icon:
        return DecodeIcon(data);
    }
    throw EInvalidGraphic(QStringLiteral("Unknown picture kind"));
}

Graphic LoadGraphicFile(const QString& fileName)
{
    const std::optional<GraphicKind> kind = GraphicKindOfFile(fileName);
    if (!kind)
        throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(ExtensionOf(fileName)));
    return Graphic{*kind, DecodeGraphic(*kind, ReadPictureFile(fileName))};
}
