/*
 * Tests finding map-set links in HTML pages, the bounded list that holds them, the dialog's
 * messages, and where the catalogue address is read from. Links() feeds each tag that THTMLParser
 * reports to a TMapLinkFinder and collects every link it returns, and the link tests go through it
 * or through Rows(). A link's caption is the text below it, cut at kMaxCaptionLength, and an
 * address longer than kMaxLocationBytes is no link. TCatalogueList then takes links while both its
 * row bound and its character bound hold.
 */
#include "CatalogueAddress.h"
#include "CatalogueLinks.h"
#include "CatalogueList.h"
#include "HTMLParser.h"
#include "ShownText.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The links a page offers, in the order they come.
std::vector<TMapLink> Links(std::string_view page)
{
    std::vector<TMapLink> links;
    THTMLParser parser;
    TMapLinkFinder finder;
    // Find gets every tag and returns a link only for the ones it accepts; the nested tests show
    // that this happens at a link's close, so an inner link comes before the one around it.
    parser.OnHTMLTag = [&](THTMLParser&, TTagNode& node) {
        if (auto link = finder.Find(node))
            links.push_back(*std::move(link));
    };
    parser.Parse(page);
    return links;
}

// The same as "caption | location".
QStringList Rows(std::string_view page)
{
    QStringList rows;
    for (const TMapLink& link : Links(page))
        rows << link.Caption + QStringLiteral(" | ") + link.Location;
    return rows;
}

TEST(CatalogueLinks, LinksWhoseAddressHoldsMapAreTheMapSets)
{
    // Only the listed rows count: "map" must appear in lower case ("Map.zip" is not taken), a
    // blank before "=" loses the href, a relative address is kept, and a tag named abbr or an a
    // without href gives nothing.
    const QStringList rows = Rows("<html><body><ul>\r\n"
                                  "<li><A HREF=\"http://h/maps/europe.zip\">Europe &amp; Asia</A>\r\n"
                                  "<li><a href='http://h/Map.zip'>Capital M only</a>\r\n"
                                  "<li><a href =\"http://h/maps/blank.zip\">blank before =</a>\r\n"
                                  "<li><a href=  http://h/maps/after.zip>blanks after =</a>\r\n"
                                  "<li><a href=\"maps/europe.zip\">relative</a>\r\n"
                                  "<li><a title=x href=\"http://h/maps/europe.zip\">Europe\r\n  again</a>\r\n"
                                  "<li><b><a href=\"http://h/worldmap.zip\">inner</a></b>\r\n"
                                  "<li><abbr href=\"http://h/maps/x.zip\">not a link</abbr>\r\n"
                                  "<li><a name=maps>no href</a>\r\n"
                                  "</ul></body></html>\r\n");
    // Captions keep their text as it stands: "&amp;" is not decoded and the CR LF inside the
    // second Europe link stays.
    EXPECT_EQ(rows, (QStringList{"Europe &amp; Asia | http://h/maps/europe.zip", "blanks after = | http://h/maps/after.zip",
                                 "relative | maps/europe.zip", "Europe\r\n  again | http://h/maps/europe.zip",
                                 "inner | http://h/worldmap.zip"}));
}

// Pages written on this system break lines with LF alone, inside tags too.
TEST(CatalogueLinks, ALineFeedInsideATagSeparatesItsAttributes)
{
    // A line feed, like CR LF or a blank, may come before an attribute and between "=" and its
    // value.
    EXPECT_EQ(Rows("<ul>\n<li><a\nhref=\"http://h/maps/lf.zip\"\ntitle=\"LF\">LF</a>\n"
                   "<li><a\r\nhref=\"http://h/maps/crlf.zip\">CR LF</a>\n"
                   "<li><a\n\n  href=\n'http://h/maps/blank-lines.zip'\n>blank lines</a>\n</ul>\n"),
              (QStringList{"LF | http://h/maps/lf.zip", "CR LF | http://h/maps/crlf.zip", "blank lines | http://h/maps/blank-lines.zip"}));
}

// An enclosing link's caption holds the text of the links inside it, as
// the text of any other element below it.
TEST(CatalogueLinks, NestedLinksEachHaveTheirWholeText)
{
    // Outer links hold their inner links' text: "1 2 3 4 5" takes in the text of x.zip, which is
    // itself no map set, and "6 78" shows that no blank is put between two adjacent inner links.
    EXPECT_EQ(Rows("<a href=http://h/map1.zip>1 <b><a href=http://h/x.zip>2 <a href=http://h/map3.zip>3</a> 4</a></b> 5</a>"
                   "<a href=http://h/map6.zip>6 <a href=http://h/map7.zip>7</a><a href=http://h/map8.zip>8</a></a>"),
              (QStringList{"3 | http://h/map3.zip", "1 2 3 4 5 | http://h/map1.zip", "7 | http://h/map7.zip", "8 | http://h/map8.zip",
                           "6 78 | http://h/map6.zip"}));
}

