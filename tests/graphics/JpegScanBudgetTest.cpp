// Progressive JPEGs and the work their scans cost: the scans found from the
// markers before anything is decoded, the data that pays for the picture
// (none of it after the end marker), scan bombs refused from their headers,
// and the scripts of ordinary encoders decoded.

#include "PictureFixtures.h"
#include "QtPrinters.h"

#include "core/Exceptions.h"
#include "graphics/JpegBudget.h"
#include "graphics/JpegDecoder.h"
#include "graphics/JpegScans.h"

#include <array>
#include <numeric>

namespace {

TEST(JpegScans, TheWalkFindsTheScansAndTheirDataUpToTheEndMarker)
{
    const QByteArray baseline = Encode(Quadrants(64, 48), "JPG");
    const qint64 baselineData = ScanDataSize(baseline);
    const QByteArray restarts = NoisyJpeg(64, 64, 3, 2, 2, 1);
    ASSERT_TRUE(restarts.contains("\xFF\xD0")) << "the fixture must have restart markers";
    // Four scans after the first, of a few bytes each.
    const QByteArray bomb = ScanBombJpeg(64, 3, 0, Padding::InScanData);
    const qint64 bombData = WalkJpegScans(bomb, ScanDataOffset(bomb), 100).EntropyBytes;
    ASSERT_GT(bombData, 4);
    ASSERT_LT(bombData, 20);

    struct Case {
        const char* Name;
        QByteArray Data;
        qint64 EntropyBytes;
        size_t Scans; // after the first
    };
    const Case cases[] = {
        {"one scan", baseline, baselineData, 0},
        {"restart markers in the data", restarts, ScanDataSize(restarts), 0},
        {"zeros after the end marker", baseline + QByteArray(5000, '\0'), baselineData, 0},
        {"a picture after the end marker", baseline + baseline, baselineData, 0},
        {"fill bytes before the end marker", baseline.chopped(2) + QByteArray(5000, '\xFF') + "\xFF\xD9", baselineData, 0},
        {"no end marker", baseline.chopped(12), baselineData - 10, 0},
        {"zeros in a scan's data", ScanBombJpeg(64, 3, 5000, Padding::InScanData), bombData + 5000, 4},
        {"comments between scans", ScanBombJpeg(64, 3, 5000, Padding::CommentBetweenScans), bombData, 4},
        {"fill bytes before the end marker of scans", ScanBombJpeg(64, 3, 5000, Padding::FillBeforeEndMarker), bombData, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const JpegScanWalk walk = WalkJpegScans(c.Data, ScanDataOffset(c.Data), 100);
        EXPECT_EQ(walk.EntropyBytes, c.EntropyBytes);
        EXPECT_EQ(walk.Scans.size(), c.Scans);
        EXPECT_FALSE(walk.TooManyScans);
    }

    // The headers come as libjpeg's simple progression writes them (Qt,
    // cjpeg): after the DC of all three components, the luma's first AC.
    const QByteArray progressive = Encode(Quadrants(64, 48), "JPG", true);
    const JpegScanWalk walk = WalkJpegScans(progressive, ScanDataOffset(progressive), 100);
    ASSERT_EQ(walk.Scans.size(), 9u);
    const JpegScanHeader& luma = walk.Scans.front();
    EXPECT_EQ(luma.Components, 1);
    EXPECT_EQ(luma.ComponentIds[0], 1);
    EXPECT_EQ((std::array{luma.Ss, luma.Se, luma.Ah, luma.Al}), (std::array{1, 5, 0, 2}));
    const JpegScanHeader& last = walk.Scans.back();
    EXPECT_EQ((std::array{last.Ss, last.Se, last.Ah, last.Al}), (std::array{1, 63, 1, 0}));

    const JpegScanWalk cut = WalkJpegScans(progressive, ScanDataOffset(progressive), 3);
    EXPECT_TRUE(cut.TooManyScans);
    EXPECT_EQ(cut.Scans.size(), 3u);
}

TEST(JpegScanBudget, ScanBombsAreRefusedFromTheirHeaders)
{
    // 8000 x 8000 pixels and 20 refinement scans of two bytes each, which
    // have libjpeg go over all 63 AC coefficients of every block: seconds
    // of work. 30 KB of padding would pay for the pixels as data.
    constexpr int side = 8000;
    constexpr qsizetype padding = 30000;
    ASSERT_GE(JpegPixelBudget(padding), qint64(side) * side);
    const QString tooLittle = QStringLiteral("JPEG error: Too little data for a picture of 8000 x 8000 pixels (");
    struct Case {
        const char* Name;
        Padding Where;
        QString Message;
    };
    const Case cases[] = {
        {"padded inside the data", Padding::InScanData, QStringLiteral("JPEG error: Too many scans for the size of the picture")},
        {"padded after the end marker", Padding::AfterEndMarker, tooLittle},
        {"padded with fill bytes", Padding::FillBeforeEndMarker, tooLittle},
        {"padded with comments", Padding::CommentBetweenScans, tooLittle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString message = MessageOf<EInvalidGraphic>([&] { DecodeJpeg(ScanBombJpeg(side, 20, padding, c.Where)); });
        EXPECT_TRUE(message.startsWith(c.Message)) << qPrintable(message);
    }
}

// The work of a one-component script per block.
qint64 ScriptWork(const std::vector<ScanStep>& script)
{
    return std::accumulate(script.begin(), script.end(), qint64(0), [](qint64 sum, const ScanStep& scan) {
        return sum + JpegScanBlockWork(true, scan.Ss, scan.Se, scan.Ah);
    });
}

TEST(JpegScanBudget, TheScriptsOfCommonEncodersFitAtAnySize)
{
    // Per component, as the encoders write them.
    struct Case {
        const char* Name;
        std::vector<ScanStep> Script;
    };
    const Case cases[] = {
        {"libjpeg's simple progression (cjpeg, Qt, GIMP), luma, grey and CMYK",
         {{0, 0, 0, 1}, {1, 5, 0, 2}, {6, 63, 0, 2}, {1, 63, 2, 1}, {0, 0, 1, 0}, {1, 63, 1, 0}}},
        {"libjpeg's simple progression, chroma", {{0, 0, 0, 1}, {1, 63, 0, 1}, {0, 0, 1, 0}, {1, 63, 1, 0}}},
        {"mozjpeg's fixed script, luma", {{0, 0, 0, 0}, {1, 8, 0, 2}, {9, 63, 0, 2}, {1, 63, 2, 1}, {1, 63, 1, 0}}},
        {"mozjpeg's searched script at its most, luma",
         {{0, 0, 0, 0}, {1, 8, 0, 3}, {9, 63, 0, 3}, {1, 63, 3, 2}, {1, 63, 2, 1}, {1, 63, 1, 0}}},
        {"sequential, one scan per component", {{0, 63, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_LE(ScriptWork(c.Script), JpegMaxScanPasses * JpegPassWork);
    }
}

TEST(JpegScanBudget, RefinementsBeyondTheBudgetAreRefusedAndUpToItDecode)
{
    // Noise under a DC scan, a first AC scan at bit al and its refinements
    // down to bit 0: two real files, one just within the budget, the other
    // one refinement beyond it.
    constexpr int side = 2304;
    constexpr qint64 blocks = (side / 8) * (side / 8);
    const auto script = [](int al) {
        std::vector<ScanStep> steps{{0, 0, 0, 0}, {1, 63, 0, al}};
        for (int bit = al; bit > 0; --bit)
            steps.push_back({1, 63, bit, bit - 1});
        return steps;
    };
    ASSERT_LE(blocks * ScriptWork(script(8)), JpegScanBudget(blocks));
    ASSERT_GT(blocks * ScriptWork(script(9)), JpegScanBudget(blocks));
    ASSERT_GT(blocks * ScriptWork(script(8)), JpegFreeScanWork) << "the free allowance alone would pay";

    EXPECT_EQ(DecodeJpeg(ProgressiveNoiseJpeg(side, script(8))).size(), QSize(side, side));
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { DecodeJpeg(ProgressiveNoiseJpeg(side, script(9))); }),
              "JPEG error: Too many scans for the size of the picture");
}

} // namespace
