// The editor window's controls: commands (one action each, shared by the
// menu, the tool bar and the pop-up menus), menus, tool bar, explorer,
// picture area and status bar.

#include "HSEdit.h"

#include "EditorIcons.h"
#include "EditorShapes.h"
#include "KeyPreview.h"
#include "RoundRectOpt.h"
#include "StatusFolderPanel.h"
#include "gui/EventGuard.h"
#include "gui/PaintBox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Fixed pixel sizes of the layout; the tool bar keeps exactly this height.
constexpr int kToolBarHeight = 32;
// Least status bar height; BuildStatusBar raises it when the font needs more.
constexpr int kStatusBarHeight = 19;
// Handle width of both splitters, also subtracted when the first pane sizes are shared out.
constexpr int kSplitterWidth = 8;
// Height the tree box is given above the coordinates box.
constexpr int kTreeBoxHeight = 180;
// Each tool button is a square of this side.
constexpr int kToolButtonSide = 25;

// F1 opens the help file at the context number of the focused control or
// the highlighted menu item.
void SetHelpContext(QObject* object, int context)
{
    // Kept as a dynamic property, so actions, menus and widgets alike can carry a context.
    object->setProperty("HelpContext", context);
}

} // namespace

// Builds the window in a fixed order: the actions come first, since menus, tool bar and pop-ups
// fetch them by name through Action, which gives nullptr for a name not yet added. The explorer
// and the picture area must exist before the splitter takes them as its two panes, and the
// callbacks wired afterwards need the tree and the tool bar already built.
void THSEditForm::FormCreate()
{
    setObjectName(QStringLiteral("HSEditForm"));
    setWindowTitle(QStringLiteral("Hotspot Editor"));
    resize(1032, 748);
    SetHelpContext(this, 50);
    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildExplorer();
    BuildPictureArea();
    BuildStatusBar();

    FVerticalSplitter = new QSplitter(Qt::Horizontal, this);
    FVerticalSplitter->setObjectName(QStringLiteral("VerticalSplitter"));
    FVerticalSplitter->setHandleWidth(kSplitterWidth);
    FVerticalSplitter->setChildrenCollapsible(false);
    // Moved once, at the release: the window fits itself to it.
    FVerticalSplitter->setOpaqueResize(false);
    FVerticalSplitter->addWidget(FExplorerPanel);
    FVerticalSplitter->addWidget(FScrollBox);
    // Only the picture pane stretches as the window grows; the explorer keeps its width.
    FVerticalSplitter->setStretchFactor(0, 0);
    FVerticalSplitter->setStretchFactor(1, 1);
    // The picture pane gets the initial width less the explorer and the handle: with an explorer
    // 200 wide, 1032 - 200 - 8 = 824.
    FVerticalSplitter->setSizes({FExplorerWidth, 1032 - FExplorerWidth - kSplitterWidth});
    setCentralWidget(FVerticalSplitter);
    connect(FVerticalSplitter, &QSplitter::splitterMoved, this, Guarded([this] { VerticalSplitterMoved(); }));

    // The default pop-up runs menu->exec, which returns only after the menu closes; ShowPopupWith
    // relies on that to restore the shared actions afterwards.
    PopupMenu = [](QMenu* menu, QPoint globalPos) { menu->exec(globalPos); };
    // Without a native window there is no frame yet, so the margins are empty.
    FrameMargins = [this] { return windowHandle() ? windowHandle()->frameMargins() : QMargins(); };
    FWhenFramed = new TWhenFramed(*this);
    // The lambda calls FrameMargins on each use, so replacing that member also changes what
    // TWhenFramed sees.
    FWhenFramed->FrameMargins = [this] { return FrameMargins(); };
    FWhenFramed->OnFramed = [this] { GuardEvent([this] { PlaceAtFirstShow(); }); };

    // The rounded-rectangle options form is made once and hidden. CanUpdate checks the current
    // shape at FSelectedIndex against a proposed corner width and height; OnUpdate applies the
    // corners.
    FRoundRectOptionsForm = new TRoundRectOptionsForm(this);
    FRoundRectOptionsForm->hide();
    FRoundRectOptionsForm->CanUpdate = [this](int width, int height) {
        return RoundRectCanUpdate(FState.CurrentRegion, FSelectedIndex, width, height);
    };
    FRoundRectOptionsForm->OnUpdate = [this] { UpdateRoundRectCorners(); };
    // The rounded-rectangle tool button's events go through this window's event filter;
    // widgetForAction gives nullptr for an action without a button, hence the check.
    if (QWidget* button = FToolBar->widgetForAction(Action(QStringLiteral("DrawRoundRect"))))
        button->installEventFilter(this);
    // Called from inside the view's commit of the edit: errors end here.
    FTree->OnEdited = [this](THSTreeNode* node, QString& text) { GuardEvent([&] { DisplayTreeEdited(node, text); }); };
    // The window previews every key of its controls (Escape, F1).
    auto* preview = new TKeyPreview(this);
    preview->OnKey = [this](QObject* receiver, QKeyEvent* event) { return HandleKey(receiver, event); };
}

