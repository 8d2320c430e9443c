#include "settings/FormCorner.h"

#include "settings/KxReg.h"

#include <limits>

std::optional<QPoint> ReadFormCorner(const TKxReg& registry, const QString& left, const QString& top, QPoint current)
{
    // No place is that far off: it stands for a value not stored.
    constexpr qint32 kMissing = std::numeric_limits<qint32>::min();
    const QString forms = QStringLiteral("Forms");
    const qint32 x = registry.ReadInteger(forms, left, kMissing);
    const qint32 y = registry.ReadInteger(forms, top, kMissing);
    if (x == kMissing && y == kMissing)
        return std::nullopt;
    return QPoint(x == kMissing ? current.x() : x, y == kMissing ? current.y() : y);
}
