// The yardsticks of bench/startup-vs-bare.sh: bare Qt Widgets main windows
// of the size of ours, reporting their first paint the same way zarnpick
// does.
//
//   bare_window [--picture FILE]
//                        draws the kind of content our main window draws: a
//                        menu bar, a tree of 10 items, a list of 200 names
//                        and a 1600 x 800 picture, read from FILE as any Qt
//                        program shows a picture (Qt's own JPEG reader), or
//                        made in memory without FILE
//   bare_window --write-picture FILE
//                        writes that picture as a JPEG and ends
//   bare_window --empty  an empty main window, which draws no text

#include "gui/FirstPaintReport.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeWidget>
#include <cstring>

namespace {

void AddMenus(QMenuBar& bar)
{
    const struct {
        const char* Title;
        std::initializer_list<const char*> Items;
    } menus[] = {{"&File", {"&New game", "&User", "E&xit"}},
                 {"&Options", {"&Hotspots", "&Environment", "&Difficulty"}},
                 {"&View", {"&Refresh", "&Scores", "Zoom &In", "Zoom &Out"}},
                 {"&Edit", {"&Add File", "&Delete file", "&Edit Hotspots"}},
                 {"&Help", {"&About", "&Contents", "&Download Maps"}}};
    for (const auto& menu : menus) {
        QMenu* added = bar.addMenu(QString::fromLatin1(menu.Title));
        for (const char* item : menu.Items)
            added->addAction(QString::fromLatin1(item));
    }
}

// A picture with something on it: bands of colour and a grid of lines.
QImage MadePicture()
{
    QImage image(1600, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int band = 0; band < 8; ++band)
        painter.fillRect(0, band * 100, 1600, 100, QColor::fromHsv(band * 40, 90, 230));
    painter.setPen(QPen(Qt::darkBlue, 2));
    for (int x = 0; x < 1600; x += 80)
        painter.drawLine(x, 0, x, 800);
    for (int y = 0; y < 800; y += 80)
        painter.drawLine(0, y, 1600, y);
    painter.end();
    return image;
}

void FillContent(QMainWindow& window, const QString& pictureFile)
{
    AddMenus(*window.menuBar());
    auto* rows = new QSplitter(Qt::Vertical, &window);
    auto* columns = new QSplitter(Qt::Horizontal, rows);
    auto* scroll = new QScrollArea(columns);
    auto* picture = new QLabel(scroll);
    picture->setPixmap(pictureFile.isEmpty() ? QPixmap::fromImage(MadePicture()) : QPixmap(pictureFile));
    scroll->setWidget(picture);
    auto* tree = new QTreeWidget(columns);
    tree->setHeaderHidden(true);
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("Maps")});
    for (int i = 1; i < 10; ++i)
        new QTreeWidgetItem(root, {QStringLiteral("Map set %1").arg(i)});
    root->setExpanded(true);
    columns->setSizes({762, 262});
    auto* names = new QListWidget(rows);
    for (int i = 1; i <= 200; ++i)
        names->addItem(QStringLiteral("Country %1").arg(i, 3, 10, QChar(u'0')));
    rows->setSizes({560, 120});
    window.setCentralWidget(rows);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool empty = argc > 1 && std::strcmp(argv[1], "--empty") == 0;
    const bool withPicture = argc > 2 && std::strcmp(argv[1], "--picture") == 0;
    if (argc > 2 && std::strcmp(argv[1], "--write-picture") == 0)
        return MadePicture().save(QString::fromLocal8Bit(argv[2]), "JPG", 90) ? 0 : 1;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(1024, 720);
    if (!empty)
        FillContent(window, withPicture ? QString::fromLocal8Bit(argv[2]) : QString());
    ReportFirstPaintIfAsked(window);
    window.show();
    return app.exec();
}