// Creates one command owned by the window: the name is its object name and its icon key, a hint
// becomes both tool tip and status tip, a help context is set only when non-zero, and a handler is
// connected through Guarded only when given. The action is registered in FActions under its name.
QAction* THSEditForm::AddAction(const QString& name, const QString& caption, const QString& hint,
                                void (THSEditForm::*handler)(), const QKeySequence& shortcut, int helpContext)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setIcon(EditorIcon(name));
    // Icons show on the tool bar but not in menus.
    action->setIconVisibleInMenu(false);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    action->setShortcut(shortcut);
    if (helpContext)
        SetHelpContext(action, helpContext);
    if (handler)
        connect(action, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
    addAction(action); // shortcuts work wherever the action shows
    // A second action under the same name would replace the first in FActions, while the first
    // stays a child of the window.
    FActions[name] = action;
    return action;
}

// Looks the name up in FActions; an unknown name gives nullptr, and the builders below use the
// result unchecked, so their names must match those given to AddAction.
QAction* THSEditForm::Action(const QString& name) const
{
    const auto it = FActions.find(name);
    return it == FActions.end() ? nullptr : it->second;
}

// Creates every command once; the help contexts 60, 70 and 80 match those of the File, View and
// Hotspot menus. TreeAbout and the three drawing tools get no handler, so triggering them runs
// nothing connected here.
void THSEditForm::BuildActions()
{
    // File
    AddAction(QStringLiteral("FileLoadPicture"), QStringLiteral("&Load New Picture..."), QStringLiteral("Load a picture"),
              &THSEditForm::FileLoadPictureClick, QKeySequence(Qt::CTRL | Qt::Key_P), 60);
    AddAction(QStringLiteral("FileClearPicture"), QStringLiteral("Clea&r Picture"), QString(), &THSEditForm::FileClearPictureClick, {}, 60);
    AddAction(QStringLiteral("LoadFromFile"), QStringLiteral("Load From &File..."), QString(), &THSEditForm::LoadFromFileClick);
    AddAction(QStringLiteral("SaveToFile"), QStringLiteral("Save To F&ile..."), QString(), &THSEditForm::SaveToFileClick);
    AddAction(QStringLiteral("FileSave"), QStringLiteral("&Save And Exit"), QStringLiteral("Accept changes and exit"),
              &THSEditForm::FileSaveClick, QKeySequence(Qt::CTRL | Qt::Key_S), 60);
    AddAction(QStringLiteral("FileCancel"), QStringLiteral("C&ancel And Exit"), QStringLiteral("Cancel  changes and exit"),
              &THSEditForm::FileCancelClick, QKeySequence(Qt::CTRL | Qt::Key_X), 60);
    // View
    AddAction(QStringLiteral("ViewShowToolbar"), QStringLiteral("&Toolbar"), QString(), &THSEditForm::ViewShowToolbarClick,
              {}, 70);
    AddAction(QStringLiteral("ViewShowStatusbar"), QStringLiteral("&Statusbar"), QString(),
              &THSEditForm::ViewShowStatusbarClick, {}, 70);
    AddAction(QStringLiteral("ViewShowExplorer"), QStringLiteral("&Explorer"), QStringLiteral("Show/Hide explorer"),
              &THSEditForm::ViewShowExplorerClick, {}, 70);
    // The three view toggles are made checkable after creation and start checked.
    for (const char* name : {"ViewShowToolbar", "ViewShowStatusbar", "ViewShowExplorer"}) {
        Action(QLatin1String(name))->setCheckable(true);
        Action(QLatin1String(name))->setChecked(true);
    }
    AddAction(QStringLiteral("ViewZoomIn"), QStringLiteral("Zoom &In"), QStringLiteral("Zoom in"),
              &THSEditForm::ViewZoomInClick, {}, 70);
    AddAction(QStringLiteral("ViewZoomOut"), QStringLiteral("Zoom &Out"), QStringLiteral("Zoom out"),
              &THSEditForm::ViewZoomOutClick, {}, 70);
    AddAction(QStringLiteral("ViewZoom100"), QStringLiteral("&Zoom 100%"), QStringLiteral("Zoom 100 %"),
              &THSEditForm::ViewZoom100Click, {}, 70);
    // Hotspot
    AddAction(QStringLiteral("HotspotNew"), QStringLiteral("&New Hotspot"), QStringLiteral("New hotspot"), &THSEditForm::HotspotNewClick,
              QKeySequence(Qt::CTRL | Qt::Key_N), 80);
    AddAction(QStringLiteral("HotspotDelete"), QStringLiteral("&Delete Hotspot"),
              QStringLiteral("Delete the selected hotspot"), &THSEditForm::HotspotDeleteClick, QKeySequence(Qt::Key_Delete), 80);
    AddAction(QStringLiteral("HotspotDefine"), QStringLiteral("&Re-define Hotspot"),
              QStringLiteral("Redefine region for the selected hotspot"), &THSEditForm::HotspotDefineClick, {}, 80);
    AddAction(QStringLiteral("HotspotRename"), QStringLiteral("&Rename Hotspot"), QString(), &THSEditForm::HotspotRenameClick, {}, 80);
    AddAction(QStringLiteral("HotspotShowAll"), QStringLiteral("&Show All Hotspots"),
              QStringLiteral("Show/Hide all hotspots"), &THSEditForm::HotspotShowAllClick,
              QKeySequence(Qt::CTRL | Qt::Key_A), 80);
    // Show All is checkable and starts unchecked.
    Action(QStringLiteral("HotspotShowAll"))->setCheckable(true);
    AddAction(QStringLiteral("TreePopupLoad"), QStringLiteral("&Load Selected Image"), QString(),
              &THSEditForm::TreePopupLoadClick);
    AddAction(QStringLiteral("HotspotRemoveImage"), QStringLiteral("Remove Selected  &Image"), QString(), &THSEditForm::HotspotRemoveImageClick, {}, 80);
    AddAction(QStringLiteral("RemoveAllImages"), QStringLiteral("Remove &All Images"), QString(), &THSEditForm::RemoveAllImagesClick);
    // The root's pop-up
    AddAction(QStringLiteral("TreeAbout"), QStringLiteral("&About..."), QString(), nullptr);
    AddAction(QStringLiteral("FileReportSaveToFile"), QStringLiteral("&Save Report..."), QString(), &THSEditForm::FileReportSaveToFileClick);
    AddAction(QStringLiteral("FileReportPrint"), QStringLiteral("&Print Report"), QString(), &THSEditForm::FileReportPrintClick);
    // Drawing tools: one of three, the polygon first.
    FDrawingTools = new QActionGroup(this);
    FDrawingTools->setExclusive(true);
    AddAction(QStringLiteral("DrawPolygon"), QStringLiteral("Polygon"), QStringLiteral("Draw polygon"), nullptr);
    AddAction(QStringLiteral("DrawEllipse"), QStringLiteral("Ellipse"), QStringLiteral("Draw ellipse"), nullptr);
    AddAction(QStringLiteral("DrawRoundRect"), QStringLiteral("Rounded Rectangle"),
              QStringLiteral("Draw rounded rectangle, double click this button for options"), nullptr);
    // Each tool is made checkable before joining the exclusive group, which then keeps one of the
    // three checked: checking one unchecks the others.
    for (const char* name : {"DrawPolygon", "DrawEllipse", "DrawRoundRect"}) {
        Action(QLatin1String(name))->setCheckable(true);
        FDrawingTools->addAction(Action(QLatin1String(name)));
    }
    Action(QStringLiteral("DrawPolygon"))->setChecked(true);
    // New, Delete and Define start disabled.
    for (const char* name : {"HotspotNew", "HotspotDelete", "HotspotDefine"})
        Action(QLatin1String(name))->setEnabled(false);
}

