#pragma once
// The desktop's style with one change: the icons of the menu and tool bars'
// extension buttons are drawn glyphs. Every menu bar makes its extension
// button as it is constructed, and the style's own icon reads and decodes
// image files (after loading the icon theme and the image plugins) while
// the first window is being made.

#include <QProxyStyle>

class TAppStyle : public QProxyStyle {
public:
    TAppStyle(); // on the style the application would use
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
