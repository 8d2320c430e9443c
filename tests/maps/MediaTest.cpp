// The program's own media as the program folder holds them (sounds, music,
// tree icons, zoom glyphs, pointer cursor), and the editor's compiled-in
// bitmaps and cursors.

#include "ShippedFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// On failure this records a test failure and returns an empty array, so the parsers given it
// return false or nullopt.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

// Reads an unsigned little-endian number of 1 to 4 bytes; there is no bounds check, so at + bytes
// must not exceed b's size. For example, bytes 0x34 0x12 give 0x1234.
quint32 LE(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<quint8>(b[at + i]);
    return v;
}

// Reads an unsigned big-endian number the same way; for example, bytes 00 00 01 E0 give 480.
quint32 BE(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<quint8>(b[at + i]);
    return v;
}

// --- Sounds --------------------------------------------------------------------

struct Wave {
    int channels = 0;
    int rate = 0;
    // For two channels the samples are interleaved, left first.
    std::vector<qint16> samples;
};

// A RIFF WAVE file of 16-bit PCM, checked chunk by chunk.
bool ParseWave(const QByteArray& b, Wave& wave)
{
    // The RIFF size field at offset 4 must equal the file size minus its 8-byte header.
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return false;
    EXPECT_EQ(LE(b, 4, 4), static_cast<quint32>(b.size() - 8));
    bool haveFormat = false;
    // Walks the chunks from offset 12. Each chunk has a 4-byte id and a 4-byte size, and a chunk
    // running past the end of the file fails.
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const quint32 size = LE(b, at + 4, 4);
        if (at + 8 + size > static_cast<quint32>(b.size()))
            return false;
        if (id == "fmt ") {
            // The format tag must be 1 (PCM) and bits per sample, at body offset 14, must be 16.
            if (size < 16 || LE(b, at + 8, 2) != 1 || LE(b, at + 22, 2) != 16)
                return false; // not 16-bit PCM
            wave.channels = static_cast<int>(LE(b, at + 10, 2));
            wave.rate = static_cast<int>(LE(b, at + 12, 4));
            // Block align must be channels times 2 and byte rate must be rate times block align;
            // for example, 22050 Hz stereo gives 88200.
            EXPECT_EQ(LE(b, at + 20, 2), static_cast<quint32>(wave.channels * 2));
            EXPECT_EQ(LE(b, at + 16, 4), static_cast<quint32>(wave.rate * wave.channels * 2));
            haveFormat = true;
        } else if (id == "data") {
            // The data chunk must come after fmt and hold whole frames, so stereo data needs a
            // size divisible by 4. Parsing stops at the first data chunk.
            if (!haveFormat || size % (2 * wave.channels) != 0)
                return false;
            for (quint32 i = 0; i < size; i += 2)
                wave.samples.push_back(static_cast<qint16>(LE(b, at + 8 + i, 2)));
            return true;
        }
        // RIFF pads chunks of odd size with one byte, which is skipped here.
        at += 8 + size + (size & 1);
    }
    return false;
}

class SoundTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SoundTest, IsAShortClearEffectIn16BitPcm)
{
    const QString bin = ShippedProgramFolder();
    ASSERT_FALSE(bin.isEmpty());
    Wave wave;
    ASSERT_TRUE(ParseWave(ReadAll(bin + "Sounds/" + GetParam() + ".wav"), wave));
    ASSERT_GE(wave.channels, 1);
    ASSERT_LE(wave.channels, 2);
    EXPECT_GE(wave.rate, 11025);
    EXPECT_LE(wave.rate, 48000);
    // Frames divided by the rate give the duration; for example, 22050 mono samples at 22050 Hz
    // last 1.0 s.
    const double seconds = static_cast<double>(wave.samples.size()) / wave.channels / wave.rate;
    EXPECT_GE(seconds, 0.15);
    EXPECT_LE(seconds, 3.0);
    int peak = 0;
    size_t clipped = 0;
    for (qint16 s : wave.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        // -32768 also counts as clipped, and fewer than one sample in a thousand may be clipped.
        if (s >= 32767 || s <= -32767)
            ++clipped;
    }
    EXPECT_GE(peak, 12000) << "too quiet";
    EXPECT_LT(clipped, wave.samples.size() / 1000) << "clipped";
    // No click at either end: the first and last half millisecond are quiet.
    const size_t edge = static_cast<size_t>(wave.rate / 2000) * wave.channels;
    for (size_t i = 0; i < edge; ++i) {
        EXPECT_LT(std::abs(static_cast<int>(wave.samples[i])), peak / 3);
        EXPECT_LT(std::abs(static_cast<int>(wave.samples[wave.samples.size() - 1 - i])), peak / 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundTest, ::testing::Values("Whistle", "No2", "Applaude", "Sound10"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(ShippedMedia, TheFourEffectsDiffer)
{
    const QString bin = ShippedProgramFolder();
    ASSERT_FALSE(bin.isEmpty());
    QSet<QByteArray> hashes;
    for (const char* name : {"Whistle", "No2", "Applaude", "Sound10"})
        hashes.insert(QCryptographicHash::hash(ReadAll(bin + "Sounds/" + name + ".wav"), QCryptographicHash::Sha1));
    EXPECT_EQ(hashes.size(), 4);
}

// --- Music ----------------------------------------------------------------------

struct Midi {
    // format stays -1 until a header is parsed, and division is in ticks per quarter note.
    int format = -1;
    int division = 0;
    std::vector<std::pair<quint32, quint32>> tempos; // tick, microseconds per quarter
    // The latest end tick over all tracks.
    quint32 lastTick = 0;
    // Counts note-ons with non-zero velocity, per channel.
    std::map<int, int> notesPerChannel;
    int unbalanced = 0; // note-ons without their note-off
};

// Reads every event of every track; false on any structural fault.
bool ParseMidi(const QByteArray& b, Midi& midi)
{
    // The header chunk length must be 6. Division is rejected when zero or when its top bit is
    // set, which is SMPTE timing and not ticks per quarter.
    if (b.size() < 14 || !b.startsWith("MThd") || BE(b, 4, 4) != 6)
        return false;
    midi.format = static_cast<int>(BE(b, 8, 2));
    const int tracks = static_cast<int>(BE(b, 10, 2));
    midi.division = static_cast<int>(BE(b, 12, 2));
    if (midi.division <= 0 || midi.division >= 0x8000 || tracks < 1)
        return false;
    qsizetype at = 14;
    for (int t = 0; t < tracks; ++t) {
        if (at + 8 > b.size() || b.mid(at, 4) != "MTrk")
            return false;
        const qsizetype end = at + 8 + BE(b, at + 4, 4);
        if (end > b.size())
            return false;
        qsizetype p = at + 8;
        // tick is absolute within the track, and status carries running status. Both restart for
        // each track, as does the sounding-note tally.
        quint32 tick = 0;
        int status = 0;
        bool ended = false;
        std::map<std::pair<int, int>, int> sounding;
        // Reads a variable-length number of up to four bytes, seven bits each, with the high bit
        // meaning more follow. For example, 0x81 0x00 gives 128; a fifth byte or running off the
        // chunk fails.
        auto varLen = [&](quint32& v) {
            v = 0;
            for (int i = 0; i < 4; ++i) {
                if (p >= end)
                    return false;
                const quint8 c = static_cast<quint8>(b[p++]);
                v = (v << 7) | (c & 0x7f);
                if (!(c & 0x80))
                    return true;
            }
            return false;
        };
        while (p < end && !ended) {
            quint32 delta = 0;
            if (!varLen(delta))
                return false;
            tick += delta;
            if (p >= end)
                return false;
            quint8 c = static_cast<quint8>(b[p]);
            // Meta event: type byte, then a length and data. A set-tempo event (0x51) with 3 data
            // bytes is recorded at the current tick, and end-of-track (0x2F) ends the loop.
            if (c == 0xff) {
                if (p + 2 > end)
                    return false;
                const quint8 type = static_cast<quint8>(b[p + 1]);
                p += 2;
                quint32 len = 0;
                if (!varLen(len) || p + len > end)
                    return false;
                if (type == 0x51 && len == 3)
                    midi.tempos.emplace_back(tick, BE(b, p, 3));
                if (type == 0x2f)
                    ended = true;
                p += len;
            } else if (c == 0xf0 || c == 0xf7) {
                ++p;
                quint32 len = 0;
                if (!varLen(len) || p + len > end)
                    return false;
                p += len;
            } else {
                // A byte with the high bit set is a new status; otherwise the previous status is
                // reused. Program change and channel pressure carry one data byte and the other
                // channel messages carry two.
                if (c & 0x80) {
                    status = c;
                    ++p;
                } else if (!status) {
                    return false; // running status without a status
                }
                const int kind = status & 0xf0;
                const int dataBytes = (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
                if (p + dataBytes > end)
                    return false;
                const int d1 = static_cast<quint8>(b[p]);
                const int d2 = dataBytes == 2 ? static_cast<quint8>(b[p + 1]) : 0;
                if (d1 > 127 || d2 > 127)
                    return false;
                const int channel = status & 0x0f;
                // A note-on with velocity 0 is treated as a note-off. Each (channel, note) key
                // counts starts minus stops.
                if (kind == 0x90 && d2 > 0) {
                    ++midi.notesPerChannel[channel];
                    ++sounding[{channel, d1}];
                } else if (kind == 0x80 || (kind == 0x90 && d2 == 0)) {
                    --sounding[{channel, d1}];
                }
                p += dataBytes;
            }
        }
        // The loop must stop on end-of-track exactly at the chunk end, with no bytes left over.
        if (!ended || p != end)
            return false; // the end-of-track event closes the chunk exactly
        // Surplus note-offs count as negative, and abs adds them too.
        for (const auto& [key, count] : sounding)
            midi.unbalanced += std::abs(count);
        midi.lastTick = std::max(midi.lastTick, tick);
        at = end;
    }
    // The file must end right after the last track.
    return at == b.size();
}

// Uses 500000 microseconds per quarter note until the first tempo event. Each stretch adds ticks
// times tempo divided by division and by 1e6; for example, 960 ticks at division 480 and 500000
// give 1.0 s. Tempo events are taken in the order they were collected, track by track.
double MidiSeconds(const Midi& midi)
{
    double seconds = 0;
    quint32 tick = 0;
    quint32 tempo = 500000;
    for (const auto& [at, t] : midi.tempos) {
        seconds += static_cast<double>(at - tick) * tempo / midi.division / 1e6;
        tick = at;
        tempo = t;
    }
    return seconds + static_cast<double>(midi.lastTick - tick) * tempo / midi.division / 1e6;
}

TEST(ShippedMedia, MusicIsAboutAMinuteOfMidi)
{
    const QString bin = ShippedProgramFolder();
    ASSERT_FALSE(bin.isEmpty());
    Midi midi;
    ASSERT_TRUE(ParseMidi(ReadAll(bin + "Macaren2.mid"), midi));
    EXPECT_TRUE(midi.format == 0 || midi.format == 1);
    const double seconds = MidiSeconds(midi);
    EXPECT_GE(seconds, 45.0);
    EXPECT_LE(seconds, 90.0);
    // At least three channels must play notes, at least 200 notes in total.
    EXPECT_GE(midi.notesPerChannel.size(), 3u) << "melody, accompaniment and rhythm";
    int notes = 0;
    for (const auto& [channel, n] : midi.notesPerChannel)
        notes += n;
    EXPECT_GE(notes, 200);
    EXPECT_EQ(midi.unbalanced, 0) << "a note that never stops would sound on through the loop";
}

// --- Pictures ---------------------------------------------------------------------

QImage ReadImage(const QString& path, const QByteArray& format, QSize size)
{
    QImageReader reader(path, format);
    EXPECT_TRUE(reader.canRead()) << path.toStdString();
    EXPECT_EQ(reader.format(), format) << path.toStdString();
    const QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << path.toStdString() << ": " << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), size) << path.toStdString();
    return image;
}

// QRect's right and bottom edges are inclusive, so QRect(0, 0, 16, 16) covers 0 to 15. Alpha is
// masked off, and equal chooses between counting matches and counting mismatches.
int PixelsOf(const QImage& image, QRect area, QRgb colour, bool equal)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) == equal)
                ++n;
    return n;
}

