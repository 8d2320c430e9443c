// THTMLParser: the tree, the elements reported at their close and the
// warnings with their row and column, for pages written to hit each rule.

#include "ParserTestSupport.h"
#include "PeakMemory.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One table row: Title names the test, Page is the input, Tree the expected dump of the top-level
// nodes (name, "(attributes)", "{children}", "/" for an empty element, quoted text), Tags the
// element names in the order OnHTMLTag reports them, and Warnings the expected texts with their
// row and column.
struct ParseCase {
    std::string Title;
    std::string Page;
    std::string Tree;
    std::vector<std::string> Tags;
    std::vector<std::string> Warnings;
};

// Lets a failing row print as its title instead of the bytes of the whole struct.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.Title;
}

class ParseCases : public ::testing::TestWithParam<ParseCase> {};

// Every row also expects Result to be true, so no row may reach a size bound.
TEST_P(ParseCases, GiveTreeEventsAndWarnings)
{
    const ParseCase& c = GetParam();
    // ParseAndRecord parses the page with a fresh parser and collects the tree dump, the reported
    // tags and the warnings together.
    const ParseRecord record = ParseAndRecord(c.Page);
    EXPECT_EQ(record.Tree, c.Tree);
    EXPECT_EQ(record.Tags, c.Tags);
    EXPECT_EQ(record.Warnings, c.Warnings);
    EXPECT_TRUE(record.Result);
}

// The title doubles as the test name, so each title must be unique and made only of letters,
// digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<ParseCase>& info)
{
    return info.param.Title;
}

// 300 characters on one line: with 257 characters to a row, a ">" after them is character 301,
// which is row 2, column 301 - 257 = 44.
const std::string kLong(300, 'a');

