#pragma once
// The tree of map pictures (".bmp" and ".jpg") below a folder, as the browse
// windows show it. Both types share one icon: ".bmp" nodes show image 2,
// ".jpg" nodes image 3.

#include "trees/uDCNewBrowseTreeVie.h"

class TPictozonesTreeView : public TDCNewBrowseTreeView {
    Q_OBJECT
public:
    // Loads the folder icon and "Components/jpg.bmp" of the program folder;
    // the selection stays marked without the focus. Throws Exception
    // "Missing files. Please Reinstall" (folder icon) or "Missing files .
    // Please reinstall" (picture icon) when it cannot.
    explicit TPictozonesTreeView(QWidget* owner = nullptr);

private:
    QImage FBitmap;
};
