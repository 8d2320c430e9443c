#pragma once
// A list of equally sized images addressed by index, as trees and lists use
// for their node and item icons. Every added bitmap becomes exactly one
// image: one of another size is scaled, so later indexes never shift.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <vector>

class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QObject* owner = nullptr, int width = 16, int height = 16);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return static_cast<int>(FImages.size()); }

    // Adds the bitmap with every pixel of maskColor transparent; returns its
    // index. A null bitmap adds a fully transparent image.
    int AddMasked(const QImage& bitmap, const QColor& maskColor);
    void Clear();

    // A null pixmap for an index outside the list.
    QPixmap Pixmap(int index) const;
    // Grows with every change, so holders of derived data know when to
    // rebuild it.
    quint64 Version() const { return FVersion; }

private:
    int FWidth;
    int FHeight;
    std::vector<QPixmap> FImages;
    quint64 FVersion = 0;
};