TEST(CatalogueLinks, ACaptionIsCutAtAThousandCharactersNeverWithinOne)
{
    // One text to wrap in a link and the caption it must give.
    struct Case {
        const char* Label;
        std::string Text;
        QString Caption;
    };
    // U+1D11E, written as UTF-8 bytes, takes two UTF-16 units.
    const QString clef = QString::fromUtf8("\xf0\x9d\x84\x9e"); // two UTF-16 units
    // The bound is 1,000 UTF-16 units: 999 'c' and the clef make 1,001, so the whole pair goes,
    // while 998 'c' and the clef make exactly 1,000 and stay. The comment between 'é' and the 'b's
    // does not stop 'é' from being read as UTF-8.
    const std::vector<Case> cases{
        {"ASCII", std::string(5000, 'a'), QString(1000, u'a')},
        {"Windows-1252", std::string(5000, '\xe9'), QString(1000, QChar(0xe9))},
        // 3 bytes a character: the byte limit falls within one.
        {"UTF-8", [] { std::string s; for (int i = 0; i < 2000; ++i) s += "\xe2\x82\xac"; return s; }(), QString(1000, QChar(0x20ac))},
        {"UTF-8 split across text nodes", "\xc3\xa9<!-- -->" + std::string(4000, 'b'), QChar(0xe9) + QString(999, u'b')},
        {"surrogate pair at the cut", std::string(999, 'c') + "\xf0\x9d\x84\x9e" + "d", QString(999, u'c')},
        {"surrogate pair before the cut", std::string(998, 'c') + "\xf0\x9d\x84\x9e" + "d", QString(998, u'c') + clef},
        {"exactly a thousand", std::string(1000, 'e'), QString(1000, u'e')},
    };
    for (const Case& c : cases) {
        const std::vector<TMapLink> links = Links("<a href=http://h/map.zip>" + c.Text + "</a>");
        ASSERT_EQ(links.size(), 1u) << c.Label;
        EXPECT_EQ(links[0].Caption, c.Caption) << c.Label;
    }
}

// The hostile page: a thousand nested links around 4 MB of text. Each
// link's caption is the text below it; copied whole, once per level, it
// took gigabytes and most of a minute.
TEST(CatalogueLinks, AThousandNestedLinksAroundMegabytesOfTextAreListedWithCutCaptions)
{
    // A thousand a elements opened in a row, around more than 4 MiB of ASCII lines, then all
    // closed.
    constexpr int kLevels = 1000;
    std::string page;
    for (int i = 0; i < kLevels; ++i)
        page += "<a href=\"http://h/map" + std::to_string(i) + ".zip\">";
    std::string text;
    for (int i = 0; text.size() < 4 * 1024 * 1024; ++i)
        text += "Line " + std::to_string(i) + " of the nested catalogue.\n";
    page += text;
    for (int i = 0; i < kLevels; ++i)
        page += "</a>";
    ASSERT_GT(page.size(), 4u * 1024 * 1024);

    const std::vector<TMapLink> links = Links(page);
    ASSERT_EQ(links.size(), std::size_t(kLevels));
    // The text is ASCII, so its first kMaxCaptionLength bytes read as Latin-1 give the cut caption
    // that every level must show.
    const QString shown = QString::fromLatin1(text.substr(0, kMaxCaptionLength));
    for (int i = 0; i < kLevels; ++i) {
        // Innermost first.
        EXPECT_EQ(links[i].Location, QStringLiteral("http://h/map%1.zip").arg(kLevels - 1 - i));
        ASSERT_EQ(links[i].Caption, shown) << i;
    }
}

// An address of megabytes is no map set (no server takes it), and a list
// that shows one spends seconds at every repaint. The text of such a link
// still counts for a link around it.
TEST(CatalogueLinks, AnAddressLongerThan8000BytesIsNoMapSet)
{
    struct Case {
        const char* Label;
        std::size_t Bytes;
        bool Listed;
    };
    for (const Case& c : {Case{"8000 bytes", kMaxLocationBytes, true}, Case{"8001 bytes", kMaxLocationBytes + 1, false},
                          Case{"15.9 MB", std::size_t(15.9 * 1024 * 1024), false}}) {
        const std::string href = "http://h/map/" + std::string(c.Bytes - 13, 'x');
        ASSERT_EQ(href.size(), c.Bytes);
        const std::vector<TMapLink> links = Links("<a href=http://h/maps/outer.zip>outer <a href=\"" + href + "\">inner</a></a>");
        // An address that is too long only drops its own link; the outer link is still listed, and
        // its caption still holds "inner".
        ASSERT_EQ(links.size(), c.Listed ? 2u : 1u) << c.Label;
        if (c.Listed)
            EXPECT_TRUE(links[0].Location == QString::fromLatin1(href)) << c.Label;
        EXPECT_EQ(links.back().Caption, "outer inner") << c.Label;
        EXPECT_EQ(links.back().Location, "http://h/maps/outer.zip") << c.Label;
    }
}

