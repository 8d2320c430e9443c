#pragma once
// Bytes of a page as text for people (warnings, captions): UTF-8 when they
// are valid UTF-8, otherwise Windows-1252, as the program reads its files.

#include <QString>
#include <string_view>

QString DecodePageText(std::string_view bytes);
