#pragma once
// The picture holder of the picture component: empty, or one decoded
// graphic (bitmap, JPEG or icon) with its pixels.

#include "graphics/GraphicLoader.h"

#include <QImage>
#include <QString>
#include <optional>

class TPicture {
public:
    bool HasGraphic() const { return FGraphic.has_value(); }
    bool IsIcon() const { return FGraphic && FGraphic->Kind == GraphicKind::Icon; }
    int Width() const { return FGraphic ? FGraphic->Image.width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Image.height() : 0; }
    // Null image when there is no graphic.
    const QImage& Image() const;

    // Decodes the file chosen by its extension within limits; on failure
    // throws and leaves this picture as it was.
    void LoadFromFile(const QString& fileName, const TInputLimits& limits = {});
    void SetGraphic(Graphic graphic) { FGraphic = std::move(graphic); }
    void Clear() { FGraphic.reset(); }

    // Draw as the picture arrives (kept for the editor; decoding here is
    // always whole).
    bool IncrementalDisplay = false;

private:
    std::optional<Graphic> FGraphic;
};
