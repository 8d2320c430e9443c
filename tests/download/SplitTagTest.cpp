// SplitTag: the name and the attribute strings of a start tag's text.

#include "htmlmisc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SplitCase {
    std::string Input;
    std::string Name;
    std::vector<std::string> Params;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << '"' << c.Input << '"';
}

class SplitTagCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTagCases, GivesNameAndParams)
{
    const SplitCase& c = GetParam();
    TParamList params;
    std::string name = "stale";
    SplitTag(c.Input, params, name);
    EXPECT_EQ(name, c.Name);
    EXPECT_EQ(std::vector<std::string>(params.begin(), params.end()), c.Params);
}

// A tag of " x" repeated over megabytes would make millions of strings:
// once maxParams are taken the rest is not read. The name is always taken.
TEST(SplitTag, StopsAfterMaxParams)
{
    struct Case {
        std::string Input;
        int Max;
        std::string Name;
        std::vector<std::string> Params;
    };
    for (const Case& c : {Case{"a b c d", 2, "a", {"b", "c"}}, Case{"a b c d", 3, "a", {"b", "c", "d"}},
                          Case{"a b c d", 0, "a", {}}, Case{"  'a' x=' y z'  w", 1, "a", {"x= y z"}},
                          Case{"a b='1 2' c", 1, "a", {"b=1 2"}}}) {
        TParamList params;
        params.Add("kept");
        std::string name;
        SplitTag(c.Input, params, name, c.Max);
        EXPECT_EQ(name, c.Name) << c.Input << " / " << c.Max;
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.Params.begin(), c.Params.end());
        EXPECT_EQ(std::vector<std::string>(params.begin(), params.end()), expected) << c.Input << " / " << c.Max;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitTagCases,
    ::testing::Values(
        SplitCase{"a href='maps/eu.zip' target=_top", "a", {"href=maps/eu.zip", "target=_top"}},
        SplitCase{"<A HREF='x y'>", "A", {"HREF=x y"}},
        SplitCase{"<A HREF=\"x y\">", "A", {"HREF=x y"}},
        SplitCase{"a href = 'x'", "a", {"href", "=x"}},
        SplitCase{"a href='x'title='y'", "a", {"href=xtitle=y"}},
        // A line break ends an item, written LF, CR LF or CR.
        SplitCase{"a\nhref=x", "a", {"href=x"}},
        SplitCase{"a\r\nhref=x", "a", {"href=x"}},
        SplitCase{"a\rhref=x", "a", {"href=x"}},
        SplitCase{"a\n\nhref='x'\ntitle=y\n", "a", {"href=x", "title=y"}},
        SplitCase{"a title=it's href=m.zip", "a", {"title=its href=m.zip"}},
        SplitCase{"", "", {}},
        // One kind of quote inside the other is an ordinary character.
        SplitCase{"a t=\"it's\" u='say \"hi\"'", "a", {"t=it's", "u=say \"hi\""}},
        // Blanks, TABs and line breaks after an unquoted "=" are skipped.
        SplitCase{"a href=\t\r\n  x", "a", {"href=x"}},
        SplitCase{"a\thref=x\rid=y  ", "a", {"href=x", "id=y"}},
        // Quoted blanks, "=" and line breaks are kept.
        SplitCase{"a t='x = y\nz'", "a", {"t=x = y\nz"}},
        // Brackets come off only around more than one character.
        SplitCase{"<", "<", {}},
        SplitCase{">", ">", {}},
        SplitCase{"<>", ">", {}},
        SplitCase{"br/", "br/", {}},
        SplitCase{"a '' \"\"", "a", {}},
        SplitCase{"a x='unclosed", "a", {"x=unclosed"}}));

TEST(SplitTag, AppendsToParamsWithoutEmptyingThem)
{
    TParamList params;
    std::string name;
    SplitTag("a href=x", params, name);
    SplitTag("img src=y alt=z", params, name);
    EXPECT_EQ(name, "img");
    EXPECT_EQ(std::vector<std::string>(params.begin(), params.end()),
              (std::vector<std::string>{"href=x", "src=y", "alt=z"}));
}

TEST(ParamList, ValuesFindsTheFirstNameIgnoringCase)
{
    TParamList params;
    params.Add("title");
    params.Add("=x");
    params.Add("HREF=maps/a.zip");
    params.Add("href=second");
    params.Add("empty=");
    EXPECT_EQ(params.Values("href"), "maps/a.zip");
    EXPECT_EQ(params.IndexOfName("Href"), 2);
    EXPECT_EQ(params.Values("empty"), "");
    EXPECT_EQ(params.IndexOfName("title"), -1); // no "=": no name
    EXPECT_EQ(params.Values(""), "x");
    EXPECT_EQ(params.Values("missing"), "");
}

} // namespace
