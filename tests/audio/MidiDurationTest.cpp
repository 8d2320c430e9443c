// Length of MIDI files: tempo maps, time bases, event kinds and damage.
#include "AudioTestMedia.h"

#include "audio/MidiDuration.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// One file and what MidiDurationMs should give for it; std::nullopt means the file must be
// rejected, not measured as zero.
struct DurationCase {
    const char* Name;
    QByteArray File;
    std::optional<int> ExpectedMs;
};

// Lets gtest print a failing case by its name instead of dumping the bytes of File.
std::ostream& operator<<(std::ostream& out, const DurationCase& c)
{
    return out << c.Name;
}

using T = MidiTrackWriter;

// One track at 480 ticks per quarter note.
QByteArray OneTrack(const T& track)
{
    return MidiFile(0, 480, {track});
}

// Builds the MThd chunk by hand so its track count or division can disagree with the chunks that
// follow; each field goes out high byte first, so 480 (0x01E0) is appended as 0x01, 0xE0.
QByteArray WithHeader(std::uint16_t format, std::uint16_t tracks, std::uint16_t division)
{
    QByteArray header;
    for (const std::uint16_t field : {format, tracks, division}) {
        header.append(static_cast<char>(field >> 8));
        header.append(static_cast<char>(field & 0xFF));
    }
    return Chunk("MThd", header);
}

// At 480 ticks per quarter and the default 500000 microseconds per quarter, 960 ticks last 1000
// ms; TempoChangeMidway is 480 ticks at 500 ms plus 480 ticks at 1000 ms, so 1500. A tempo in any
// track changes the time of every track from its tick on, and the longest track sets the result.
// The two frame-based divisions carry no tempo: 25 frames of 40 ticks give 1000 ticks a second,
// and 2997 one-tick frames at the drop-frame rate give 100 s.
const DurationCase Cases[] = {
    {"DefaultTempoIs120Bpm", OneTrack(T().Note(0, 60, 960).End()), 1000},
    {"EndOfTrackDeltaCounts", OneTrack(T().Note(0, 60, 480).End(480)), 1000},
    {"TempoAtStart", OneTrack(T().Tempo(0, 250000).Note(0, 60, 960).End()), 500},
    {"TempoChangeMidway", OneTrack(T().Note(0, 60, 480).Tempo(0, 1000000).Note(0, 62, 480).End()), 1500},
    {"TempoTrackGovernsOtherTracks",
     MidiFile(1, 480, {T().Tempo(0, 250000).End(), T().Note(0, 60, 1920).End()}), 1000},
    {"TempoChangeInLaterTrackAppliesToAll",
     MidiFile(1, 480, {T().Note(0, 60, 960).End(), T().Tempo(480, 1000000).End()}), 1500},
    {"LongestTrackWins", MidiFile(1, 480, {T().Note(0, 60, 1440).End(), T().Note(0, 60, 480).End()}), 1500},
    {"RunningStatus",
     OneTrack(T().Event(0, {0x90, 60, 100}).Event(480, {60, 0}).Event(480, {62, 100}).Event(480, {62, 0}).End()),
     1500},
    {"OneDataByteMessages",
     OneTrack(T().Event(0, {0xC0, 5}).Event(480, {0xD0, 64}).Event(480, {0xC1, 7}).End()), 1000},
    {"RunningStatusOfOneByteMessages", OneTrack(T().Event(0, {0xC0, 5}).Event(960, {6}).End()), 1000},
    {"SysExAndLongMetaAreSkipped",
     OneTrack(T().SysEx(0, QByteArray(300, '\x7E')).Meta(480, 0x01, QByteArray(200, 'x')).Note(0, 60, 480).End()),
     1000},
    {"MetaCancelsRunningStatus",
     OneTrack(T().Event(0, {0x90, 60, 100}).Meta(480, 0x01, "a").Event(480, {60, 0}).End(9600)), 500},
    {"SmpteTimeBaseIgnoresTempo",
     MidiFile(0, 0xE728, {T().Tempo(0, 100000).Note(0, 60, 2500).End()}), 2500}, // 25 fps x 40 ticks
    {"SmpteDropFrameRate", MidiFile(0, 0xE301, {T().Note(0, 60, 2997).End()}), 100000},
    {"RmidWrapper", RmidFile(OneTrack(T().Note(0, 60, 960).End())), 1000},
    {"UnknownChunkSkipped",
     WithHeader(0, 1, 480) + Chunk("XFIH", "anything") + Chunk("MTrk", T().Note(0, 60, 960).End().Bytes()), 1000},
    {"OnlyDeclaredTracksRead",
     WithHeader(1, 1, 480) + Chunk("MTrk", T().Note(0, 60, 480).End().Bytes())
         + Chunk("MTrk", T().Note(0, 60, 9600).End().Bytes()),
     500},
    {"NoEndOfTrackCountsToLastEvent", OneTrack(T().Note(0, 60, 960)), 1000},
    {"TrackCutShortCountsToLastCompleteEvent",
     WithHeader(0, 1, 480) + Chunk("MTrk", T().Note(0, 60, 960).End().Bytes()).chopped(2), 1000},
    {"ChunkLongerThanFile",
     WithHeader(0, 1, 480) + QByteArray("MTrk\x00\x01\x00\x00", 8) + T().Note(0, 60, 960).Event(480, {0x90}).Bytes(),
     1000},
    {"OverlongDeltaStopsTrack", OneTrack(T().Note(0, 60, 480).Raw(VarLen(1ULL << 28) + "\x90\x3C\x40")), 500},
    {"DataByteWithoutStatusStopsTrack", OneTrack(T().Event(0, {60, 0}).Note(0, 60, 480).End()), 0},
    {"SystemMessageStopsTrack", OneTrack(T().Note(0, 60, 480).Event(480, {0xF8}).End(480)), 500},
    {"MetaLengthPastEndStopsTrack", OneTrack(T().Note(0, 60, 480).Raw(VarLen(480) + "\xFF\x01\x7F" + "abc")), 500},
    {"NoTracks", WithHeader(0, 0, 480), 0},
    {"Empty", QByteArray(), std::nullopt},
    {"NotMidi", QByteArray("RIFF\x10\x00\x00\x00WAVEfmt ", 16), std::nullopt},
    {"RmidWithoutData", QByteArray("RIFF\x04\x00\x00\x00RMID", 12), std::nullopt},
    {"HeaderCutShort", Chunk("MThd", QByteArray("\x00\x00\x00\x01", 4)), std::nullopt},
    {"ZeroDivision", WithHeader(0, 1, 0) + Chunk("MTrk", T().Note(0, 60, 960).End().Bytes()), std::nullopt},
    {"SmpteUnknownFrameRate", MidiFile(0, 0xEC28, {T().Note(0, 60, 960).End()}), std::nullopt},
    {"SmpteZeroTicksPerFrame", MidiFile(0, 0xE700, {T().Note(0, 60, 960).End()}), std::nullopt},
};