struct TreeIcon {
    const char* file;
    // The colour that stands for transparency in this icon.
    QRgb transparent;
};

class TreeIconTest : public ::testing::TestWithParam<TreeIcon> {};

TEST_P(TreeIconTest, IsOneSixteenPixelImageOnItsTransparentColour)
{
    const QString bin = ShippedProgramFolder();
    ASSERT_FALSE(bin.isEmpty());
    const QImage image = ReadImage(bin + "Components/" + GetParam().file, "bmp", QSize(16, 16));
    ASSERT_FALSE(image.isNull());
    const QRect all(0, 0, 16, 16);
    // The bottom left pixel must be the transparent colour; of 256 pixels, at least 16 must be
    // transparent and at least 60 must not be.
    EXPECT_EQ(image.pixel(0, 15) & 0xffffff, GetParam().transparent & 0xffffff);
    EXPECT_GE(PixelsOf(image, all, GetParam().transparent, true), 16) << "no transparent background";
    EXPECT_GE(PixelsOf(image, all, GetParam().transparent, false), 60) << "no picture";
}

INSTANTIATE_TEST_SUITE_P(Icons, TreeIconTest,
                         ::testing::Values(TreeIcon{"map.bmp", qRgb(255, 0, 0)}, TreeIcon{"hsf2.bmp", qRgb(0, 0, 0)},
                                           TreeIcon{"jpg.bmp", qRgb(0, 0, 0)}),
                         [](const ::testing::TestParamInfo<TreeIcon>& info) {
                             // The test name is the file name up to its first dot, such as "hsf2".
                             return QString::fromLatin1(info.param.file).section('.', 0, 0).toStdString();
                         });