// Builds the menu bar and the four pop-ups, all from the shared actions, so a caption, state or
// shortcut changed on an action shows wherever it appears.
void THSEditForm::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    SetHelpContext(file, 60);
    file->addAction(Action(QStringLiteral("FileLoadPicture")));
    file->addAction(Action(QStringLiteral("FileClearPicture")));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("LoadFromFile")));
    file->addAction(Action(QStringLiteral("SaveToFile")));
    // This separator, unlike the others, is kept in FN2.
    FN2 = file->addSeparator();
    file->addAction(Action(QStringLiteral("FileSave")));
    file->addAction(Action(QStringLiteral("FileCancel")));

    // Each menu sets its items' states when it opens; afterwards the tool
    // buttons sharing them follow the editor's state again. A menu hides
    // before it runs the chosen item: the buttons' states come back only
    // after that, or an item the buttons lack (a zoom while drawing) would
    // be disabled before it ran.
    const auto opening = [this](QMenu* menu, void (THSEditForm::*handler)()) {
        connect(menu, &QMenu::aboutToShow, this, Guarded([this, handler] { (this->*handler)(); }));
        connect(menu, &QMenu::aboutToHide, this, Guarded([this] { UpdateButtons(); }), Qt::QueuedConnection);
    };
    opening(file, &THSEditForm::FileMenuClick);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    opening(view, &THSEditForm::ViewMenuClick);
    view->setObjectName(QStringLiteral("ViewMenu"));
    SetHelpContext(view, 70);
    view->addAction(Action(QStringLiteral("ViewShowToolbar")));
    view->addAction(Action(QStringLiteral("ViewShowStatusbar")));
    view->addAction(Action(QStringLiteral("ViewShowExplorer")));
    view->addSeparator();
    view->addAction(Action(QStringLiteral("ViewZoomIn")));
    view->addAction(Action(QStringLiteral("ViewZoomOut")));
    view->addAction(Action(QStringLiteral("ViewZoom100")));

    QMenu* hotspot = menuBar()->addMenu(QStringLiteral("&Hotspot"));
    opening(hotspot, &THSEditForm::HotspotMenuClick);
    hotspot->setObjectName(QStringLiteral("HotspotMenu"));
    SetHelpContext(hotspot, 80);
    hotspot->addAction(Action(QStringLiteral("HotspotNew")));
    hotspot->addAction(Action(QStringLiteral("HotspotDelete")));
    hotspot->addAction(Action(QStringLiteral("HotspotDefine")));
    hotspot->addAction(Action(QStringLiteral("HotspotRename")));
    hotspot->addSeparator();
    hotspot->addAction(Action(QStringLiteral("HotspotShowAll")));
    hotspot->addSeparator();
    hotspot->addAction(Action(QStringLiteral("TreePopupLoad")));
    hotspot->addAction(Action(QStringLiteral("HotspotRemoveImage")));
    hotspot->addAction(Action(QStringLiteral("RemoveAllImages")));

    // The window's pop-up reuses the main menus' actions; ShowPopup gives them pop-up captions and
    // states while it is open.
    FFormPopupMenu = new QMenu(this);
    FFormPopupMenu->setObjectName(QStringLiteral("FormPopupMenu"));
    FFormPopupMenu->addAction(Action(QStringLiteral("FileLoadPicture")));
    FFormPopupMenu->addAction(Action(QStringLiteral("FileClearPicture")));
    FFormPopupMenu->addSeparator();
    FFormPopupMenu->addAction(Action(QStringLiteral("HotspotNew")));
    FFormPopupMenu->addAction(Action(QStringLiteral("HotspotDelete")));
    FFormPopupMenu->addAction(Action(QStringLiteral("ViewShowExplorer")));
    FFormPopupMenu->addAction(Action(QStringLiteral("HotspotDefine")));
    FFormPopupMenu->addSeparator();
    FFormPopupMenu->addAction(Action(QStringLiteral("ViewZoomIn")));
    FFormPopupMenu->addAction(Action(QStringLiteral("ViewZoomOut")));
    FFormPopupMenu->addAction(Action(QStringLiteral("ViewZoom100")));

    // The tree's pop-ups differ by node: one for a hotspot, one for a picture, and one for the
    // root holding About, the report commands and Remove All.
    FTreeHotspotPopupMenu = new QMenu(this);
    FTreeHotspotPopupMenu->setObjectName(QStringLiteral("TreeHotspotPopupMenu"));
    FTreeHotspotPopupMenu->addAction(Action(QStringLiteral("HotspotRename")));
    FTreeHotspotPopupMenu->addAction(Action(QStringLiteral("HotspotDelete")));

    FTreeImagePopupMenu = new QMenu(this);
    FTreeImagePopupMenu->setObjectName(QStringLiteral("TreeImagePopupMenu"));
    FTreeImagePopupMenu->addAction(Action(QStringLiteral("TreePopupLoad")));
    FTreeImagePopupMenu->addAction(Action(QStringLiteral("HotspotRemoveImage")));

    FTreePictozonesPopupMenu = new QMenu(this);
    FTreePictozonesPopupMenu->setObjectName(QStringLiteral("TreePictozonesPopupMenu"));
    FTreePictozonesPopupMenu->addAction(Action(QStringLiteral("TreeAbout")));
    FTreePictozonesPopupMenu->addAction(Action(QStringLiteral("FileReportSaveToFile")));
    FTreePictozonesPopupMenu->addAction(Action(QStringLiteral("FileReportPrint")));
    FTreePictozonesPopupMenu->addAction(Action(QStringLiteral("RemoveAllImages")));
}

