#pragma once
// Bytes of a page as text for people (warnings, captions): UTF-8 when they
// are valid UTF-8, otherwise Windows-1252, as the program reads its files.

#include <QString>
#include <string_view>

QString DecodePageText(std::string_view bytes);
// The same for the first bytes of a longer text, which may end within a
// character: an incomplete UTF-8 sequence at the end is left out.
QString DecodePageTextPrefix(std::string_view bytes);
