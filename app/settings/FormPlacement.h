#pragma once
// How the fixed-size dialogs lay out their content. (Where a dialog keeps
// its place is TOptionDialog's, dialogs/OptionDialog.h.)

class QLayout;
class QSize;
class QWidget;

// Lays content out in form behind fixed dialog borders: the client area is
// the design size, or larger when the content (fonts, say) needs more.
void SetFixedDialogLayout(QWidget& form, QLayout* content, const QSize& clientSize);