// A fixed bar at the top with 16-pixel icons; its own toggle action is hidden, leaving
// ViewShowToolbar as the menu entry for it.
void THSEditForm::BuildToolBar()
{
    FToolBar = new QToolBar(QStringLiteral("ToolBar"), this);
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    FToolBar->setMovable(false);
    FToolBar->setFloatable(false);
    FToolBar->setFixedHeight(kToolBarHeight);
    FToolBar->setIconSize(QSize(16, 16));
    FToolBar->toggleViewAction()->setVisible(false);
    SetHelpContext(FToolBar, 120);
    addToolBar(Qt::TopToolBarArea, FToolBar);
    // Buttons, left to right; a separator after each group.
    const std::vector<std::pair<const char*, const char*>> buttons = {
        {"FileSave", "BtnSave"},           {"FileCancel", "BtnCancel"},       {"FileLoadPicture", "BtnLoadPicture"},
        {nullptr, nullptr},                {"HotspotNew", "BtnNew"},          {"HotspotDelete", "BtnDelete"},
        {"HotspotDefine", "BtnDefine"},    {"ViewShowExplorer", "BtnExplore"}, {nullptr, nullptr},
        {"HotspotShowAll", "BtnShowAll"},  {nullptr, nullptr},                {"ViewZoomIn", "BtnZoomIn"},
        {"ViewZoomOut", "BtnZoomOut"},     {"ViewZoom100", "BtnZoom100"},     {nullptr, nullptr},
        {"DrawPolygon", "BtnPolygon"},     {"DrawEllipse", "BtnEllipse"},     {"DrawRoundRect", "BtnRoundRect"},
        {nullptr, nullptr},
    };
    for (const auto& [command, button] : buttons) {
        if (!command) {
            FToolBar->addSeparator();
            continue;
        }
        QAction* action = Action(QLatin1String(command));
        FToolBar->addAction(action);
        // addAction has just made the action's button; it is named, made square and drawn flat
        // until hovered.
        QWidget* widget = FToolBar->widgetForAction(action);
        widget->setObjectName(QLatin1String(button));
        widget->setFixedSize(kToolButtonSide, kToolButtonSide);
        if (auto* tool = qobject_cast<QToolButton*>(widget))
            tool->setAutoRaise(true);
    }
}

