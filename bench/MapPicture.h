#pragma once
// A synthetic map for the decoding benchmarks: smooth sea depths and relief
// shading with a light grain, hard coastlines, a graticule and border
// lines, as a scanned atlas page would have.

#include <QImage>

#include <cmath>

namespace bench {

// A small deterministic grain, as printing and scanning leave on a map.
inline int Grain(int x, int y, int amplitude)
{
    quint32 h = quint32(x) * 0x9E3779B1u ^ quint32(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return int(h % quint32(2 * amplitude + 1)) - amplitude;
}

inline QRgb Shade(int r, int g, int b, int grain)
{
    return qRgb(qBound(0, r + grain, 255), qBound(0, g + grain, 255), qBound(0, b + grain, 255));
}

inline QImage MapPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = x / 180.0, v = y / 180.0;
            const double relief = std::sin(u) * std::cos(v * 1.3) + 0.5 * std::sin(u * 2.7 + v * 1.9) + 0.25 * std::cos(u * 6.1 - v * 5.3) - 0.2;
            const double region = std::sin(u * 0.9 + 1.0) * std::cos(v * 1.1 - 0.5);
            const double depth = 1 + relief / 2;
            QRgb colour;
            if (std::abs(relief) < 0.012)
                colour = qRgb(30, 30, 40); // coastline
            else if (relief < 0)
                colour = Shade(40 + int(60 * depth), 90 + int(90 * depth), 170 + int(60 * depth), Grain(x, y, 4));
            else if (std::abs(region) < 0.01)
                colour = qRgb(200, 40, 40); // border
            else
                colour = Shade(90 + int(110 * relief), 150 - int(40 * relief), 70 + int(30 * std::sin(u * 3)), Grain(x, y, 10));
            if (x % 173 == 0 || y % 173 == 0)
                colour = qRgb(110, 110, 110); // graticule
            row[x] = colour;
        }
    }
    return image;
}

} // namespace bench
