#pragma once
// "Selected Hotspots": which hotspot files take part in the quiz (a tree of
// every hotspot file below the program folder, a check box per file) and,
// inside the selected file, which targets are left out (its list of
// targets; an unchecked target is excluded). Exclusions change live in the
// controller; OK stores the file selection, both list files and the
// window's geometry; Cancel restores the exclusions as they were when the
// dialog was shown. Closing by the frame or Esc just hides it: the next
// showing reloads the list files anyway.
//
// Created once, after the main window's first frame; its creation and
// RefreshMapFiles scan the hotspot files again for the whole program.
// Shown without modality (show(), or ShowForm of AppForms.h).

#include "dialogs/OptionDialog.h"
#include <QStringList>

#include "trees/uZarnListView.h"

class QPushButton;
class QSplitter;
class QToolButton;
class THSFTreeView;
class TKxReg;
class TTreeNode;
class TZarnController;

class TOptionsForm : public TOptionDialog {
    Q_OBJECT
public:
    // Scans the hotspot files below the controller's program folder. Throws
    // the tree's Exception when its icons are missing ("Missing files.
    // Please reinstall"): there is no working dialog without the tree.
    TOptionsForm(TZarnController& controller, TKxReg& registry, QWidget* parent = nullptr);

    // A fresh scan of the hotspot files; the controller's lists of all
    // files and folders follow it.
    void RefreshMapFiles();

private:
    void FormShow() override;
    void RestoreGeometryAndNodes();
    void TreeViewChange(TTreeNode* node);
    void TreeViewClickCheck();
    void ListChange(QObject* sender, TZarnListItem* item, TItemChange change);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Splitter1Moved();
    void OkButtonClick();
    void CancelButtonClick();
    bool SelectedIsChecked() const;
    int ListPanelWidth() const;
    void SetListPanelWidth(int width);

    TZarnController& FController;
    TKxReg& FRegistry;
    QSplitter* Splitter1;
    QWidget* ListViewPanel;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    TZarnListView* HotspotList;
    THSFTreeView* MapTree;
    TLVChangeEvent PrevListChange;
    QStringList SavedExclusions;
};
