// The yardstick of bench/startup-vs-bare.sh: a bare Qt Widgets main window
// of the size of ours, reporting its first paint the same way zarnpick does.

#include "gui/FirstPaintReport.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(1024, 720);
    ReportFirstPaintIfAsked(window);
    window.show();
    return app.exec();
}
