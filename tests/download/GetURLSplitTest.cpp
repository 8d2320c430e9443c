// TWIGetURL without a network: the URL split, the option tables and the
// request address built from Host and Path.

#include "GetURL.h"
#include "GetURLRequest.h"

#include <gtest/gtest.h>

namespace {

// One row: the URL given to SetURL and the Host, Path and Location it must split into.
struct SplitCase {
    QString Url;
    QString Host;
    QString Path;
    QString Location;
};

// gtest uses this to name each row by its URL in test output.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.Url.toStdString();
}

class UrlSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(UrlSplit, GivesHostPathAndLocation)
{
    const SplitCase& c = GetParam();
    TWIGetURL getter;
    // A URL with a host and a path is set first, so each row also checks that SetURL replaces all
    // three parts instead of keeping stale ones.
    getter.SetURL(QStringLiteral("http://stale/a/b"));
    getter.SetURL(c.Url);
    EXPECT_EQ(getter.URL(), c.Url);
    EXPECT_EQ(getter.Host(), c.Host);
    EXPECT_EQ(getter.Path(), c.Path);
    EXPECT_EQ(getter.Location(), c.Location);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlSplit,
    ::testing::Values(SplitCase{"HTTP://Host/maps/", "Host", "/maps", "Host"},
                      SplitCase{"http://host/a/b/c.zip", "host", "/a/b/c.zip", "host/a/b"},
                      SplitCase{"http://host/", "host", "", "host"},
                      SplitCase{"host", "host", "", "host"},
                      SplitCase{"host:8080/x", "host:8080", "/x", "host:8080"},
                      SplitCase{"https://host/x", "https:", "//host/x", "https://host"},
                      SplitCase{"", "", "", ""},
                      SplitCase{"http://", "", "", ""},
                      SplitCase{"hTtP://h/maps?set=eu&x=1", "h", "/maps?set=eu&x=1", "h"},
                      SplitCase{"http://h//", "h", "/", "h"}));

// The values a fresh getter reports before any setter is called.
TEST(GetURL, StartsWithTheOldDefaults)
{
    const TWIGetURL getter;
    EXPECT_EQ(getter.ApplicationName(), QStringLiteral("http generic"));
    EXPECT_EQ(getter.BufferSize(), 16384u);
    EXPECT_EQ(getter.OpenOptions(), TOpenOptions::ooPreconfig);
    EXPECT_EQ(getter.AccessType(), 0u);
    EXPECT_EQ(getter.OpenURLOptions(),
              (TOpenURLOptions{TOpenURLOptionStyle::ouReload, TOpenURLOptionStyle::ouDontCache}));
    EXPECT_EQ(getter.RequestFlags(), 0x84000000u);
    EXPECT_EQ(getter.ErrorFlag(), 0);
    EXPECT_EQ(getter.TotalBytes(), 0);
    EXPECT_TRUE(getter.ExtraHeaders().isEmpty());
}

// Each TOpenOptions value maps to an access type number; several options share a number.
TEST(GetURL, OptionsSetAccessTypeAndFlags)
{
    const std::vector<std::pair<TOpenOptions, quint32>> access = {
        {TOpenOptions::ooPreconfig, 0}, {TOpenOptions::ooDirect, 1}, {TOpenOptions::ooGatewayInternetAccess, 2},
        {TOpenOptions::ooProxy, 3}, {TOpenOptions::ooPreConfigInternetAccess, 0}, {TOpenOptions::ooLocalInternetAccess, 1},
        {TOpenOptions::ooCernProxyInternetAccess, 3},
    };
    TWIGetURL getter;
    for (const auto& [option, type] : access) {
        getter.SetOpenOptions(option);
        EXPECT_EQ(getter.AccessType(), type);
    }

    // Each URL option contributes its own bit to RequestFlags; these four options give only the
    // three bits expected below.
    getter.SetOpenURLOptions({TOpenURLOptionStyle::ouNoCacheWrite, TOpenURLOptionStyle::ouDontCache,
                              TOpenURLOptionStyle::ouNoAutoRedirect, TOpenURLOptionStyle::ouIgnoreRedirectToHTTP});
    EXPECT_EQ(getter.RequestFlags(), 0x04000000u | 0x00200000u | 0x00008000u);
    // An empty option set clears RequestFlags to 0.
    getter.SetOpenURLOptions({});
    EXPECT_EQ(getter.RequestFlags(), 0u);
    EXPECT_EQ(RequestFlagOf(TOpenURLOptionStyle::ouIgnoreCertCNInvalid), 0x00001000u);
    EXPECT_EQ(RequestFlagOf(TOpenURLOptionStyle::ouSecure), 0x00800000u);
}

