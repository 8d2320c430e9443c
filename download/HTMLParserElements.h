#pragma once
// The three element classes of the parser, by lower-case name: elements
// whose end tag may be left out, the block elements of HTML 4.01
// Transitional (their start tag closes an open p), and the elements
// without content.

#include <string_view>

bool IsOptionalEndElement(std::string_view lowerName);
bool IsBlockElement(std::string_view lowerName);
bool IsEmptyElement(std::string_view lowerName);
