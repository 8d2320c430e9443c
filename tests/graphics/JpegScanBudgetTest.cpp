// Progressive JPEGs and the work their scans cost: the scans found from the
// markers before anything is decoded, the data that pays for the picture
// (none of it after the end marker), scan bombs refused from their headers
// (arithmetic-coded ones charged the most their headers allow, whatever
// zeros their data holds), arithmetic-coded blocks counted as decoded, and
// the pictures and scripts of ordinary encoders decoded.

#include "JpegBombs.h"
#include "PictureFixtures.h"
#include "QtPrinters.h"

#include "core/Exceptions.h"
#include "graphics/JpegBudget.h"
#include "graphics/JpegDecoder.h"
#include "graphics/JpegScans.h"

#include <array>
#include <functional>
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

TEST(JpegScans, NewBytesAreThoseTheBytesBeforeThemDoNotForetell)
{
    QByteArray noise(100000, Qt::Uninitialized);
    quint32 state = 1;
    for (char& byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    struct Case {
        const char* Name;
        QByteArray Data;
        qint64 AtLeast;
        qint64 AtMost;
    };
    const Case cases[] = {
        {"coded data", noise, 99000, 100000},
        {"zeros", QByteArray(10'000'000, '\0'), 1, 8},
        {"zeros after coded data", noise + QByteArray(10'000'000, '\0'), 99000, 100010},
        {"a pattern of two bytes", QByteArray("\x5A\xA5").repeated(5'000'000), 2, 8},
        {"10 KB of coded data again and again", noise.left(10000).repeated(1000), 9900, 10010},
        {"coded data in bits of 5 bytes, each again and again", [&] {
             QByteArray data;
             for (qsizetype at = 0; at < 10000; at += 5)
                 data += noise.mid(at, 5).repeated(200);
             return data;
         }(), 9000, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        JpegNewByteCounter counter(reinterpret_cast<const uchar*>(c.Data.constData()));
        counter.Add(0, c.Data.size() / 2);
        counter.Add(c.Data.size() / 2, c.Data.size());
        EXPECT_GE(counter.Count(), c.AtLeast);
        EXPECT_LE(counter.Count(), c.AtMost);
    }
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

TEST(JpegScanBudget, ArithmeticScanBombsAreRefusedFromTheirHeaders)
{
    // Four components at full resolution, every scan decoding its blocks at
    // their worst for next to no data: each took 10 s or more and 770 MB.
    // Zeros in the data pay for the pixels; megabytes of them, kilobytes
    // when zipped, once paid for the work as well.
    struct Case {
        const char* Name;
        QByteArray Data;
        qint64 Side;
    };
    const Case cases[] = {
        // The DC scan 28 times, the DC values alternating block by block.
        {"alternating DC values, 30 KB of zeros", jpeg_bombs::AlternatingDcBomb(8000, 8, 28, 30'000), 8000},
        {"alternating DC values, 43.5 MB of zeros", jpeg_bombs::AlternatingDcBomb(8000, 8, 28, 43'500'000), 8000},
        {"alternating DC values at 4000 x 4000, 11 MB of zeros", jpeg_bombs::AlternatingDcBomb(4000, 8, 28, 11'000'000), 4000},
        // 4 rounds of refinements of 1..63 over blocks whose last
        // coefficient is set.
        {"refinements over the last coefficient, 30 KB of zeros", jpeg_bombs::LastCoefficientBomb(8000, 8, 4, 30'000), 8000},
        {"refinements over the last coefficient, 40 MB of zeros", jpeg_bombs::LastCoefficientBomb(8000, 8, 4, 40'000'000), 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_GE(JpegPixelBudget(WalkJpegScans(c.Data, ScanDataOffset(c.Data), 500).EntropyBytes), c.Side * c.Side)
            << "the data must pay for the pixels";
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { DecodeJpeg(c.Data); }), "JPEG error: Too many scans for the size of the picture");
    }
}

TEST(JpegScanBudget, CostlyArithmeticCodedBlocksStopTheDecoder)
{
    // Headers that allow seconds of decisions, over blocks that take them
    // all: stopped as the decoder meets them. The same headers over blocks
    // that take them only in two rows, first or last, decode.
    constexpr int side = 1024;
    using jpeg_bombs::CostlyRows;
    struct Case {
        const char* Name;
        std::function<QByteArray(CostlyRows)> Bomb;
    };
    const Case cases[] = {
        {"one sequential scan, every coefficient as large as it gets",
         [](CostlyRows rows) { return jpeg_bombs::SequentialArithmeticBomb(side, side, 0, rows); }},
        {"first AC scans, every coefficient as large as it gets",
         [](CostlyRows rows) { return jpeg_bombs::LargestCoefficientsBomb(side, side, rows); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { DecodeJpeg(c.Bomb({})); }), "JPEG error: Too many scans for the size of the picture");
        for (const CostlyRows rows : {CostlyRows{0, 2}, CostlyRows{side / 8 - 2, side / 8}})
            EXPECT_EQ(DecodeJpeg(c.Bomb(rows)).size(), QSize(side, side)) << "costly rows from " << rows.From;
    }
}

TEST(JpegScanBudget, FlatArithmeticCodedMapsDecodeAsLibjpegDecodesThem)
{
    // Maps like the ones the program ships, written by cjpeg -arithmetic:
    // flat colours cost a fraction of a bit per pixel and little decoding,
    // while the headers of the progressive and full-chroma forms allow
    // seconds of it.
    const QImage map = FlatMapPicture(2400, 1200);
    struct Case {
        const char* Name;
        CjpegForm Form;
    };
    const Case cases[] = {
        {"cjpeg -arithmetic", {}},
        {"-progressive", {true, false, false}},
        {"-sample 1x1", {false, true, false}},
        {"-sample 1x1 -progressive", {true, true, false}},
        {"-grayscale", {false, false, true}},
        {"-grayscale -progressive", {true, false, true}},
        // A restart marker every MCU: two bytes each, read but not decoded.
        {"-restart 1B", {false, false, false, 1}},
        {"-sample 1x1 -progressive -restart 1B", {true, true, false, 1}},
        {"-grayscale -progressive -restart 1B", {true, false, true, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray jpeg = ArithmeticJpeg(map, c.Form);
        if (c.Form.RestartMcus == 0) {
            ASSERT_LT(jpeg.size(), map.width() * map.height() / 8) << "less than a bit per pixel";
        }
        const QImage expected = LibjpegDecode(jpeg);
        ASSERT_FALSE(expected.isNull());
        try {
            EXPECT_TRUE(DecodeJpeg(jpeg) == expected) << "not libjpeg's pixels";
        } catch (const EInvalidGraphic& error) {
            ADD_FAILURE() << qPrintable(error.Message()) << " (" << jpeg.size() << " bytes)";
        }
    }
}

TEST(JpegScanBudget, OrdinaryPicturesOfEveryKindDecode)
{
    // Beyond the free allowances, as encoders write them.
    constexpr int side = 2400;
    struct Case {
        const char* Name;
        JpegKind Kind;
    };
    const Case cases[] = {
        {"baseline", {3, 2, 2, false, false, 75}},
        {"progressive", {3, 2, 2, true, false, 90}},
        {"arithmetic-coded, cjpeg's defaults", {3, 2, 2, false, true, 75}},
        {"arithmetic-coded progressive", {3, 2, 2, true, true, 75}},
        {"arithmetic-coded 4:4:4", {3, 1, 1, false, true, 75}},
        {"arithmetic-coded grey progressive", {1, 1, 1, true, true, 75}},
        {"arithmetic-coded CMYK", {4, 1, 1, false, true, 75}},
        // Dense data, which arithmetic coding decodes at about twice and a
        // half the cost of Huffman coding: paid for by its bytes.
        {"arithmetic-coded at quality 95", {3, 2, 2, false, true, 95}},
        {"arithmetic-coded 4:4:4 progressive at quality 95", {3, 1, 1, true, true, 95}},
        {"arithmetic-coded CMYK progressive at quality 95", {4, 1, 1, true, true, 95}},
        {"4:4:4 progressive", {3, 1, 1, true, false, 90}},
        {"grey progressive", {1, 1, 1, true, false, 90}},
        {"CMYK", {4, 1, 1, false, false, 90}},
        {"CMYK progressive", {4, 1, 1, true, false, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray jpeg = OrdinaryJpeg(side, side, c.Kind);
        try {
            EXPECT_EQ(DecodeJpeg(jpeg).size(), QSize(side, side));
        } catch (const EInvalidGraphic& error) {
            ADD_FAILURE() << qPrintable(error.Message()) << " (" << jpeg.size() << " bytes)";
        }
    }
}

// Blocks of a frame of width x height pixels: components at full
// resolution, and quartered ones (4:2:0 chroma).
qint64 FrameBlocks(qint64 width, qint64 height, int full, int quartered)
{
    const qint64 across = (width + 7) / 8, down = (height + 7) / 8;
    return full * across * down + quartered * ((width + 15) / 16) * ((height + 15) / 16);
}

// The work of a one-component script per block.
qint64 ScriptWork(const std::vector<ScanStep>& script)
{
    return std::accumulate(script.begin(), script.end(), qint64(0), [](qint64 sum, const ScanStep& scan) {
        return sum + JpegScanBlockWork({true, false, scan.Ss, scan.Se, scan.Ah});
    });
}

TEST(JpegScanBudget, TheScriptsOfCommonEncodersFitAtAnySize)
{
    // Per component, as the encoders write them.
    const std::vector<ScanStep> libjpegLuma{{0, 0, 0, 1}, {1, 5, 0, 2}, {6, 63, 0, 2}, {1, 63, 2, 1}, {0, 0, 1, 0}, {1, 63, 1, 0}};
    const std::vector<ScanStep> libjpegChroma{{0, 0, 0, 1}, {1, 63, 0, 1}, {0, 0, 1, 0}, {1, 63, 1, 0}};
    const std::vector<ScanStep> mozjpegSearched{{0, 0, 0, 0}, {1, 8, 0, 3}, {9, 63, 0, 3}, {1, 63, 3, 2}, {1, 63, 2, 1}, {1, 63, 1, 0}};
    struct Case {
        const char* Name;
        int Full, Quartered; // components
        qint64 WorkPerBlock; // of the full components' script; the quartered ones take libjpeg's chroma script
    };
    const Case cases[] = {
        {"libjpeg's simple progression (cjpeg, Qt, GIMP), 4:2:0", 1, 2, ScriptWork(libjpegLuma)},
        {"libjpeg's simple progression, 4:4:4 (chroma as luma)", 3, 0, ScriptWork(libjpegLuma)},
        {"libjpeg's simple progression, CMYK", 4, 0, ScriptWork(libjpegLuma)},
        {"mozjpeg's searched script at its most, CMYK", 4, 0, ScriptWork(mozjpegSearched)},
        {"libjpeg's simple progression, grey", 1, 0, ScriptWork(libjpegLuma)},
    };
    for (const QSize size : {QSize(2400, 2400), QSize(8000, 8000), QSize(16000, 4000)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name);
            const qint64 full = FrameBlocks(size.width(), size.height(), c.Full, 0);
            const qint64 quartered = FrameBlocks(size.width(), size.height(), 0, c.Quartered);
            const qint64 work = JpegFrameWork(full + quartered, size.width(), size.height(), true) + full * c.WorkPerBlock
                                + quartered * ScriptWork(libjpegChroma);
            EXPECT_LE(work, JpegWorkBudget(size.width(), size.height()));
        }
    }
}

TEST(JpegScanBudget, ScansBeyondTheBudgetAreRefusedAndUpToItDecode)
{
    // Noise under libjpeg's simple progression, then its last refinement
    // repeated: the most repeats the budget lets through decode, one more
    // is refused before anything is decoded.
    constexpr int side = 2304;
    const JpegKind grey{1, 1, 1, true, false, 90};
    const QByteArray jpeg = OrdinaryJpeg(side, side, grey);
    const qint64 blocks = FrameBlocks(side, side, 1, 0);
    const std::vector<ScanStep> script{{0, 0, 0, 1}, {1, 5, 0, 2}, {6, 63, 0, 2}, {1, 63, 2, 1}, {0, 0, 1, 0}, {1, 63, 1, 0}};
    const qint64 spent = JpegFrameWork(blocks, side, side, true) + blocks * ScriptWork(script);
    const qint64 repeat = blocks * JpegScanBlockWork({true, false, 1, 63, 1});
    const int most = int((JpegWorkBudget(side, side) - spent) / repeat);
    ASSERT_GT(most, 4);
    ASSERT_GT(spent, JpegFreeWork) << "the free allowance alone would pay";

    EXPECT_EQ(DecodeJpeg(WithLastScanRepeated(jpeg, most)).size(), QSize(side, side));
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { DecodeJpeg(WithLastScanRepeated(jpeg, most + 1)); }),
              "JPEG error: Too many scans for the size of the picture");
}

} // namespace
