/*
 * Lookup by name is a linear scan; names compare after lowering ASCII letters only, so bytes
 * outside A to Z must match exactly.
 */
#include "hierarchyParams.h"

namespace {

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

} // namespace

int TParamList::IndexOfName(std::string_view name) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        const std::string_view item = FItems[i];
        // A string without "=" is never matched.
        const std::size_t eq = item.find('=');
        if (eq != std::string_view::npos && SameIgnoringCase(item.substr(0, eq), name))
            return static_cast<int>(i);
    }
    return -1;
}

std::string_view TParamList::Values(std::string_view name) const
{
    const int index = IndexOfName(name);
    if (index < 0)
        return {};
    const std::string_view item = FItems[static_cast<std::size_t>(index)];
    // IndexOfName proved an "=" here; for "Href=a=b" and the name "href" the result is "a=b".
    return item.substr(item.find('=') + 1);
}
