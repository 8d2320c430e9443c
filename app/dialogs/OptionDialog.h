#pragma once
// What the option dialogs share. Each is made once and shown without
// modality again and again: every showing the program asks for (not the
// window system's, a restore from minimised say) fills the dialog afresh
// through FormShow, and what that raises ends in the standard error box
// with the dialog shown all the same. A dialog may keep its place under
// values of the "Forms" section of the user key.

#include "gui/FramePlace.h"

#include <QDialog>
#include <QString>

class TKxReg;

// Value names of a dialog's place (its frame's corner); a size name left
// empty keeps no size.
struct TDialogPlacement {
    QString Left;
    QString Top;
    QString Width;
    QString Height;
};

class TOptionDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog's place, stored and given back by its frame's corner.
    TFramePlace& FramePlace() { return FFramePlace; }

protected:
    explicit TOptionDialog(QWidget* parent = nullptr);
    TOptionDialog(TKxReg& registry, TDialogPlacement placement, QWidget* parent = nullptr);

    // Fills the dialog from the settings, at every showing.
    virtual void FormShow() = 0;
    // The place from the registry, in one activation bracket; a missing
    // value leaves the dialog where (or as large as) it is.
    void ReadPlacement();
    // The place into the registry, in one activation bracket; store errors
    // pass to the caller.
    void WritePlacement();

    void showEvent(QShowEvent* event) final;

private:
    TKxReg* FRegistry = nullptr;
    TDialogPlacement FPlacement;
    TFramePlace FFramePlace{*this};
};