// Builds the explorer column: a vertical splitter with the hotspot tree above and the coordinate
// list below. The tree view shows FTree, a model owned by the window; a change of current index
// drives DisplayTreeChange, and with edit triggers off renaming happens only through an explicit
// edit call.
void THSEditForm::BuildExplorer()
{
    FExplorerPanel = new QWidget(this);
    FExplorerPanel->setObjectName(QStringLiteral("ExplorerPanel"));
    auto* column = new QVBoxLayout(FExplorerPanel);
    column->setContentsMargins(0, 0, 0, 0);
    FHorizontalSplitter = new QSplitter(Qt::Vertical, FExplorerPanel);
    FHorizontalSplitter->setObjectName(QStringLiteral("HorizontalSplitter"));
    FHorizontalSplitter->setHandleWidth(kSplitterWidth);
    FHorizontalSplitter->setChildrenCollapsible(false);
    column->addWidget(FHorizontalSplitter);

    FTreeGroupBox = new QGroupBox(FHorizontalSplitter);
    FTreeGroupBox->setObjectName(QStringLiteral("TreeGroupBox"));
    SetHelpContext(FTreeGroupBox, 90);
    auto* treeLayout = new QVBoxLayout(FTreeGroupBox);
    treeLayout->setContentsMargins(2, 2, 2, 2);
    FTree = new THSTreeModel(this);
    FDisplayTree = new QTreeView(FTreeGroupBox);
    FDisplayTree->setObjectName(QStringLiteral("DisplayTree"));
    FDisplayTree->setHeaderHidden(true);
    FDisplayTree->setIndentation(23);
    FDisplayTree->setUniformRowHeights(true);
    FDisplayTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FDisplayTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDisplayTree->setModel(FTree);
    // The selection stays visible while the tree lacks the focus.
    QPalette colours = FDisplayTree->palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    FDisplayTree->setPalette(colours);
    treeLayout->addWidget(FDisplayTree);
    connect(FDisplayTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            Guarded([this](const QModelIndex& current, const QModelIndex&) { DisplayTreeChange(FTree->NodeOf(current)); }));
    // A double click opens or closes a node as usual, except a picture it
    // loads: that one is opened to show the picture's hotspots, and stays so.
    FDisplayTree->setExpandsOnDoubleClick(false);
    // loads is read before DisplayTreeDblClick, so it reflects the node as it was when clicked:
    // the selected node, still showing the plain picture icon.
    connect(FDisplayTree, &QTreeView::doubleClicked, this, Guarded([this](const QModelIndex& index) {
        const THSTreeNode* node = FTree->NodeOf(index);
        const bool loads = node && node == SelectedNode() && node->ImageIndex() == tiPicture;
        DisplayTreeDblClick();
        // With the view's own double-click expansion off, every other double click toggles the
        // node here.
        if (!loads && index.isValid())
            FDisplayTree->setExpanded(index, !FDisplayTree->isExpanded(index));
    }));
    // An item view gets mouse events on its viewport and keys on the view itself, so both go
    // through the window's event filter.
    FDisplayTree->viewport()->installEventFilter(this);
    FDisplayTree->installEventFilter(this);
    // The model calls DisplayTreeDeletion with a node it deletes.
    FTree->OnDeletion = [this](THSTreeNode* node) { DisplayTreeDeletion(node); };

    FCoordinatesGroupBox = new QGroupBox(FHorizontalSplitter);
    FCoordinatesGroupBox->setObjectName(QStringLiteral("CoordinatesGroupBox"));
    SetHelpContext(FCoordinatesGroupBox, 100);
    auto* coordinatesLayout = new QVBoxLayout(FCoordinatesGroupBox);
    coordinatesLayout->setContentsMargins(2, 2, 2, 2);
    // Two read-only columns headed X and Y, selected by whole rows, sharing the width equally.
    FCoordinates = new QTreeWidget(FCoordinatesGroupBox);
    FCoordinates->setObjectName(QStringLiteral("Coordinates"));
    FCoordinates->setColumnCount(2);
    FCoordinates->setHeaderLabels({QStringLiteral("X "), QStringLiteral("Y")});
    FCoordinates->setRootIsDecorated(false);
    FCoordinates->setUniformRowHeights(true);
    FCoordinates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FCoordinates->setSelectionBehavior(QAbstractItemView::SelectRows);
    FCoordinates->header()->setSectionResizeMode(QHeaderView::Stretch);
    coordinatesLayout->addWidget(FCoordinates);

    FHorizontalSplitter->addWidget(FTreeGroupBox);
    FHorizontalSplitter->addWidget(FCoordinatesGroupBox);
    // The tree box keeps its height; the coordinates box takes what is
    // left, however little that is on a small map.
    FCoordinatesGroupBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    FHorizontalSplitter->setStretchFactor(0, 0);
    FHorizontalSplitter->setStretchFactor(1, 1);
    PlaceTreeBox();
}

