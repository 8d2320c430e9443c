#include "CatalogueLinks.h"

#include "PageText.h"

std::optional<TMapLink> MapLinkOf(const TTagNode& element)
{
    const std::string& name = element.Name;
    if (name.size() != 1 || (name[0] != 'a' && name[0] != 'A'))
        return std::nullopt;
    const std::string_view href = element.Params.Values("href");
    if (href.find("map") == std::string_view::npos)
        return std::nullopt;
    return TMapLink{DecodePageText(element.GetText()), DecodePageText(href)};
}