TEST(ShippedMedia, ZoomGlyphsHoldANormalAndADisabledImage)
{
    const QString bin = ShippedProgramFolder();
    ASSERT_FALSE(bin.isEmpty());
    QImage glyphs[2];
    const char* names[2] = {"ZoomIn.bmp", "ZoomOut.bmp"};
    for (int i = 0; i < 2; ++i) {
        // Each glyph is a 32 x 16 strip: the left 16 x 16 half is the normal image and the right
        // half is the disabled one.
        glyphs[i] = ReadImage(bin + "Components/" + names[i], "bmp", QSize(32, 16));
        ASSERT_FALSE(glyphs[i].isNull());
        const QImage& g = glyphs[i];
        // The bottom left pixel gives the transparent colour.
        const QRgb key = g.pixel(0, 15);
        EXPECT_GE(PixelsOf(g, QRect(0, 0, 16, 16), key, false), 40) << names[i];
        EXPECT_GE(PixelsOf(g, QRect(16, 0, 16, 16), key, false), 40) << names[i];
        EXPECT_NE(g.copy(0, 0, 16, 16), g.copy(16, 0, 16, 16)) << names[i] << ": the disabled image is the same";
    }
    // The zoom-in and zoom-out strips must differ.
    EXPECT_NE(glyphs[0], glyphs[1]);
}

// The hot spot written in a cursor file's header.
std::optional<QPoint> CursorHotSpot(const QByteArray& b)
{
    // Cursor header: reserved 0, type 2 and at least one image, plus one 16-byte directory entry,
    // 22 bytes in all. The hot spot is read from the first entry at file offsets 10 and 12.
    if (b.size() < 22 || LE(b, 0, 2) != 0 || LE(b, 2, 2) != 2 || LE(b, 4, 2) < 1)
        return std::nullopt;
    return QPoint(static_cast<int>(LE(b, 10, 2)), static_cast<int>(LE(b, 12, 2)));
}