// Tags lists only elements closed by an end tag, by "/>" or as empty elements. An element closed
// implicitly, or still open at the end of the page, gets no event: in "<ul><li>a<li>b</ul>" only
// the second li and the ul are reported. Warning columns point at the character that ends the
// token: in "</x>" that is the ">" at column 4. In "</a >" the name keeps its blank, so the
// warning shows "a " and the a is never closed.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseCases,
    ::testing::Values(
        // Optional ends and block closing: no event for what they close.
        ParseCase{"ParagraphClosesParagraph", "<p>a<p>b", "p{\"a\"} p", {}, {}},
        ParseCase{"ListItemsCloseEachOther", "<ul><li>a<li>b</ul>", "ul{li{\"a\"} li{\"b\"}}", {"li", "ul"}, {}},
        ParseCase{"HeadingClosesParagraph", "<p>x<h6>y</h6>", "p{\"x\"} h6{\"y\"}", {"h6"}, {}},
        ParseCase{"ListClosesParagraph", "<P>x<UL>", "P{\"x\"} UL", {}, {}},
        ParseCase{"InlineKeepsParagraphOpen", "<p>x<b>y</b></p>", "p{\"x\" b{\"y\"}}", {"b", "p"}, {}},
        ParseCase{"CellsAndRows", "<table><tr><td>1<td>2</tr></table>",
                  "table{tr{td{\"1\"} td{\"2\"}}}", {"td", "tr", "table"}, {}},
        // Empty elements and "/>".
        ParseCase{"EmptyElements", "<br><hr><a href=x/>", "br/ hr/ a(href=x)/", {"br", "hr", "a"}, {}},
        ParseCase{"SlashInsideTagIsText", "<a href=x/ >t</a>", "a(href=x/){\"t\"}", {"a"}, {}},
        // End tags close everything above their element.
        ParseCase{"EndTagClosesInnerFirst", "<b><i>t</b>", "b{i{\"t\"}}", {"i", "b"}, {}},
        ParseCase{"EndTagIgnoresCase", "<a>x</A>", "a{\"x\"}", {"a"}, {}},
        ParseCase{"EndTagWithBlank", "<a>x</a >", "a{\"x\"}", {},
                  {"End tag found without matching start tag: a  [Row:1,Col:9]"}},
        ParseCase{"EndTagWithoutStart", "</x>", "", {}, {"End tag found without matching start tag: x [Row:1,Col:4]"}},
        ParseCase{"EndTagLowerCasedInWarning", "<b></I></b>", "b", {"b"},
                  {"End tag found without matching start tag: i [Row:1,Col:7]"}},
        ParseCase{"LastCharacterClosesElement", "<b>x</b>", "b{\"x\"}", {"b"}, {}},
        ParseCase{"TrailingTextIsDropped", "<b>x</b>\n", "b{\"x\"}", {"b"}, {}},
        ParseCase{"UnfinishedTagIsDropped", "<b>x</b><i", "b{\"x\"}", {"b"}, {}},
        ParseCase{"TextKeepsEntitiesAndBreaks", "<p>a &amp;\r\n b</p>", "p{\"a &amp;\r\n b\"}", {"p"}, {}},
        // Comments.
        ParseCase{"CommentWithDashes", "<!-- a -- b -->", "<!--a -- b-->", {}, {}},
        ParseCase{"CommentWithGreaterThan", "<!-- a > b -->x<i>", "<!--a > b--> \"x\" i", {}, {}},
        ParseCase{"EmptyComments", "<!----><!-->", "<!----> <!---->", {}, {}},
        ParseCase{"CommentEndWithBlanks", "<!--x-- \n>", "<!--x-->", {}, {}},
        // Declarations, processing instructions, CDATA.
        ParseCase{"Doctype", "<!DOCTYPE HTML PUBLIC x>", "!DOCTYPE:HTML PUBLIC x", {}, {}},
        ParseCase{"ProcessingInstruction", "<?xml version=1.0?>", "!xml:version=1.0?", {}, {}},
        ParseCase{"WordOnlyDeclaration", "<!x>", "!x:", {}, {}},
        ParseCase{"EmptyDeclaration", "<!>", "@", {}, {}},
        ParseCase{"CData", "<![CDATA[a<b]]>", "CDATA[a<b]", {}, {}},
        ParseCase{"CDataEmpty", "<![CDATA[]]>", "CDATA[]", {}, {}},
        ParseCase{"DeclarationComment", "<!DOCTYPE x -- a > b -- y>", "!DOCTYPE:x -- a > b -- y", {},
                  {"Unexpected \">\" encountered [Row:1,Col:18]"}},
        ParseCase{"BracketsInDeclaration", "<!DOCTYPE x [<!ENTITY e>]>", "!DOCTYPE:x [<!ENTITY e>]", {}, {}},
        // Stray angle brackets: warned, kept in the surrounding token.
        ParseCase{"LessThanInsideTag", "<a<b>t<i>", "a<b{\"t\" i}", {},
                  {"Unexpected \"<\" encountered [Row:1,Col:3]"}},
        // An end tag cut by "<" leaves its name as text.
        ParseCase{"LessThanInEndTag", "<b>x</b<i>", "b{\"x\" \"b\" i}", {}, {}},
        ParseCase{"GreaterThanInText", "a>b<i>", "\"a>b\" i", {}, {"Unexpected \">\" encountered [Row:1,Col:2]"}},
        ParseCase{"RowsByLineFeed", "x\n\n  >", "", {}, {"Unexpected \">\" encountered [Row:3,Col:3]"}},
        // 257 characters to a row, however long the line.
        ParseCase{"LongLineCountsAsRows", kLong + ">", "", {}, {"Unexpected \">\" encountered [Row:2,Col:44]"}},
        ParseCase{"ColumnTwoHundredFiftySeven", std::string(256, 'a') + "><i>", "\"" + std::string(256, 'a') + ">\" i", {},
                  {"Unexpected \">\" encountered [Row:1,Col:257]"}},
        ParseCase{"AttributesAndLink",
                  "<A HREF=\"maps/eu.zip\" title='Europe'>Europe &amp; Asia<!--c--><b>maps</b></A>",
                  "A(HREF=maps/eu.zip,title=Europe){\"Europe &amp; Asia\" <!--c--> b{\"maps\"}}", {"b", "A"}, {}}),
    CaseName);

