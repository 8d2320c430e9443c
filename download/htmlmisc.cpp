#include "htmlmisc.h"

namespace {

bool IsSkippedAfterEquals(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

void SplitTag(std::string_view s, TParamList& params, std::string& name, int maxParams)
{
    name.clear();
    if (s.size() > 1 && s.front() == '<')
        s.remove_prefix(1);
    if (s.size() > 1 && s.back() == '>')
        s.remove_suffix(1);

    std::size_t segment = 0; // start of the text not yet moved to item
    std::string item;
    bool inDouble = false;
    bool inSingle = false;
    // The pending text up to i joins the item; the character at i is dropped.
    const auto flush = [&](std::size_t i) {
        item.append(s.substr(segment, i - segment));
        segment = i + 1;
    };
    int added = 0;
    const auto emit = [&] {
        if (item.empty())
            return;
        if (name.empty()) {
            name = std::move(item);
        } else {
            params.Add(std::move(item));
            ++added;
        }
        item.clear();
    };

    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!name.empty() && added >= maxParams)
            return;
        const char c = s[i];
        const bool quoted = inDouble || inSingle;
        // A line break ends an item whether it is CR, LF or both: pages
        // written here break lines with LF alone.
        if ((c == ' ' || c == '\t' || c == '\r' || c == '\n') && !quoted) {
            flush(i);
            emit();
        } else if (c == '"' && !inSingle) {
            inDouble = !inDouble;
            flush(i);
        } else if (c == '\'' && !inDouble) {
            inSingle = !inSingle;
            flush(i);
        } else if (c == '=' && !quoted) {
            item.append(s.substr(segment, i + 1 - segment));
            std::size_t next = i + 1;
            while (next < n && IsSkippedAfterEquals(s[next]))
                ++next;
            segment = next;
            i = next - 1;
        }
    }
    if (!name.empty() && added >= maxParams)
        return;
    item.append(s.substr(segment));
    emit();
}
