/*
 * Small helpers shared by several windows: opening targets through the shell, 1-based string
 * routines, text replacement, packing font styles into bits, clamping, and splitting stored
 * colours into red, green and blue.
 */
#include "PictozUtils.h"

#include "gui/Shell.h"

void ShellOpen(const QString& target)
{
    Shell().Open(target);
}

int PosOf(const QString& s, const QString& sub)
{
    if (sub.isEmpty())
        return 0;
    // indexOf gives -1 when sub is absent, so adding 1 yields 0; a match at index 0 becomes
    // position 1.
    return static_cast<int>(s.indexOf(sub, 0, Qt::CaseSensitive) + 1);
}

QString LeftPart(const QString& s, int n)
{
    return n <= 0 ? QString() : s.left(n);
}

QString ReplaceAll(const QString& s, const QString& oldText, const QString& newText)
{
    if (oldText.isEmpty())
        return s;
    // A loop over positions rather than recursion: no depth limit, and
    // linear in the length of s.
    QString result;
    qsizetype from = 0;
    // Each search resumes just past the last match, so replacing "a" by "aa" in "aa" gives "aaaa"
    // rather than looping.
    for (qsizetype p = s.indexOf(oldText, from); p >= 0; p = s.indexOf(oldText, from)) {
        result += QStringView(s).mid(from, p - from);
        result += newText;
        from = p + oldText.size();
    }
    result += QStringView(s).mid(from);
    return result;
}

TFontStyles TFontStyles::Of(const QFont& font)
{
    return TFontStyles{font.bold(), font.italic(), font.underline(), font.strikeOut()};
}

void TFontStyles::ApplyTo(QFont& font) const
{
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setStrikeOut(StrikeOut);
}

int FontStylesToInt(const TFontStyles& styles)
{
    // Bold with underline, for example, gives 1 | 4 = 5.
    return (styles.Bold ? 1 : 0) | (styles.Italic ? 2 : 0) | (styles.Underline ? 4 : 0) | (styles.StrikeOut ? 8 : 0);
}

TFontStyles IntToFontStyles(int value)
{
    // Bits above the lowest four are ignored, so 21 reads as 5.
    return TFontStyles{(value & 1) != 0, (value & 2) != 0, (value & 4) != 0, (value & 8) != 0};
}

int Clamp(int lo, int value, int hi)
{
    if (value < lo)
        return lo;
    if (value > hi)
        return hi;
    return value;
}

void SplitRGB(TColor color, int& r, int& g, int& b)
{
    // Working on the unsigned bits keeps the shifts independent of the sign; 0x0000FF gives r 255,
    // g 0, b 0.
    const auto bits = static_cast<quint32>(color);
    r = static_cast<int>(bits & 0xFF);
    g = static_cast<int>((bits >> 8) & 0xFF);
    b = static_cast<int>((bits >> 16) & 0xFF);
}

QColor TColorToQColor(TColor color)
{
    int r = 0, g = 0, b = 0;
    SplitRGB(color, r, g, b);
    return QColor(r, g, b);
}