// Gives the tree box its fixed height and the coordinates box the rest of the splitter. With a
// splitter 600 high, rest = 600 - 180 - 8 = 412; while the height is 188 or less, as before
// layout, the coordinates box is given 748 - 180 = 568 instead.
void THSEditForm::PlaceTreeBox()
{
    // Before the window is laid out the splitter has no real height, and
    // sizes given then shrink the tree box for good.
    const int height = FHorizontalSplitter->height();
    const int rest = height - kTreeBoxHeight - FHorizontalSplitter->handleWidth();
    FHorizontalSplitter->setSizes({kTreeBoxHeight, rest > 0 ? rest : 748 - kTreeBoxHeight});
}

// The paint box keeps its own size inside the scroll area, pinned top left, so scroll bars appear
// once it is larger than the view; it starts at 0 by 0.
void THSEditForm::BuildPictureArea()
{
    FScrollBox = new QScrollArea(this);
    FScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    FScrollBox->setFrameShape(QFrame::NoFrame);
    FScrollBox->setWidgetResizable(false);
    FScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetHelpContext(FScrollBox, 130);
    FPaintBox1 = new TPaintBox();
    FPaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // The paint handler covers every pixel it is asked for.
    FPaintBox1->setAttribute(Qt::WA_OpaquePaintEvent, true);
    FPaintBox1->resize(0, 0);
    FScrollBox->setWidget(FPaintBox1);
    // The pop-up opens on the release, never on the press.
    FScrollBox->setContextMenuPolicy(Qt::PreventContextMenu);
    FPaintBox1->setContextMenuPolicy(Qt::PreventContextMenu);
    // Events of the scroll area's viewport, including its empty part around a small paint box, go
    // through the window's event filter.
    FScrollBox->viewport()->installEventFilter(this);
    FPaintBox1->OnPaint = [this](QPainter& painter) { PaintBox1Paint(painter); };
    // The paint box's mouse callbacks are forwarded without their sender.
    FPaintBox1->OnMouseDown = [this](QObject*, TMouseButton button, TShiftState shift, int x, int y) {
        PaintBox1MouseDown(button, shift, x, y);
    };
    FPaintBox1->OnMouseMove = [this](QObject*, TShiftState shift, int x, int y) { PaintBox1MouseMove(shift, x, y); };
    FPaintBox1->OnMouseUp = [this](QObject*, TMouseButton button, TShiftState shift, int x, int y) {
        PaintBox1MouseUp(button, shift, x, y);
    };
}

