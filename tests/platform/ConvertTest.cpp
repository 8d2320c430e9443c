/*
 * Checks the text-to-integer conversion: TryStrToInt either gives the 32-bit value or refuses with
 * no value, and StrToInt throws EConvertError with a message quoting the text.
 */
#include "core/Convert.h"
#include "core/Exceptions.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// An expected value of std::nullopt means the text must be refused.
struct IntCase {
    const char* text;
    std::optional<qint32> expected;
};

class StrToIntTable : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTable, ConvertsOrRefuses)
{
    const IntCase& c = GetParam();
    EXPECT_EQ(TryStrToInt(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Leading spaces are accepted but trailing ones are not; "$" and "0x" mark hexadecimal, so
// "$FFFFFFFF" fits 32 bits and reads as -1, while "$100000000" needs a 33rd bit and is refused, as
// is any decimal past the qint32 range.
INSTANTIATE_TEST_SUITE_P(Cases, StrToIntTable,
                         ::testing::Values(IntCase{"0", 0}, IntCase{"42", 42}, IntCase{"-7", -7}, IntCase{"+7", 7},
                                           IntCase{"  12", 12}, IntCase{"2147483647", 2147483647},
                                           IntCase{"-2147483648", std::numeric_limits<qint32>::min()},
                                           IntCase{"2147483648", std::nullopt},
                                           IntCase{"-2147483649", std::nullopt},
                                           IntCase{"99999999999999999999", std::nullopt}, IntCase{"$FF", 255},
                                           IntCase{"0x10", 16}, IntCase{"$FFFFFFFF", -1},
                                           IntCase{"$100000000", std::nullopt}, IntCase{"", std::nullopt},
                                           IntCase{"-", std::nullopt}, IntCase{"12 ", std::nullopt},
                                           IntCase{"1,2", std::nullopt}, IntCase{"1e3", std::nullopt},
                                           IntCase{"$", std::nullopt}, IntCase{"\xd9\xa3", std::nullopt}));

TEST(StrToInt, ErrorNamesTheText)
{
    try {
        StrToInt(u"12a");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'12a' is not a valid integer value"));
    }
    try {
        // An empty view is quoted as two bare apostrophes.
        StrToInt(QStringView());
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'' is not a valid integer value"));
    }
}

} // namespace
