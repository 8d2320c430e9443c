#pragma once
// Which elements of the catalogue page offer a map set: links ("a" in any
// letter case) whose href, found by the name=value lookup of the element's
// attributes, contains "map" (letter case significant).

#include "HTMLParserNode.h"

#include <QString>
#include <optional>

struct TMapLink {
    QString Caption;  // the raw link text: entities and white space as written
    QString Location; // the href as written, not resolved against the page
};

std::optional<TMapLink> MapLinkOf(const TTagNode& element);