// Builds panel 0, the folder panel, 130 pixels wide, whose text is fetched from StatusFolderText
// each time it paints, followed by the three text panels.
void THSEditForm::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setFixedHeight(std::max(kStatusBarHeight, fontMetrics().height() + 4));
    SetHelpContext(bar, 110);
    FFolderPanel = new TPathPanel(bar);
    FFolderPanel->setFixedWidth(130);
    FFolderPanel->Text = [this] { return StatusFolderText(); };
    bar->addWidget(FFolderPanel);
    // Panels 1 and 2 are fixed at 70 and 100 pixels; panel 3 is at least 50 wide and, with stretch
    // 1, takes the remaining width.
    for (const int width : {70, 100, 50}) {
        auto* panel = new QLabel(bar);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(width);
        if (width != 50)
            panel->setFixedWidth(width);
        bar->addWidget(panel, width == 50 ? 1 : 0);
        FStatusPanels.push_back(panel);
    }
}

// Panel n reads FStatusPanels[n - 1]; panel 0, the folder panel, and any number outside 1..3 give
// an empty string.
QString THSEditForm::StatusText(int panel) const
{
    if (panel < 1 || panel > 3)
        return QString();
    return FStatusPanels[static_cast<size_t>(panel - 1)]->text();
}

// Panel 0 ignores text: it is repainted and fetches its own through StatusFolderText. Other
// numbers outside 1..3 do nothing.
void THSEditForm::SetStatusText(int panel, const QString& text)
{
    if (panel == 0)
        FFolderPanel->update();
    else if (panel >= 1 && panel <= 3)
        FStatusPanels[static_cast<size_t>(panel - 1)]->setText(text);
}

