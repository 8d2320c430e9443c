/*
 * Each class is a fixed list of lower-case names searched front to back. Matching is exact, so the
 * caller must lower the name first: "P" belongs to no class. A name may sit in more than one list:
 * "hr" and "isindex" are both block and empty, and "p" both ends optionally and is a block.
 */
#include "HTMLParserElements.h"

#include <algorithm>
#include <array>

namespace {

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr std::array<std::string_view, 14> kOptionalEnd = {
    "p", "dt", "dd", "li", "option", "thead", "tfoot", "colgroup", "tr", "th", "td", "body", "html", "head",
};

constexpr std::array<std::string_view, 24> kBlock = {
    "p", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "dir", "menu", "pre",
    "dl", "div", "center", "noscript", "noframes", "blockquote", "form", "isindex", "hr", "table", "fieldset", "address",
};

constexpr std::array<std::string_view, 13> kEmpty = {
    "basefont", "br", "area", "link", "img", "param", "hr", "input", "col", "frame", "isindex", "base", "meta",
};

} // namespace

bool IsOptionalEndElement(std::string_view lowerName)
{
    return IsOneOf(lowerName, kOptionalEnd);
}

bool IsBlockElement(std::string_view lowerName)
{
    return IsOneOf(lowerName, kBlock);
}

bool IsEmptyElement(std::string_view lowerName)
{
    return IsOneOf(lowerName, kEmpty);
}