// Element names keep the case of the page, so both spellings are checked. GetText joins the text
// of all descendants, "Asia" inside b included, and leaves entities undecoded. Because of the
// blanks around "=", "href = 'x'" is not read as an href attribute, so Values returns an empty
// string.
TEST(HTMLParser, LinkTextAndHrefAsTheDialogReadsThem)
{
    THTMLParser parser;
    std::vector<std::string> links;
    parser.OnHTMLTag = [&](THTMLParser&, TTagNode& node) {
        if (node.Name == "a" || node.Name == "A")
            links.push_back(std::string(node.Params.Values("href")) + " = " + node.GetText());
    };
    parser.Parse("<ul><li><A HREF='http://h/maps/eu.zip'>Europe &amp; <b>Asia</b></a>"
                 "<li><a href = 'x'>no href</a></ul>");
    EXPECT_EQ(links, (std::vector<std::string>{"http://h/maps/eu.zip = Europe &amp; Asia", " = no href"}));
}

// The second Parse drops the tree of the first, and Clear alone empties it.
TEST(HTMLParser, EachParseStartsFromAnEmptyTree)
{
    THTMLParser parser;
    parser.Parse("<a>one</a>");
    const ParseRecord second = ParseAndRecord(parser, "<b>two</b>");
    EXPECT_EQ(second.Tree, "b{\"two\"}");
    parser.Clear();
    EXPECT_EQ(parser.Tree().ChildCount(), 0);
}

// Inside an event, a nested Parse returns false and Clear leaves the running parse and its tree
// untouched; Parsing is true only while the outer Parse runs.
TEST(HTMLParser, EventsCannotRestartOrClearARunningParse)
{
    THTMLParser parser;
    bool nestedResult = true;
    parser.OnHTMLTag = [&](THTMLParser& sender, TTagNode&) {
        EXPECT_TRUE(sender.Parsing());
        nestedResult = sender.Parse("<x></x>");
        sender.Clear();
    };
    EXPECT_TRUE(parser.Parse("<a><b>t</b>u</a>"));
    EXPECT_FALSE(nestedResult);
    EXPECT_FALSE(parser.Parsing());
    EXPECT_EQ(DumpChildren(parser.Tree()), "a{b{\"t\"} \"u\"}");
}

// The exception leaves Parse unchanged and Parsing goes back to false. The tree keeps everything
// up to the element whose event threw, and the parser still works once the event is removed.
TEST(HTMLParser, AnEventsExceptionEndsTheParseAndPasses)
{
    THTMLParser parser;
    parser.OnHTMLTag = [](THTMLParser&, TTagNode& node) {
        if (node.Name == "b")
            throw std::runtime_error("stop");
    };
    EXPECT_THROW(parser.Parse("<a>x</a><b>y</b><c>z</c>"), std::runtime_error);
    EXPECT_FALSE(parser.Parsing());
    EXPECT_EQ(DumpChildren(parser.Tree()), "a{\"x\"} b{\"y\"}");
    parser.OnHTMLTag = nullptr;
    EXPECT_TRUE(parser.Parse("<c/>"));
    EXPECT_EQ(DumpChildren(parser.Tree()), "c/");
}

