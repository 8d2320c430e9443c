#pragma once
// Texts from the web (a server's status text, an address, a name stored in
// an archive) can be any length: a message box shows at most a screenful.

#include <QString>

inline constexpr qsizetype kMaxShownText = 500;

// The text, cut to kMaxShownText characters with "…" when longer.
QString ShownText(const QString& text);
