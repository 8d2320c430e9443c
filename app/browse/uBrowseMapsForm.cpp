// The browse window's form: tool buttons at their places, the hidden zoom
// bar, the picture area beside the tree and overview, the status bar, and
// the pointer over the overview.

#include "browse/uBrowseMaps.h"

#include "browse/CommandActions.h"
#include "browse/OverviewImage.h"
#include "Pictoz.h"
#include "gui/ToolIcons.h"
#include "ZoomerPanel.h"
#include "core/ProgramFolder.h"
#include "gui/CursorFile.h"
#include "gui/Dialogs.h"
#include "gui/EventGuard.h"
#include "gui/FirstFrame.h"
#include "gui/SpeedButton.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

constexpr int kStatusPanels = 4;

} // namespace

TBrowseMaps::TBrowseMaps(TAppForms& forms, QWidget* parent) : QMainWindow(parent), FForms(forms)
{
    setWindowTitle(QStringLiteral("Browsing Maps"));
    resize(1024, 720);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);

    // Tool buttons at their fixed places.
    FSpeedPanel = new QWidget(central);
    FSpeedPanel->setFixedHeight(30);
    column->addWidget(FSpeedPanel);
    NewBtn = AddToolButton(10, QStringLiteral("New Game"), ToolIcon(TToolGlyph::Play), &TBrowseMaps::NewBtnClick);
    UserBtn = AddToolButton(34, QStringLiteral("Change User Profile"), ToolIcon(TToolGlyph::User),
                            &TBrowseMaps::UserBtnClick);
    SpeedButton2 = AddToolButton(72, QStringLiteral("Choose hotspots you want to be questioned about"),
                                 ToolIcon(TToolGlyph::Check), &TBrowseMaps::SpeedButton2Click);
    SpeedButton3 = AddToolButton(96, QStringLiteral("Environment Options"), ToolIcon(TToolGlyph::Options),
                                 &TBrowseMaps::SpeedButton3Click);
    DifficultySpeedButton = AddToolButton(120, QStringLiteral("Speed of Game"), ToolIcon(TToolGlyph::Speed),
                                          &TBrowseMaps::DifficultySpeedButtonClick);
    SpeedButton4 = AddToolButton(160, QStringLiteral("Browse Maps"), ToolIcon(TToolGlyph::Refresh),
                                 &TBrowseMaps::SpeedButton4Click);
    SpeedButton6 = AddToolButton(184, QStringLiteral("High Scores List"), ToolIcon(TToolGlyph::Scores),
                                 &TBrowseMaps::SpeedButton6Click);
    ZoomInSpeedButton = AddToolButton(216, QStringLiteral("Zoom In"), ToolIcon(TToolGlyph::ZoomIn),
                                      &TBrowseMaps::ZoomInSpeedButtonClick);
    ZoomOutSpeedButton = AddToolButton(240, QStringLiteral("Zoom Out"), ToolIcon(TToolGlyph::ZoomOut),
                                       &TBrowseMaps::ZoomOutSpeedButtonClick);
    SpeedButton5 = AddToolButton(304, QStringLiteral("Help"), ToolIcon(TToolGlyph::Help),
                                 &TBrowseMaps::SpeedButton5Click);
    SpeedButton8 = AddToolButton(328, QStringLiteral("Download Maps"), ToolIcon(TToolGlyph::Download),
                                 &TBrowseMaps::SpeedButton8Click);
    SpeedButton9 = AddToolButton(352, QStringLiteral("About"), ToolIcon(TToolGlyph::About),
                                 &TBrowseMaps::SpeedButton9Click);
    ExitBtn = AddToolButton(435, QStringLiteral("Exit"), ToolIcon(TToolGlyph::Close),
                            &TBrowseMaps::ExitBtnClick);

    // The zoom bar: bound to the shown picture, never shown itself.
    FZoomerPanel1 = new TZoomerPanel(central);
    FZoomerPanel1->setFixedHeight(33);
    FZoomerPanel1->SetNormalZoom(false);
    FSpeedButton1 = new TSpeedButton(FZoomerPanel1);
    FSpeedButton1->setGeometry(744, 2, 25, 25);
    FZoomerPanel1->hide();
    column->addWidget(FZoomerPanel1);

    // Picture area | tree over overview, above the bottom area.
    FSplitter1 = new QSplitter(Qt::Vertical, central);
    FSplitter1->setChildrenCollapsible(false);
    column->addWidget(FSplitter1, 1);
    FSplitter2 = new QSplitter(Qt::Horizontal, FSplitter1);
    FSplitter2->setChildrenCollapsible(false);
    FPictureArea = new QWidget(FSplitter2);
    FPictureLayout = new QVBoxLayout(FPictureArea);
    FPictureLayout->setContentsMargins(0, 0, 0, 0);
    FPanel1 = new QWidget(FSplitter2);
    auto* panel1Layout = new QVBoxLayout(FPanel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    FSplitter3 = new QSplitter(Qt::Vertical, FPanel1);
    panel1Layout->addWidget(FSplitter3);
    FPanel3 = new QWidget(FSplitter3);
    auto* panel3Layout = new QVBoxLayout(FPanel3);
    panel3Layout->setContentsMargins(2, 2, 2, 2);
    FImage1 = new TOverviewImage(FPanel3);
    panel3Layout->addWidget(FImage1);
    FSplitter3->addWidget(FPanel3);
    FSplitter2->setStretchFactor(0, 1);
    FSplitter2->setStretchFactor(1, 0);
    FSplitter2->setSizes({762, 262});
    FSplitter3->setSizes({300, 193});
    FImage1->OnMouseDown = [this](QObject*, TMouseButton, TShiftState, int x, int y) { Image1MouseDown(x, y); };

    // Status bar: three panels for clicked names, one for the windows' own use.
    FStatusPanel = new QWidget(central);
    FStatusPanel->setFixedHeight(24);
    auto* statusLayout = new QHBoxLayout(FStatusPanel);
    statusLayout->setContentsMargins(2, 0, 2, 0);
    for (int i = 0; i < kStatusPanels; ++i) {
        auto* panel = new QLabel(FStatusPanel);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 3)
            panel->setFixedWidth(150);
        else
            panel->setAlignment(Qt::AlignCenter);
        statusLayout->addWidget(panel, i == 3 ? 1 : 0);
        FStatusBar1.push_back(panel);
    }
    column->addWidget(FStatusPanel);
    StatusPanelResize();

    // The pointer over the overview; its lack is reported, not fatal. The
    // picture is read once the window is on the screen: reading it loads
    // the image plugins, which the first frame need not wait for.
    const QString cursorFile = ProgramFolder() + QStringLiteral("pointer.cur");
    if (!QFileInfo(cursorFile).isFile()) {
        Dialogs().ShowMessage(QStringLiteral("Missing Cursor file"));
        return;
    }
    RunAfterFirstFrame(*this, [this, cursorFile] {
        GuardEvent([&] {
            if (const std::optional<QCursor> cursor = LoadCursorFile(cursorFile))
                FImage1->setCursor(*cursor);
            else
                Dialogs().ShowMessage(QStringLiteral("Missing Cursor file"));
        });
    });
}