TEST(CatalogueLinks, TextThatIsNotUtf8IsReadAsWindows1252)
{
    // The byte 0xFC is no valid UTF-8, so caption and address both read it as Windows-1252 ü.
    EXPECT_EQ(Rows("<a href=\"http://h/maps/m\xfcnchen.zip\">M\xfcnchen</a>"),
              QStringList{QStringLiteral("München | http://h/maps/münchen.zip")});
}

// A link whose caption and address are made of the given numbers of characters.
TMapLink Link(qsizetype captionLength, qsizetype locationLength)
{
    return {QString(captionLength, u'c'), QString(locationLength, u'l')};
}

// The list keeps a page's first links while they fit, by rows and by
// characters of captions and addresses together; once one does not fit it
// is cut, and later links, however small, are not taken.
TEST(CatalogueList, KeepsTheFirstLinksThatFitAndIsCutAtTheFirstThatDoesNot)
{
    struct Case {
        const char* Label;
        TCatalogueListLimits Limits;
        std::vector<TMapLink> Offered;
        std::size_t Kept;
    };
    // Tracing the characters cases: 2+3 and 4+1 come to exactly 10, so both fit, and the empty
    // link after them fits as well; in the next case 4+2 would make 11, so that link is refused
    // and the list is cut, and Link(0, 1) after it is refused too.
    const std::vector<Case> cases{
        {"rows", {.MaxRows = 3, .MaxCharacters = 1000}, {Link(1, 1), Link(1, 1), Link(1, 1), Link(1, 1), Link(0, 0)}, 3},
        {"characters, to the last one", {.MaxRows = 10, .MaxCharacters = 10}, {Link(2, 3), Link(4, 1), Link(0, 0)}, 3},
        {"characters, one too many", {.MaxRows = 10, .MaxCharacters = 10}, {Link(2, 3), Link(4, 2), Link(0, 1)}, 1},
        {"a caption alone", {.MaxRows = 10, .MaxCharacters = 10}, {Link(11, 0), Link(1, 1)}, 0},
        {"within both", {.MaxRows = 3, .MaxCharacters = 10}, {Link(2, 3), Link(4, 1)}, 2},
    };
    for (const Case& c : cases) {
        TCatalogueList list(c.Limits);
        for (std::size_t i = 0; i < c.Offered.size(); ++i)
            EXPECT_EQ(list.Add(c.Offered[i]), i < c.Kept) << c.Label << " link " << i;
        ASSERT_EQ(list.Links().size(), c.Kept) << c.Label;
        for (std::size_t i = 0; i < c.Kept; ++i)
            EXPECT_TRUE(list.Links()[i].Caption == c.Offered[i].Caption && list.Links()[i].Location == c.Offered[i].Location)
                << c.Label << " link " << i;
        // Cut is set only once an offered link has been refused.
        EXPECT_EQ(list.Cut(), c.Kept < c.Offered.size()) << c.Label;
        // Clear empties the links and resets Cut, after which Add takes links again.
        list.Clear();
        EXPECT_TRUE(list.Links().empty()) << c.Label;
        EXPECT_FALSE(list.Cut()) << c.Label;
        EXPECT_TRUE(list.Add(Link(1, 1))) << c.Label;
    }
}

TEST(CatalogueList, ByDefaultHoldsAHundredThousandRowsOf16MillionCharacters)
{
    TCatalogueList rows;
    // Three characters a row make 300,000 in all, far below 16 MiB, so only the row bound of
    // 100,000 stops the 100,001st.
    for (int i = 0; i < 100000; ++i)
        ASSERT_TRUE(rows.Add(Link(0, 3))) << i;
    EXPECT_FALSE(rows.Add(Link(0, 3)));
    // Captions are shared: the bound counts them as held, each whole.
    TCatalogueList characters;
    const TMapLink big = Link(kMaxCaptionLength, 24);
    // Integer division gives the count of links whose characters together stay within 16,777,216;
    // one more would go past it.
    const qsizetype fit = qsizetype(16) * 1024 * 1024 / (kMaxCaptionLength + 24);
    for (qsizetype i = 0; i < fit; ++i)
        ASSERT_TRUE(characters.Add(big)) << i;
    EXPECT_FALSE(characters.Add(big));
    EXPECT_EQ(qsizetype(characters.Links().size()), fit);
}

