#pragma once
// Where the dialogs keep their window positions: the "Forms" section of the
// user key. Reads default to the window's current value, so a missing
// value leaves the window where it is.

#include <QString>

class QWidget;
class TKxReg;

// Left and Top (the frame's top-left corner) from two values, in one
// registry bracket.
void ReadFormPosition(TKxReg& registry, QWidget& form, const QString& leftName, const QString& topName);
// Left and Top into two values, in one registry bracket; store errors pass
// to the caller.
void WriteFormPosition(TKxReg& registry, const QWidget& form, const QString& leftName, const QString& topName);

class QLayout;
class QSize;

// Lays content out in form behind fixed dialog borders: the client area is
// the design size, or larger when the content (fonts, say) needs more.
void SetFixedDialogLayout(QWidget& form, QLayout* content, const QSize& clientSize);
