#pragma once
// A window's place as section "Forms" keeps it: the frame's top-left corner
// under two values of the window's own names.

#include <QPoint>
#include <QString>
#include <optional>

class TKxReg;

// The stored corner, read in the caller's activation bracket, a missing
// value taken from current. None when neither value is stored: a window
// never placed keeps the place it has (its design place, or the one the
// window manager gives it).
std::optional<QPoint> ReadFormCorner(const TKxReg& registry, const QString& left, const QString& top,
                                     QPoint current);