// The pictures directory, or a fixed message when none is set.
QString THSEditForm::StatusFolderText() const
{
    const QString folder = PicturesDir();
    return folder.isEmpty() ? QStringLiteral("No Pictures Directoy") : folder;
}

// Shows a pop-up with temporary captions and states, then, once it has closed, brings the tool bar
// and the view checks back in line with the editor.
void THSEditForm::ShowPopup(QMenu* menu, QPoint globalPos, const std::vector<std::pair<QAction*, QString>>& captions,
                            const std::vector<std::pair<QAction*, bool>>& states)
{
    ShowPopupWith(menu, globalPos, captions, states);
    UpdateButtons();
    SyncViewChecks();
}

void THSEditForm::ShowPopupWith(QMenu* menu, QPoint globalPos,
                                const std::vector<std::pair<QAction*, QString>>& captions,
                                const std::vector<std::pair<QAction*, bool>>& states)
{
    // The actions are shared with the main menu and the tool bar: this
    // menu's captions and states hold while it is open; afterwards the
    // others come back and the tool bar's follow the state reached.
    struct Saved {
        QAction* Action;
        QString Text;
        bool Enabled;
        bool Checkable;
    };
    std::vector<Saved> saved;
    // Text, enabled state and checkability of each action in the menu are saved before the
    // pop-up's states, then captions, are applied.
    for (QAction* action : menu->actions())
        saved.push_back({action, action->text(), action->isEnabled(), action->isCheckable()});
    for (const auto& [action, enabled] : states)
        action->setEnabled(enabled);
    for (const auto& [action, caption] : captions)
        action->setText(caption);
    // No check marks in pop-ups: their captions say the state.
    for (QAction* action : menu->actions())
        action->setCheckable(false);
    // restore is declared after saved, so it is destroyed first and its reference stays valid;
    // being a destructor, it restores the values also when PopupMenu throws.
    struct Restore {
        std::vector<Saved>& Items;
        ~Restore()
        {
            for (const Saved& item : Items) {
                item.Action->setText(item.Text);
                item.Action->setCheckable(item.Checkable);
                item.Action->setEnabled(item.Enabled);
            }
        }
    } restore{saved};
    // With the default PopupMenu this blocks until the menu closes, after which restore puts the
    // saved values back.
    PopupMenu(menu, globalPos);
}
