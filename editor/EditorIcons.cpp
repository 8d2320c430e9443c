#include "EditorIcons.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <functional>

namespace {

QIcon Drawn(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 30, 30), 1.4));
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    return QIcon(pixmap);
}

QIcon Magnifier(const QString& sign)
{
    return Drawn([sign](QPainter& p) {
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
        QFont font = p.font();
        font.setPixelSize(sign.size() > 1 ? 5 : 9);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(1.5, 1.5, 9, 9), Qt::AlignCenter, sign);
    });
}

QIcon Standard(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which);
}

QIcon Make(const QString& command)
{
    if (command == QLatin1String("FileSave"))
        return Standard(QStyle::SP_DialogApplyButton);
    if (command == QLatin1String("FileCancel"))
        return Standard(QStyle::SP_DialogCancelButton);
    if (command == QLatin1String("FileLoadPicture"))
        return Standard(QStyle::SP_DirOpenIcon);
    if (command == QLatin1String("HotspotNew"))
        return Standard(QStyle::SP_FileIcon);
    if (command == QLatin1String("HotspotDelete"))
        return Standard(QStyle::SP_TrashIcon);
    if (command == QLatin1String("HotspotDefine"))
        return Standard(QStyle::SP_BrowserReload);
    if (command == QLatin1String("ViewShowExplorer"))
        return Standard(QStyle::SP_FileDialogListView);
    if (command == QLatin1String("HotspotShowAll"))
        return Drawn([](QPainter& p) {
            p.drawRect(QRectF(1.5, 1.5, 7, 6));
            p.drawEllipse(QRectF(7.5, 3.5, 7, 6));
            p.drawPolygon(QPolygonF({QPointF(2, 14.5), QPointF(6, 9.5), QPointF(10, 14.5)}));
        });
    if (command == QLatin1String("ViewZoomIn"))
        return Magnifier(QStringLiteral("+"));
    if (command == QLatin1String("ViewZoomOut"))
        return Magnifier(QStringLiteral("-"));
    if (command == QLatin1String("ViewZoom100"))
        return Magnifier(QStringLiteral("1:1"));
    if (command == QLatin1String("DrawPolygon"))
        return Drawn([](QPainter& p) {
            p.drawPolygon(QPolygonF({QPointF(2, 6), QPointF(8, 1.5), QPointF(14.5, 5), QPointF(12, 14.5),
                                     QPointF(4, 12)}));
        });
    if (command == QLatin1String("DrawEllipse"))
        return Drawn([](QPainter& p) { p.drawEllipse(QRectF(1.5, 3.5, 13, 9)); });
    if (command == QLatin1String("DrawRoundRect"))
        return Drawn([](QPainter& p) { p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 3.5, 3.5); });
    return QIcon();
}

} // namespace

QIcon EditorIcon(const QString& command)
{
    // Each is made once a run: the standard ones read image files.
    static QHash<QString, QIcon> made;
    auto it = made.find(command);
    if (it == made.end())
        it = made.insert(command, Make(command));
    return *it;
}
