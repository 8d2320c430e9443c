#pragma once
// The attribute strings of an element, each "name=value" as SplitTag made
// it, in the order written. Values() is the name=value lookup the callers
// use: the first string whose part before its first "=" equals the name,
// ignoring ASCII letter case.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TParamList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    // Throws std::out_of_range for an index outside 0 .. Count() - 1.
    const std::string& operator[](int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    const std::string& Strings(int index) const { return (*this)[index]; }
    void Add(std::string item) { FItems.push_back(std::move(item)); }
    void Clear() { FItems.clear(); }

    // Position of the first string named name, or -1.
    int IndexOfName(std::string_view name) const;
    // The text after the "=" of that string; empty when there is none.
    std::string_view Values(std::string_view name) const;

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<std::string> FItems;
};