// What the dialog says; texts from the web are cut at 500 characters.
TEST(CatalogueList, MessagesSayWhyAndCutLongTexts)
{
    const QString address = QStringLiteral("http://127.0.0.1:8000/maps");
    // An empty reason is shown as "no answer", and a detail, when there is one, follows the reason
    // after a CR.
    EXPECT_EQ(CatalogueNotListedMessage(address, "Not Found", ""), "The catalogue could not be downloaded from " + address + ": Not Found.");
    EXPECT_EQ(CatalogueNotListedMessage(address, "Retrieval Interrupted", "Transferred a partial file"),
              "The catalogue could not be downloaded from " + address + ": Retrieval Interrupted.\rTransferred a partial file");
    EXPECT_EQ(CatalogueNotListedMessage(address, "", ""), "The catalogue could not be downloaded from " + address + ": no answer.");
    const QString longAddress = "http://h/" + QString(600, u'm');
    const QString longReason(600, u'r');
    // The address, the reason and the detail each pass through ShownText, which cuts long texts.
    EXPECT_EQ(CatalogueNotListedMessage(longAddress, longReason, longReason),
              "The catalogue could not be downloaded from " + ShownText(longAddress) + ": " + ShownText(longReason) + ".\r" +
                  ShownText(longReason));
    EXPECT_EQ(CatalogueCutMessage(address, 16726),
              "The catalogue at " + address + " is too large to be listed whole: the list shows its first 16726 map sets.");
    // With no link kept, the message says the part read offers no map set instead of giving a
    // count of 0.
    EXPECT_EQ(CatalogueCutMessage(address, 0),
              "The catalogue at " + address + " is too large to be listed whole: the part that could be read offers no map set.");
    EXPECT_EQ(CatalogueCutMessage(longAddress, 100000),
              "The catalogue at " + ShownText(longAddress) + " is too large to be listed whole: the list shows its first 100000 map sets.");
}

// The catalogue address: the environment first, then the program key of
// the registry file, then the address of the build.
class CatalogueAddressTest : public ::testing::Test {
protected:
    // The variable is cleared before and after each test, so neither the run's environment nor one
    // test can choose the address for another.
    void SetUp() override { ::unsetenv("ZARNPICK_CATALOGUE"); }
    void TearDown() override { ::unsetenv("ZARNPICK_CATALOGUE"); }
    // Writes text below a REGEDIT4 header, with CR LF line ends, into the temporary folder and
    // returns the file's path.
    QString Store(const QByteArray& text)
    {
        const QString path = Folder.filePath("registry.reg");
        WriteBytes(path, "REGEDIT4\r\n\r\n" + text);
        return path;
    }
    QTemporaryDir Folder;
};

TEST_F(CatalogueAddressTest, EnvironmentThenRegistryThenBuild)
{
    const QByteArray programKey = "[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick]\r\n";
    // A file with no key and a file that does not exist both give the build's address.
    EXPECT_EQ(CatalogueAddress(Store("")), QString::fromUtf8(DefaultCatalogueAddress));
    EXPECT_TRUE(QString::fromUtf8(DefaultCatalogueAddress).startsWith("http://"));
    EXPECT_TRUE(QString::fromUtf8(DefaultCatalogueAddress).endsWith("/maps"));
    EXPECT_EQ(CatalogueAddress(Folder.filePath("missing.reg")), QString::fromUtf8(DefaultCatalogueAddress));
    EXPECT_EQ(CatalogueAddress(Store(programKey + "\"CatalogueURL\"=\"http://127.0.0.1:8000/maps\"\r\n")), "http://127.0.0.1:8000/maps");
    // A user's section is not the program key.
    EXPECT_EQ(CatalogueAddress(Store("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\default]\r\n"
                                     "\"CatalogueURL\"=\"http://127.0.0.1:8000/maps\"\r\n")),
              QString::fromUtf8(DefaultCatalogueAddress));
    // An empty CatalogueURL value does not count, and the build's address is used.
    EXPECT_EQ(CatalogueAddress(Store(programKey + "\"CatalogueURL\"=\"\"\r\n")), QString::fromUtf8(DefaultCatalogueAddress));
    const QString store = Store(programKey + "\"CatalogueURL\"=\"http://127.0.0.1:8000/maps\"\r\n");
    ::setenv("ZARNPICK_CATALOGUE", "http://127.0.0.1:9000/maps", 1);
    EXPECT_EQ(CatalogueAddress(store), "http://127.0.0.1:9000/maps");
    ::setenv("ZARNPICK_CATALOGUE", "", 1);
    EXPECT_EQ(CatalogueAddress(store), "http://127.0.0.1:8000/maps");
}

} // namespace
