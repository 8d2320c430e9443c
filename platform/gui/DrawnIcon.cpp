/*
 * Supplies an icon engine that runs a caller's drawing function on a 16-unit canvas, scaled to the
 * size requested, and caches one pixmap per size and mode. paint() turns logical size into device
 * pixels and asks pixmap() for the image. pixmap() either returns the cached one or draws a new
 * one, fading it for the disabled mode.
 */
#include "gui/DrawnIcon.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(std::function<void(QPainter&)> draw) : FDraw(std::move(draw)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // On a display with ratio 2, a 16x16 rect asks for a 32x32 pixmap, so the drawing stays
        // sharp.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        painter->drawPixmap(rect, drawn);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        if (size.isEmpty())
            return QPixmap();
        // Width sits in the high 32 bits, height shifted left by two, and the mode in the low two
        // bits; the icon state is not part of the key, so on and off share one pixmap.
        const quint64 key = (quint64(size.width()) << 32) | (quint64(size.height()) << 2) | quint64(mode);
        auto it = FMade.constFind(key);
        if (it != FMade.cend())
            return *it;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // The drawing always works in 16x16 units: a 32-pixel icon scales by 2, a 24-pixel one
            // by 1.5.
            painter.scale(size.width() / 16.0, size.height() / 16.0);
            // Every drawing starts with this dark round-capped pen and no brush, and may change
            // them.
            painter.setPen(QPen(QColor(40, 40, 40), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            FDraw(painter);
        }
        if (mode == QIcon::Disabled)
            Fade(image);
        return *FMade.insert(key, QPixmap::fromImage(std::move(image)));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The copy shares the drawing function but starts with an empty cache.
    QIconEngine* clone() const override { return new DrawnIconEngine(FDraw); }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }

private:
    // Grey and faint, as a disabled command looks.
    static void Fade(QImage& image)
    {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = line[x];
                // Both channels keep two fifths: full alpha 255 becomes 102, and since the pixels
                // are premultiplied, grey is scaled the same way to stay within alpha.
                const int alpha = qAlpha(pixel) * 2 / 5;
                const int grey = qGray(pixel) * 2 / 5; // premultiplied: scaled with alpha
                line[x] = qRgba(grey, grey, grey, alpha);
            }
        }
    }

    std::function<void(QPainter&)> FDraw;
    QHash<quint64, QPixmap> FMade;
};

} // namespace

QIcon DrawnIcon(std::function<void(QPainter&)> draw)
{
    return QIcon(new DrawnIconEngine(std::move(draw))); // the icon owns its engine
}