TBrowseMaps::~TBrowseMaps()
{
    DisconnectTreeChange();
}

TSpeedButton* TBrowseMaps::AddToolButton(int x, const QString& hint, QIcon icon, void (TBrowseMaps::*handler)())
{
    // The handler is called through the window, so a derived window's runs.
    QAction* command = MakeCommand(*this, icon, hint, [this, handler] { (this->*handler)(); });
    return AddCommandButton(*FSpeedPanel, QRect(x, 2, 25, 25), *command);
}

QLabel* TBrowseMaps::StatusBarPanel(int panel) const
{
    return FStatusBar1.at(static_cast<size_t>(panel));
}

void TBrowseMaps::InsertAboveOverview(QWidget* widget)
{
    static_cast<QVBoxLayout*>(FPanel3->layout())->insertWidget(0, widget);
}

void TBrowseMaps::StatusPanelResize()
{
    // The old rule (a third of the bar's height), but never below the
    // desktop's own size: small print is unreadable on today's screens.
    QFont font = FStatusPanel->font();
    font.setPointSize(std::max(FStatusPanel->height() / 3, QFont().pointSize()));
    for (QLabel* panel : FStatusBar1)
        panel->setFont(font);
}

void TBrowseMaps::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FSpeedButton1->move(width() - 40, FSpeedButton1->y());
}