// Empty fixture; each test gets its DurationCase from GetParam().
class MidiDuration : public testing::TestWithParam<DurationCase> {};

TEST_P(MidiDuration, MillisecondsToLastEvent)
{
    // Compares optionals, so a rejected file passes only when ExpectedMs is nullopt, and a
    // measured one only when the milliseconds match exactly.
    EXPECT_EQ(MidiDurationMs(GetParam().File), GetParam().ExpectedMs);
}

// Each test is named after Case.Name, so names must be unique and valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Files, MidiDuration, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MidiDurationLimits, HugeTimesSaturate)
{
    // 2^28 - 1 ticks per event at 16.7 s per tick and one tick per quarter.
    T track;
    // Each program change waits the largest delta; at the default half second per tick, one such
    // delta is about 1.3e11 ms, already past the int range.
    for (int i = 0; i < 20; ++i)
        track.Event(0x0FFFFFFF, {0xC0, 1});
    // 0xFFFFFF is the largest tempo the three-byte meta value holds, so the final delta is longer
    // still.
    track.Tempo(0, 0xFFFFFF);
    track.Event(0x0FFFFFFF, {0xC0, 1});
    // The total must stop at INT_MAX rather than wrap or overflow.
    EXPECT_EQ(MidiDurationMs(MidiFile(0, 1, {track})), std::numeric_limits<int>::max());
}

// Cutting the file at every byte must neither crash nor report more time than the whole file
// holds.
TEST(MidiDurationLimits, EveryPrefixOfAFileIsSafe)
{
    const QByteArray file = MidiFile(1, 96, {T().Tempo(0, 400000).SysEx(0, "xyz").End(),
                                             T().Note(0, 60, 96).Event(0, {0xB0, 7, 100}).Event(10, {8, 90}).End()});
    // Covers the empty prefix and the complete file alike.
    for (qsizetype size = 0; size <= file.size(); ++size) {
        const auto length = MidiDurationMs(QByteArrayView(file).first(size));
        // A prefix may be rejected outright; only measured prefixes are bounded.
        if (length) {
            EXPECT_LE(*length, 500) << size;
        }
    }
    // The tempo from the first track times the second track's 96 + 10 ticks: 106 × 400000 / 96 =
    // 441666.7 microseconds, which comes out as 442 ms.
    EXPECT_EQ(MidiDurationMs(file), 442); // 106 ticks of 400000 / 96 microseconds
}

TEST(MidiDurationLimits, ShortTuneLastsHalfASecond)
{
    // Keeps the shared tune's stated length in step with what MidiDurationMs measures.
    EXPECT_EQ(MidiDurationMs(ShortTune()), ShortTuneMs);
}

} // namespace
