// The binary decisions of libjpeg's arithmetic decoder, told from the
// coefficients of a block: each case worked out by hand from the decoder's
// steps (end of block?, zero?, sign, magnitude category, magnitude bits).

#include "graphics/JpegBudget.h"
#include "graphics/JpegDecisions.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

// The natural position of the k-th coefficient in zigzag order.
constexpr int Zigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                            41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                            30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A block with the given zigzag positions set, and a DC value, which no
// AC scan decides.
std::array<qint16, 64> Block(const std::vector<std::pair<int, int>>& coefficients)
{
    std::array<qint16, 64> block{};
    block[0] = 200;
    for (const auto& [k, value] : coefficients)
        block[size_t(Zigzag[k])] = qint16(value);
    return block;
}

TEST(JpegDecisions, ABlockTellsTheDecisionsItsDecodingTook)
{
    struct Case {
        const char* Name;
        std::array<qint16, 64> Block;
        int Ss, Se;
        int First, Refinement;
    };
    const Case cases[] = {
        // The end of the block at once.
        {"no coefficient", Block({}), 1, 63, 1, 1},
        {"only coefficients outside the band", Block({{40, 7}}), 1, 5, 1, 1},
        // At 1: end?, zero?, sign, magnitude above 1?; at 2: end. A
        // refinement: end?, newly nonzero?, sign at 1 (at most), end at 2.
        {"1 at the first position", Block({{1, 1}}), 1, 63, 5, 4},
        // End?, 62 zeros, nonzero, sign, above 1? and of 2 bits? (|v| - 1 = 1).
        {"2 at the last position", Block({{63, 2}}), 1, 63, 67, 65},
        // From 6: end?, 4 zeros, nonzero, sign, |v| - 1 = 4: above 1?,
        // 2 bits?, 3 bits?, not 4, then 2 bits below the top; end at 11.
        {"-5 inside a band", Block({{10, -5}}), 6, 63, 14, 8},
        // 33 decisions each: end?, zero?, sign, 15 of category, 14 bits.
        {"every coefficient as large as it gets", Block([] {
             std::vector<std::pair<int, int>> all;
             for (int k = 1; k < 64; ++k)
                 all.push_back({k, -32768});
             return all;
         }()),
         1, 63, 63 * JpegMostCoefficientDecisions, 63 * JpegMostRefinementDecisions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(JpegFirstScanDecisions(c.Block.data(), c.Ss, c.Se), c.First);
        EXPECT_EQ(JpegRefinementDecisions(c.Block.data(), c.Ss, c.Se), c.Refinement);
    }
}

TEST(JpegDecisions, NoBlockDecidesMoreThanItsScanIsChargedAtMost)
{
    // Every coefficient of a band at its largest, against what the headers
    // charge beyond the fixed part.
    std::array<qint16, 64> largest{};
    largest.fill(-32768);
    for (const auto& [ss, se] : {std::pair{1, 63}, std::pair{1, 5}, std::pair{6, 63}, std::pair{63, 63}}) {
        SCOPED_TRACE(ss * 100 + se);
        const JpegScanKind first{true, true, ss, se, 0};
        const JpegScanKind refinement{true, true, ss, se, 1};
        EXPECT_EQ(JpegFirstScanDecisions(largest.data(), ss, se) * JpegDecisionWork,
                  JpegScanBlockWork(first) - JpegScanFixedBlockWork(first));
        EXPECT_LE(JpegRefinementDecisions(largest.data(), ss, se) * JpegDecisionWork,
                  JpegScanBlockWork(refinement) - JpegScanFixedBlockWork(refinement));
    }
    const JpegScanKind sequential{false, true, 0, 63, 0};
    EXPECT_EQ(JpegFirstScanDecisions(largest.data(), 1, 63) * JpegDecisionWork,
              JpegScanBlockWork(sequential) - JpegScanFixedBlockWork(sequential));
}

TEST(JpegDecisions, NonzeroCoefficientsComeAsBitsInNaturalOrder)
{
    std::array<qint16, 64> block{};
    block[0] = 5;
    block[9] = -1;
    block[63] = -32768;
    EXPECT_EQ(JpegNonzeroCoefficients(block.data()), quint64(1) | quint64(1) << 9 | quint64(1) << 63);
    EXPECT_EQ(JpegNonzeroCoefficients(std::array<qint16, 64>{}.data()), 0u);
}

} // namespace
