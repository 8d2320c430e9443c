#pragma once
// The tree of hotspot files (".hsf") below a folder, with a check box per
// file: the choice of the files that take part in the quiz.

#include "trees/uDCNewBrowseTreeVie.h"

class THSFTreeView : public TDCNewBrowseTreeView {
    Q_OBJECT
public:
    // Loads the folder icon and "Components/hsf2.bmp" of the program folder.
    // Throws Exception "Missing files. Please Reinstall" (folder icon) or
    // "Missing files. Please reinstall" (file icon) when it cannot.
    explicit THSFTreeView(QWidget* owner = nullptr);

    // Scans, removes the empty folders (the root too when no file was
    // found) and checks every file.
    void SetDirectory(const QString& dir) override;

private:
    QImage FBitmap;
};