// With MaxDepth 3, a, b and c are opened. d becomes a childless node inside c, and "x" joins c
// after it; the warning falls at d's ">", column 12. Because d was never opened, "</d>" has no
// match at column 17, and only c, b and a are reported.
TEST(HTMLParser, DeepNestingStopsOpeningElementsAtTheBound)
{
    THTMLParser parser;
    parser.SetLimits({.MaxDocumentBytes = 1000, .MaxDepth = 3, .MaxNodes = 1000});
    const ParseRecord record = ParseAndRecord(parser, "<a><b><c><d>x</d></c></b></a>");
    EXPECT_TRUE(record.Result);
    EXPECT_EQ(record.Tree, "a{b{c{d \"x\"}}}");
    EXPECT_EQ(record.Tags, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(record.Warnings, (std::vector<std::string>{
                                   "Elements nested too deeply: d [Row:1,Col:12]",
                                   "End tag found without matching start tag: d [Row:1,Col:17]",
                               }));
}

// The 9-byte page exceeds MaxDocumentBytes 8 and is refused whole, before any node is made and
// without a position.
TEST(HTMLParser, PagesBeyondTheSizeBoundsAreRefused)
{
    THTMLParser parser;
    parser.SetLimits({.MaxDocumentBytes = 8, .MaxDepth = 10, .MaxNodes = 3});
    const ParseRecord tooLong = ParseAndRecord(parser, "<a>xxxxxx");
    EXPECT_FALSE(tooLong.Result);
    EXPECT_EQ(tooLong.Tree, "");
    EXPECT_EQ(tooLong.Warnings, std::vector<std::string>{"Document too large"});

    // With MaxNodes 3, the nodes a, "1" and b fit. The text "2" would be the fourth node, so
    // reading stops where that text ends, at the "<" in column 9, and the tree keeps what fit.
    parser.SetLimits({.MaxDocumentBytes = 100, .MaxDepth = 10, .MaxNodes = 3});
    const ParseRecord manyNodes = ParseAndRecord(parser, "<a>1<b>2<i>");
    EXPECT_FALSE(manyNodes.Result);
    EXPECT_EQ(manyNodes.Tree, "a{\"1\" b}");
    EXPECT_EQ(manyNodes.Warnings, std::vector<std::string>{"Document too large [Row:1,Col:9]"});
}

// What the nodes hold is bounded too, not only their number: a start tag
// keeps at most MaxAttributes attributes, and reading stops once the nodes
// would hold more than MaxTreeBytes.
TEST(HTMLParser, AttributesAndTheMemoryOfTheNodesAreBounded)
{
    // MaxAttributes 2 keeps b and c of "<a b c d>" and drops d; an attribute without a value is
    // dumped by its name alone.
    THTMLParser parser;
    parser.SetLimits({.MaxDocumentBytes = 1000, .MaxDepth = 10, .MaxNodes = 1000, .MaxTreeBytes = 1 << 20, .MaxAttributes = 2});
    const ParseRecord attributes = ParseAndRecord(parser, "<a b c d>x</a><a href=map>y</a>");
    EXPECT_TRUE(attributes.Result);
    EXPECT_EQ(attributes.Tree, "a(b,c){\"x\"} a(href=map){\"y\"}");

    // An element weighs less than 400 bytes; with a text of 300 bytes
    // below it, more.
    const std::string page = "<b>" + std::string(300, 't') + "</b><i>" + std::string(300, 'u') + "</i>";
    // The page runs: "<b>" (3 bytes), 300 t's up to character 303, then "</b>" starting at 304,
    // which is row 2, column 304 - 257 = 47. Adding the text to b would pass 400 bytes, so the
    // tree ends as a bare b.
    parser.SetLimits({.MaxDocumentBytes = 1000, .MaxDepth = 10, .MaxNodes = 1000, .MaxTreeBytes = 400});
    const ParseRecord heavy = ParseAndRecord(parser, page);
    EXPECT_FALSE(heavy.Result);
    EXPECT_EQ(heavy.Tree, "b");
    EXPECT_EQ(heavy.Warnings, std::vector<std::string>{"Document too large [Row:2,Col:47]"});
    parser.SetLimits({.MaxDocumentBytes = 1000, .MaxDepth = 10, .MaxNodes = 1000, .MaxTreeBytes = 1 << 20});
    // The same page parses whole once MaxTreeBytes is raised.
    EXPECT_TRUE(ParseAndRecord(parser, page).Result);
}

// Hostile pages of 16 MB at most, with the default bounds: 400,000
// elements of five attributes each (5 MB), and one tag of eight million
// (16 MB). Each once took some 170 and 256 MB for its nodes, more than the
// bound.
TEST(HTMLParser, HostilePagesHoldAtMostTheTreeBound)
{
    // Whole is the Parse result each case expects.
    struct Case {
        const char* Label;
        std::string Page;
        bool Whole;
    };
    std::string fiveEach;
    // 400,000 copies of a 13-byte tag: 5.2 MB of page.
    for (int i = 0; i < 400 * 1000; ++i)
        fiveEach += "<b a c d e f>";
    // The second page is 16,000,000 bytes of " x" plus a few more, still below 16 MiB.
    const std::vector<Case> cases{
        {"400,000 elements of five attributes", std::move(fiveEach), false},
        {"one tag of eight million", "<a href=map" + [] { std::string s; for (int i = 0; i < 8000000; ++i) s += " x"; return s; }() + ">A</a>",
         true},
    };
    for (const Case& c : cases) {
        // Guards the cases themselves: each page must stay within the 16 MiB that the test is
        // about.
        ASSERT_LE(c.Page.size(), 16u * 1024 * 1024) << c.Label;
        THTMLParser parser;
        std::size_t used = 0;
        bool whole = false;
        {
            // The scope limits the measurement to the Parse call alone.
            const PeakMemory peak;
            whole = parser.Parse(c.Page);
            used = peak.Peak();
        }
        EXPECT_EQ(whole, c.Whole) << c.Label;
        // The one huge tag is kept with exactly 1000 attributes under the default bounds, href
        // among them with its value.
        if (c.Whole) {
            ASSERT_EQ(parser.Tree().ChildCount(), 1) << c.Label;
            EXPECT_EQ(parser.Tree().GetChild(0)->Params.Count(), 1000) << c.Label;
            EXPECT_EQ(parser.Tree().GetChild(0)->Params.Values("href"), "map") << c.Label;
        }
        // Where peak memory can be measured, nodes may cost MaxTreeBytes plus 8 MiB for everything
        // else.
        if (PeakMemory::Available()) {
            EXPECT_LE(used, std::size_t(parser.Limits().MaxTreeBytes) + (8 << 20)) << c.Label;
        }
    }
}

TEST(HTMLParser, DeepPagesAreParsedAndFreedWithoutRecursion)
{
    constexpr int depth = 200000;
    std::string page;
    for (int i = 0; i < depth; ++i)
        page += "<b>";
    page += "x<i>";
    THTMLParser parser;
    // The bounds are raised so that 200,000 b's plus the i inside them (depth + 1 levels) and
    // every node fit.
    parser.SetLimits({.MaxDocumentBytes = 1 << 20, .MaxDepth = depth + 1, .MaxNodes = depth + 10});
    ASSERT_TRUE(parser.Parse(page));
    // GetText and Clear have to walk all 200,000 levels.
    EXPECT_EQ(parser.Tree().GetText(), "x");
    parser.Clear();
    EXPECT_EQ(parser.Tree().ChildCount(), 0);
}

// Columns count bytes: the UTF-8 page is 8 bytes long, so the ">" falls at column 8, and the
// single-byte page at column 6. Valid UTF-8 names appear unchanged. A byte that is not UTF-8 is
// read as one character, 0xE9 as é, and written into the warning as UTF-8.
TEST(HTMLParser, WarningsDecodeTheNamesOfThePage)
{
    const ParseRecord utf8 = ParseAndRecord("</\xC3\xA9t\xC3\xA9>");
    ASSERT_EQ(utf8.Warnings.size(), 1u);
    EXPECT_EQ(utf8.Warnings[0], "End tag found without matching start tag: \xC3\xA9t\xC3\xA9 [Row:1,Col:8]");
    const ParseRecord ansi = ParseAndRecord("</\xE9t\xE9>");
    ASSERT_EQ(ansi.Warnings.size(), 1u);
    EXPECT_EQ(ansi.Warnings[0], "End tag found without matching start tag: \xC3\xA9t\xC3\xA9 [Row:1,Col:6]");
}

} // namespace
