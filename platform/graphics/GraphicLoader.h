#pragma once
// Picture loading as the picture holders need it: the decoder is chosen by
// the file's extension, ignoring letter case (.bmp, .jpg/.jpeg/.jpe/.jfif,
// .ico), never by the content.

#include "core/InputLimits.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

enum class GraphicKind { Bitmap, Jpeg, Icon };

// A loaded picture; Image is never null and never empty.
struct Graphic {
    GraphicKind Kind;
    QImage Image;
};

// The kind the extension of fileName stands for, if any.
std::optional<GraphicKind> GraphicKindOfFile(const QString& fileName);

// Decodes data as kind within limits. Throws EInvalidGraphic when it
// cannot, EPictureTooLarge (one of them) when the header asks for more
// pixels than limits allow.
QImage DecodeGraphic(GraphicKind kind, const QByteArray& data, const TInputLimits& limits = {});

// Reads and decodes a picture file within limits. Every error names the
// file: EInvalidGraphic ("Picture <fileName> cannot be loaded: Unknown
// picture file extension (.xyz)") for an extension it does not know,
// checked before the file is opened; EFOpenError ("Cannot open file
// <fileName>") for a file that cannot be read; EInvalidGraphic ("Picture
// <fileName> cannot be loaded: <decoder's reason>") for content that does
// not decode; EPictureTooLarge ("Picture <fileName> is too large: ...").
Graphic LoadGraphicFile(const QString& fileName, const TInputLimits& limits = {});
