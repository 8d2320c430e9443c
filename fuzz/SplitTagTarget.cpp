// SplitTag on any bytes, against a second, character-by-character reading
// of the same rules: quotes toggle and are dropped, blanks, TABs, CRs and
// LFs outside quotes end an item, and blanks after an unquoted "=" are
// skipped. With a cap on the items it gives the first of them.

#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "htmlmisc.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> ModelItems(std::string_view s)
{
    if (s.size() > 1 && s.front() == '<')
        s.remove_prefix(1);
    if (s.size() > 1 && s.back() == '>')
        s.remove_suffix(1);
    std::vector<std::string> items;
    std::string item;
    char quote = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                item += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!item.empty())
                items.push_back(item);
            item.clear();
        } else if (c == '=') {
            item += c;
            while (i + 1 < s.size() && (s[i + 1] == ' ' || s[i + 1] == '\t' || s[i + 1] == '\n' || s[i + 1] == '\r'))
                ++i;
        } else {
            item += c;
        }
    }
    if (!item.empty())
        items.push_back(item);
    return items;
}

} // namespace

int FuzzSplitTag(const std::uint8_t* data, std::size_t size)
{
    const std::string_view s(reinterpret_cast<const char*>(data), size);
    TParamList params;
    params.Add("kept=1");
    std::string name;
    SplitTag(s, params, name);

    const std::vector<std::string> expected = ModelItems(s);
    FUZZ_CHECK(name == (expected.empty() ? std::string() : expected.front()));
    FUZZ_CHECK(params.Count() == static_cast<int>(expected.size() > 0 ? expected.size() : 1));
    FUZZ_CHECK(params[0] == "kept=1");
    std::size_t length = name.size();
    for (int i = 1; i < params.Count(); ++i) {
        FUZZ_CHECK(params[i] == expected[static_cast<std::size_t>(i)]);
        FUZZ_CHECK(!params[i].empty());
        length += params[i].size();
    }
    FUZZ_CHECK(length <= s.size());

    // Capped, the same name and the first items.
    const int cap = size > 0 ? data[0] % 4 : 0;
    TParamList capped;
    std::string cappedName;
    SplitTag(s, capped, cappedName, cap);
    FUZZ_CHECK(cappedName == name);
    FUZZ_CHECK(capped.Count() == std::min(cap, params.Count() - 1));
    for (int i = 0; i < capped.Count(); ++i)
        FUZZ_CHECK(capped[i] == params[i + 1]);
    return 0;
}
