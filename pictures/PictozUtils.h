#pragma once
// Small routines several windows share.

#include <QColor>
#include <QFont>
#include <QString>

// Opens a file, web address or mail link with its associated program; the
// outcome is not examined.
void ShellOpen(const QString& target);

// S with every occurrence of oldText replaced by newText, left to right,
// without overlaps; the inserted text is never searched again.
QString ReplaceAll(const QString& s, const QString& oldText, const QString& newText);

// 1-based position of sub in s; 0 when absent or sub is empty.
int PosOf(const QString& s, const QString& sub);
// The first n characters of s (all of s when shorter; empty for n <= 0).
QString LeftPart(const QString& s, int n);

// PlayWav (asynchronous wave playback that cuts off a sound still playing)
// is the audio layer's own routine.
#include "audio/PlayWav.h"

// Font styles as stored: bold 1, italic 2, underline 4, strikeout 8.
struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool operator==(const TFontStyles&) const = default;

    static TFontStyles Of(const QFont& font);
    void ApplyTo(QFont& font) const;
};
int FontStylesToInt(const TFontStyles& styles);
TFontStyles IntToFontStyles(int value);

// lo when value < lo, else hi when value > hi, else value (lo tested first).
int Clamp(int lo, int value, int hi);

// A colour as stored: red in the lowest byte, then green, then blue.
using TColor = qint32;
void SplitRGB(TColor color, int& r, int& g, int& b);
// The colour as Qt takes it.
QColor TColorToQColor(TColor color);
