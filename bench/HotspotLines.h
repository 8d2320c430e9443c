#pragma once
// 10,000 hotspot lines on 100 pictures ("map000.<extension>" to
// "map099.<extension>"), a hundred hexagons on each, for the editor's
// benchmarks.

#include <QString>
#include <QStringList>

inline QStringList ManyHotspotLines(const QString& extension)
{
    QStringList lines;
    for (int p = 0; p < 100; ++p)
        for (int h = 0; h < 100; ++h)
            lines << QStringLiteral("map%1.%2/Place %3=5;%4,10;%5,12;%5,40;%4,44;%6,30;")
                         .arg(p, 3, 10, QChar(u'0'))
                         .arg(extension)
                         .arg(h, 3, 10, QChar(u'0'))
                         .arg(h * 3)
                         .arg(h * 3 + 20)
                         .arg(h * 3 + 10);
    return lines;
}
