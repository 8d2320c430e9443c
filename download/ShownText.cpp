#include "ShownText.h"

QString ShownText(const QString& text)
{
    if (text.size() <= kMaxShownText)
        return text;
    qsizetype length = kMaxShownText;
    // Never half of a character outside the BMP.
    if (text[length - 1].isHighSurrogate())
        --length;
    return text.left(length) + QChar(0x2026);
}
