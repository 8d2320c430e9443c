/*
 * Keeps the entries and the per-name counts in step. Push raises a count and Pop lowers it,
 * erasing it at zero, so Contains answers true only for names still open.
 */
#include "HTMLParserStack.h"

void TStack::Push(std::string lowerName, TTagNode* node)
{
    ++FOpenCount[lowerName];
    FEntries.push_back({std::move(lowerName), node});
}

bool TStack::Contains(const std::string& lowerName) const
{
    const auto it = FOpenCount.find(lowerName);
    return it != FOpenCount.end() && it->second > 0;
}

void TStack::Pop()
{
    if (FEntries.empty())
        return;
    const auto it = FOpenCount.find(FEntries.back().Name);
    if (--it->second == 0)
        FOpenCount.erase(it);
    FEntries.pop_back();
}