// A 32 x 32 cursor whose shape shows on light and dark backgrounds and
// reaches its hot spot.
void ExpectCursor(const QString& path)
{
    SCOPED_TRACE(path.toStdString());
    const std::optional<QPoint> hot = CursorHotSpot(ReadAll(path));
    ASSERT_TRUE(hot.has_value()) << "not a cursor file";
    EXPECT_TRUE(QRect(0, 0, 32, 32).contains(*hot));
    // An ASSERT here leaves only this helper, so a loop over cursors still checks the rest.
    const QImage image = ReadImage(path, "cur", QSize(32, 32)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull());
    int clear = 0, dark = 0, light = 0, nearHot = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            // Pixels with alpha below 32 are transparent; partly transparent ones, alpha 32 to
            // 199, are not classified.
            if (qAlpha(p) < 32) {
                ++clear;
                continue;
            }
            if (qAlpha(p) < 200)
                continue;
            if (qGray(p) < 64)
                ++dark;
            if (qGray(p) > 192)
                ++light;
            // "Near" is the 7 x 7 square centred on the hot spot, counting opaque pixels only.
            if (std::abs(x - hot->x()) <= 3 && std::abs(y - hot->y()) <= 3)
                ++nearHot;
        }
    // At least 300 of the 1024 pixels must be transparent.
    EXPECT_GE(clear, 300) << "no transparent background";
    EXPECT_GE(dark, 20) << "no dark outline";
    EXPECT_GE(light, 8) << "no light part";
    EXPECT_GE(nearHot, 1) << "the hot spot is away from the shape";
}

TEST(ShippedMedia, PointerCursorIsAWindowsCursor)
{
    const QString bin = ShippedProgramFolder();
    ASSERT_FALSE(bin.isEmpty());
    ExpectCursor(bin + "pointer.cur");
}

TEST(EditorMedia, TreeBitmapsAreSixteenPixelImagesOnWhite)
{
    for (const char* name : {"PICTOZONE", "IMAGE", "HOTSPOT", "SELIMAGE"}) {
        // Editor bitmaps are read from the resource sources, not from the program folder.
        const QImage image = ReadImage(ResourcesSourceFolder() + "editor/" + name + ".bmp", "bmp", QSize(16, 16));
        ASSERT_FALSE(image.isNull());
        const QRect all(0, 0, 16, 16);
        // The bottom left pixel must be white, and at least 60 pixels must not be white.
        EXPECT_EQ(image.pixel(0, 15) & 0xffffff, 0xffffffu) << name;
        EXPECT_GE(PixelsOf(image, all, qRgb(255, 255, 255), false), 60) << name;
    }
}

TEST(EditorMedia, CursorsAreWindowsCursorsWithHotSpots)
{
    for (const char* name : {"HANDGRAB", "SIZEALL", "DRAWPOLY", "DRAWELLIPSE", "DRAWRECT", "DRAWROUNDRECT"})
        ExpectCursor(ResourcesSourceFolder() + "editor/" + name + ".cur");
}

TEST(EditorMedia, ResourceFileNamesEveryBitmapAndCursor)
{
    const QByteArray qrc = ReadAll(ResourcesSourceFolder() + "editor/editor.qrc");
    for (const char* name : {"PICTOZONE", "IMAGE", "HOTSPOT", "SELIMAGE"})
        EXPECT_TRUE(qrc.contains(QByteArray("<file alias=\"") + name + "\">" + name + ".bmp</file>")) << name;
    for (const char* name : {"HANDGRAB", "SIZEALL", "DRAWPOLY", "DRAWELLIPSE", "DRAWRECT", "DRAWROUNDRECT"})
        EXPECT_TRUE(qrc.contains(QByteArray("<file alias=\"") + name + "\">" + name + ".cur</file>")) << name;
}

} // namespace