// One row: Host and Path, and the request address built from them, or nullopt when the host is
// rejected.
struct AddressCase {
    QString Host;
    QString Path;
    std::optional<std::string> Address;
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.Host.toStdString() << c.Path.toStdString();
}

class Address : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Address, IsBuiltOnlyForHostsAndSafeInTheRequestLine)
{
    EXPECT_EQ(RequestAddress(GetParam().Host, GetParam().Path), GetParam().Address);
}

// Rejected hosts: a scheme left in Host, an empty host, user info, ports of 0 or 65536 or with
// non-digits, a query character, an unclosed IPv6 bracket, and a non-ASCII name.
INSTANTIATE_TEST_SUITE_P(
    Table, Address,
    ::testing::Values(AddressCase{"host", "", "http://host/"},
                      AddressCase{"127.0.0.1:8080", "/maps", "http://127.0.0.1:8080/maps"},
                      AddressCase{"[::1]:80", "/x", "http://[::1]:80/x"},
                      AddressCase{"my-host.example_1", "/a%20b?x=1&y", "http://my-host.example_1/a%20b?x=1&y"},
                      AddressCase{"h", "/a b\r\nX-Evil: 1", "http://h/a%20b%0D%0AX-Evil:%201"},
                      AddressCase{"h", QString::fromUtf8("/K\xC3\xB6ln \"<>\\^`{|}"), "http://h/K%C3%B6ln%20%22%3C%3E%5C%5E%60%7B%7C%7D"},
                      AddressCase{"https:", "//host/x", std::nullopt},
                      AddressCase{"", "/x", std::nullopt},
                      AddressCase{"user@host", "/x", std::nullopt},
                      AddressCase{"host:0", "/x", std::nullopt},
                      AddressCase{"host:65536", "/x", std::nullopt},
                      AddressCase{"host:80x", "/x", std::nullopt},
                      AddressCase{"host?q", "/x", std::nullopt},
                      AddressCase{"[::1", "/x", std::nullopt},
                      AddressCase{QString::fromUtf8("k\xC3\xB6ln"), "/x", std::nullopt}));

TEST(ResponseHead, ReasonAndHeaderValues)
{
    // StatusReason takes everything after the code and the whitespace that follows it, up to the
    // line end, keeping inner and trailing spaces. HeaderValue matches the whole name in any
    // letter case and trims the value. ExtraHeaderLines splits on CR and LF in any order and drops
    // empty lines.
    EXPECT_EQ(StatusReason("HTTP/1.0 404 Gone Fishing\r\n"), "Gone Fishing");
    EXPECT_EQ(StatusReason("HTTP/1.1 200"), "");
    EXPECT_EQ(StatusReason("HTTP/1.0  500  Bad  thing \n"), "Bad  thing ");
    EXPECT_EQ(HeaderValue("content-LENGTH:  42 \r\n", "Content-Length"), std::optional<std::string_view>("42"));
    EXPECT_EQ(HeaderValue("Content-Lengthy: 42", "Content-Length"), std::nullopt);
    EXPECT_EQ(HeaderValue("Location:", "Location"), std::optional<std::string_view>(""));
    EXPECT_EQ(ExtraHeaderLines("A: 1\r\nB: 2\n\rC: 3\r\n"), (std::vector<std::string>{"A: 1", "B: 2", "C: 3"}));
}

} // namespace
