#include "CatalogueAddress.h"
#include "CatalogueLinks.h"
#include "HTMLParser.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The rows a page gives, "caption | location", in the order they come.
QStringList Rows(std::string_view page)
{
    QStringList rows;
    THTMLParser parser;
    parser.OnHTMLTag = [&](THTMLParser&, TTagNode& node) {
        if (const auto link = MapLinkOf(node))
            rows << link->Caption + QStringLiteral(" | ") + link->Location;
    };
    parser.Parse(page);
    return rows;
}

TEST(CatalogueLinks, LinksWhoseAddressHoldsMapAreTheMapSets)
{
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
    EXPECT_EQ(rows, (QStringList{"Europe &amp; Asia | http://h/maps/europe.zip", "blanks after = | http://h/maps/after.zip",
                                 "relative | maps/europe.zip", "Europe\r\n  again | http://h/maps/europe.zip",
                                 "inner | http://h/worldmap.zip"}));
}

TEST(CatalogueLinks, TextThatIsNotUtf8IsReadAsWindows1252)
{
    EXPECT_EQ(Rows("<a href=\"http://h/maps/m\xfcnchen.zip\">M\xfcnchen</a>"),
              QStringList{QStringLiteral("München | http://h/maps/münchen.zip")});
}

// The catalogue address: the environment first, then the program key of
// the registry file, then the address of the build.
class CatalogueAddressTest : public ::testing::Test {
protected:
    void SetUp() override { ::unsetenv("ZARNPICK_CATALOGUE"); }
    void TearDown() override { ::unsetenv("ZARNPICK_CATALOGUE"); }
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
    EXPECT_EQ(CatalogueAddress(Store("")), QString::fromUtf8(DefaultCatalogueAddress));
    EXPECT_TRUE(QString::fromUtf8(DefaultCatalogueAddress).startsWith("http://"));
    EXPECT_TRUE(QString::fromUtf8(DefaultCatalogueAddress).endsWith("/maps"));
    EXPECT_EQ(CatalogueAddress(Folder.filePath("missing.reg")), QString::fromUtf8(DefaultCatalogueAddress));
    EXPECT_EQ(CatalogueAddress(Store(programKey + "\"CatalogueURL\"=\"http://127.0.0.1:8000/maps\"\r\n")), "http://127.0.0.1:8000/maps");
    // A user's section is not the program key.
    EXPECT_EQ(CatalogueAddress(Store("[HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Zarnpick\\default]\r\n"
                                     "\"CatalogueURL\"=\"http://127.0.0.1:8000/maps\"\r\n")),
              QString::fromUtf8(DefaultCatalogueAddress));
    EXPECT_EQ(CatalogueAddress(Store(programKey + "\"CatalogueURL\"=\"\"\r\n")), QString::fromUtf8(DefaultCatalogueAddress));
    const QString store = Store(programKey + "\"CatalogueURL\"=\"http://127.0.0.1:8000/maps\"\r\n");
    ::setenv("ZARNPICK_CATALOGUE", "http://127.0.0.1:9000/maps", 1);
    EXPECT_EQ(CatalogueAddress(store), "http://127.0.0.1:9000/maps");
    ::setenv("ZARNPICK_CATALOGUE", "", 1);
    EXPECT_EQ(CatalogueAddress(store), "http://127.0.0.1:8000/maps");
}

} // namespace
