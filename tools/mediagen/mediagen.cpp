// Makes Zarnpick's own media under resources/:
//
//   Sounds/Whistle.wav, No2.wav, Applaude.wav, Sound10.wav   (synthesized)
//   Macaren2.mid                                            (our own tune)
//   Components/map.bmp, hsf2.bmp, jpg.bmp                    (tree icons)
//   Components/ZoomIn.bmp, ZoomOut.bmp                       (zoom glyphs)
//   pointer.cur                                             (pointing hand)
//   editor/*.bmp, editor/*.cur                              (editor tree icons and cursors)
//
//   mediagen RESOURCES_FOLDER
//
// Everything is computed from fixed numbers, so the output is the same on
// every run.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Output root taken from argv[1] in main; WriteFile puts every relative path under it, so it must
// be set before the first write.
QString gOut;

// Prints one line to stderr and ends the process with status 1, so files written before the
// failure stay on disk.
[[noreturn]] void Fail(const QString& message)
{
    std::fprintf(stderr, "mediagen: %s\n", qPrintable(message));
    std::exit(1);
}

// Joins the root and the relative path with '/', creates any missing parent folders, truncates an
// existing file, and stops the run unless every byte was written. It then reports the relative
// name and size on stdout.
void WriteFile(const QString& relative, const QByteArray& bytes)
{
    const QString path = gOut + '/' + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Fail("cannot write " + path);
    std::printf("%s: %lld bytes\n", qPrintable(relative), static_cast<long long>(bytes.size()));
}

// Little-endian, low byte first, and only the low 16 bits of v are used: 0x1234 becomes 34 12.
void PutU16(QByteArray& b, unsigned v)
{
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>((v >> 8) & 0xff));
}

// Writes the low half, then the high half, so 0x11223344 becomes 44 33 22 11, as the WAV, BMP and
// cursor headers require.
void PutU32(QByteArray& b, quint32 v)
{
    PutU16(b, v & 0xffff);
    PutU16(b, v >> 16);
}

// Big-endian, high byte first, for the MIDI headers: 480 (0x01E0) becomes 01 E0.
void PutBE16(QByteArray& b, unsigned v)
{
    b.append(static_cast<char>((v >> 8) & 0xff));
    b.append(static_cast<char>(v & 0xff));
}

// High half first, so 6 becomes 00 00 00 06.
void PutBE32(QByteArray& b, quint32 v)
{
    PutBE16(b, v >> 16);
    PutBE16(b, v & 0xffff);
}

// Bytes from a list of small numbers.
QByteArray Bytes(std::initializer_list<int> values)
{
    // Each value keeps only its low 8 bits, so a status byte such as 0x90 | channel fits as long
    // as channel is below 16.
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v & 0xff));
    return b;
}

// --- Sounds ----------------------------------------------------------------------

constexpr int kRate = 22050;
// Used with the sample rate to turn frequencies into phase steps.
constexpr double kPi = std::numbers::pi;

// A small fixed pseudo-random sequence (for noise and claps).
struct Random {
    // Unsigned 32-bit arithmetic wraps modulo 2^32. The same seed always gives the same sequence,
    // which keeps the noise identical on each run.
    quint32 state;
    explicit Random(quint32 seed) : state(seed) {}
    double Next() // in [0, 1)
    {
        // Linear congruential step. The top 24 bits divided by 2^24 give at most (2^24 - 1) /
        // 2^24, so the result stays below 1.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
    // Maps [0, 1) onto [-1, 1).
    double Signed() { return Next() * 2 - 1; }
};

using Samples = std::vector<double>;

// The sample count is truncated: 2.2 s at 22050 samples per second gives 48510 zero samples.
Samples Silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0); }

// Attack and release in seconds, linear.
double Envelope(double t, double length, double attack, double release)
{
    // Linear rise from 0 to 1 during the attack. When attack and release overlap on a short note,
    // this branch wins.
    if (t < attack)
        return t / attack;
    // Linear fall from 1 at length - release to 0 at length, clamped at 0 past the end. For
    // example, with length 0.42 and release 0.08, t = 0.40 gives 0.02 / 0.08 = 0.25.
    if (t > length - release)
        return std::max(0.0, (length - t) / release);
    return 1.0;
}

// Adds add into into from sample floor(at * kRate) and grows into with zeros when needed, so an
// empty Samples works as a starting point. For example, at 0.19 starts at sample 4189. Sums may go
// past 1 because Wave normalizes afterwards.
void Mix(Samples& into, const Samples& add, double at, double gain = 1.0)
{
    const size_t start = static_cast<size_t>(at * kRate);
    if (into.size() < start + add.size())
        into.resize(start + add.size(), 0.0);
    for (size_t i = 0; i < add.size(); ++i)
        into[start + i] += add[i] * gain;
}

// A tone whose frequency follows freq(t); harmonics weighted 1, h2, h3...
Samples Tone(double seconds, const std::function<double(double)>& freq, const std::vector<double>& harmonics,
             double attack, double release)
{
    // The length is truncated to whole samples: 0.17 s gives 3748.
    Samples s(static_cast<size_t>(seconds * kRate));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The phase is accumulated from the current frequency rather than computed as f(t) * t, so
        // a sweeping pitch stays continuous. The first sample is already one step in.
        phase += 2 * kPi * freq(t) / kRate;
        double v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(phase * static_cast<double>(h + 1));
        // The envelope is applied per sample, so the attack and release shape each tone
        // separately.
        s[i] = v * Envelope(t, seconds, attack, release);
    }
    return s;
}

// Takes the samples by value and normalizes them so that the loudest one lands at peak of full
// scale, then wraps them in a 44-byte mono 16-bit PCM WAV header.
QByteArray Wave(Samples s, double peak)
{
    // The tiny nonzero floor avoids division by zero; an all-silent input comes out as all zeros.
    double max = 1e-9;
    for (double v : s)
        max = std::max(max, std::abs(v));
    QByteArray data;
    for (double v : s) {
        // For example, with peak 0.7 the loudest sample becomes ±22937 (0.7 × 32767 rounded).
        const int q = static_cast<int>(std::lround(v / max * peak * 32767));
        // Clamped to ±32767, then stored as two's-complement little-endian 16 bits.
        PutU16(data, static_cast<quint16>(static_cast<qint16>(std::clamp(q, -32767, 32767))));
    }
    QByteArray b("RIFF");
    // The RIFF size counts everything after its own field: "WAVE" (4), the fmt chunk (8 + 16) and
    // the data header (8) make 36, plus the sample bytes.
    PutU32(b, 36 + data.size());
    b += "WAVEfmt ";
    PutU32(b, 16);
    PutU16(b, 1);         // PCM
    PutU16(b, 1);         // mono
    PutU32(b, kRate);
    // Byte rate equals rate times block align: 22050 × 2 = 44100.
    PutU32(b, kRate * 2); // bytes per second
    PutU16(b, 2);         // block align
    PutU16(b, 16);        // bits per sample
    b += "data";
    PutU32(b, data.size());
    return b + data;
}

// Hit: a bright rising whistle with a pea trill.
QByteArray Whistle()
{
    const double len = 0.42;
    // Pitch rises from 1500 Hz to 1500 + 2100 × 0.42 ≈ 2382 Hz, wobbling ±70 Hz at 31 Hz to give
    // the trill.
    Samples s = Tone(len, [](double t) { return 1500 + 2100 * t + 70 * std::sin(2 * kPi * 31 * t); }, {1.0, 0.18, 0.05}, 0.012, 0.08);
    // A fixed seed keeps the breath noise identical on every run.
    Random r(7);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += 0.04 * r.Signed() * Envelope(static_cast<double>(i) / kRate, len, 0.01, 0.1);
    return Wave(s, 0.7);
}

// Miss: two falling buzzy notes.
QByteArray No2()
{
    Samples s;
    // Nonzero weights only at indices 0, 2, 4 and 6 give harmonics 1, 3, 5 and 7, the odd-only
    // buzz.
    const std::vector<double> buzz{1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14};
    // Mix grows the empty buffer. The first note lasts 0.17 s and slides from 233 Hz to about 228
    // Hz.
    Mix(s, Tone(0.17, [](double t) { return 233 - 30 * t; }, buzz, 0.006, 0.04), 0.0);
    // Starts at 0.19 s, leaving a 0.02 s gap, and slides from 175 Hz to 163 Hz over 0.3 s.
    Mix(s, Tone(0.30, [](double t) { return 175 - 40 * t; }, buzz, 0.006, 0.12), 0.19);
    return Wave(s, 0.65);
}

// Level won: a short rising chime, then applause.
QByteArray Applaude()
{
    // Preallocated to 2.2 s. The latest clap ends before 0.15 + 1.8 + 0.04 = 1.99 s, so the final
    // fade envelope covers the full 2.2 s.
    Samples s = Silence(2.2);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) {
        const double f = notes[i];
        // Four 0.5 s notes start 0.09 s apart (0, 0.09, 0.18, 0.27) at gain 0.45. f is captured by
        // value for each note.
        Mix(s, Tone(0.5, [f](double) { return f; }, {1.0, 0.3, 0.1}, 0.005, 0.45), 0.09 * i, 0.45);
    }
    // Claps: short bursts of filtered noise, thickest in the middle.
    Random r(1234);
    // Each clap draws three values plus one per sample from the same generator, so changing the
    // count or order alters every later clap.
    for (int c = 0; c < 70; ++c) {
        // Raising a value in [0, 1) to the power 0.8 pushes it toward 1, so clap times fall in
        // [0.15, 1.95) s, weighted later.
        const double at = 0.15 + 1.8 * std::pow(r.Next(), 0.8);
        // Each clap lasts 20 to 40 ms.
        const double len = 0.02 + 0.02 * r.Next();
        const double gain = 0.35 + 0.4 * r.Next();
        Samples clap(static_cast<size_t>(len * kRate));
        double low = 0;
        for (size_t i = 0; i < clap.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double n = r.Signed();
            // A one-pole smoother with coefficient 0.35 tracks the raw noise.
            low += 0.35 * (n - low); // a gentle low-pass: claps, not hiss
            // Subtracts 60% of the smoothed value from the raw noise and decays with time constant
            // len / 4, so by the end of the burst the level is exp(-4) ≈ 0.018.
            clap[i] = (n - 0.6 * low) * std::exp(-t / (len / 4));
        }
        // Gain falls by 0.25 per second of distance from t = 1.0: a clap at 0.15 s is scaled by
        // 0.7875, one at 1.95 s by 0.7625.
        Mix(s, clap, at, gain * (1.0 - 0.25 * std::abs(at - 1.0)));
    }
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= Envelope(static_cast<double>(i) / kRate, static_cast<double>(s.size()) / kRate, 0.002, 0.4);
    return Wave(s, 0.7);
}

// Time out: three falling beeps and a low closing tone.
QByteArray Sound10()
{
    Samples s;
    const std::vector<double> beep{1.0, 0.0, 0.25, 0.0, 0.1};
    const double notes[] = {880, 698.46, 587.33};
    for (int i = 0; i < 3; ++i) {
        const double f = notes[i];
        // Three 0.16 s beeps start 0.22 s apart, so the last one ends at 0.60 s.
        Mix(s, Tone(0.16, [f](double) { return f; }, beep, 0.005, 0.03), 0.22 * i);
    }
    // The closing tone starts at 0.7 s, after the beeps, and slides from 440 Hz to 404 Hz over 0.6
    // s. The sound totals 1.3 s.
    Mix(s, Tone(0.6, [](double t) { return 440 - 60 * t; }, beep, 0.01, 0.35), 0.7);
    return Wave(s, 0.65);
}

// --- Music -------------------------------------------------------------------------

// A format 1 standard MIDI file, 480 ticks per quarter note.
class MidiTrack {
public:
    // One timed MIDI message at an absolute tick; Chunk turns these ticks into delta times.
    struct Event {
        quint32 tick;
        int order; // note-offs before note-ons at the same tick
        QByteArray bytes;
    };
    // order defaults to 1, the note-on rank.
    void Add(quint32 tick, QByteArray bytes, int order = 1) { FEvents.push_back({tick, order, std::move(bytes)}); }
    // The note-on gets order 1 and the note-off order 0. Where a note ends on the same tick that
    // the same key starts again, the off is written first and does not cut the new note.
    void Note(quint32 tick, quint32 length, int channel, int key, int velocity)
    {
        Add(tick, Bytes({0x90 | channel, key, velocity}), 1);
        // The release is a 0x80 message with velocity 0, placed length ticks after the start.
        Add(tick + length, Bytes({0x80 | channel, key, 0}), 0);
    }
    // A program change has one data byte, so the message is two bytes.
    void Program(quint32 tick, int channel, int program) { Add(tick, Bytes({0xc0 | channel, program}), 0); }
    void Control(quint32 tick, int channel, int control, int value)
    {
        Add(tick, Bytes({0xb0 | channel, control, value}), 0);
    }
    void Meta(quint32 tick, int type, const QByteArray& data)
    {
        // The length is written as a single byte, which is a valid variable-length number only
        // below 128, so meta data must stay shorter than that.
        QByteArray b = Bytes({0xff, type, static_cast<int>(data.size())});
        Add(tick, b + data, 0);
    }
    // Sorts by tick, then order. stable_sort keeps equal events, such as the notes of one chord,
    // in the order they were added. The sort happens in place.
    QByteArray Chunk(quint32 end)
    {
        std::stable_sort(FEvents.begin(), FEvents.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        QByteArray body;
        quint32 now = 0;
        for (const Event& e : FEvents) {
            // Events are sorted, so e.tick - now is never negative.
            Delta(body, e.tick - now);
            now = e.tick;
            body += e.bytes;
        }
        // End of track goes at end, or directly after the last event if that is later.
        Delta(body, end > now ? end - now : 0);
        body += QByteArray("\xff\x2f\x00", 3);
        QByteArray chunk("MTrk");
        // The length counts only the body, not the 8-byte "MTrk" header.
        PutBE32(chunk, body.size());
        return chunk + body;
    }

private:
    // Variable-length quantity: 7 bits per byte, most significant first, with 0x80 set on all but
    // the last byte. For example, 480 becomes 83 60, and 0 becomes a single 00.
    static void Delta(QByteArray& b, quint32 v)
    {
        QByteArray bytes;
        bytes.prepend(char(v & 0x7f));
        while (v >>= 7)
            bytes.prepend(char(0x80 | (v & 0x7f)));
        b += bytes;
    }
    std::vector<Event> FEvents;
};

// Ticks per quarter note, also written as the division in the file header. An eighth is 240 ticks
// and a 4/4 bar is 1920.
constexpr quint32 kQuarter = 480;
constexpr quint32 kEighth = kQuarter / 2;
constexpr quint32 kBar = kQuarter * 4;

// Key numbers: C4 = 60.
int Key(const char* name)
{
    // Semitone offsets from C for the letters A to G. Any other first letter indexes outside this
    // table.
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    // The name must start with a capital A to G.
    int key = steps[name[0] - 'A'];
    int i = 1;
    // At most one accidental, sharp or flat, is read.
    if (name[i] == '#')
        ++key, ++i;
    else if (name[i] == 'b')
        --key, ++i;
    // The octave is one digit, and octave 4 starts at 60: C4 = 0 + 12 × 5 = 60, A4 = 69, E5 = 76.
    return key + 12 * (name[i] - '0' + 1);
}

// One melody bar: notes with lengths in eighths ("-" rests), 8 eighths.
struct Step {
    // A note name for Key, or "-" for a rest.
    const char* note;
    // Length in eighths. play only adds these up, so a bar that does not total 8 shifts every
    // later note against the chords.
    int eighths;
};
using Bar = std::vector<Step>;

// Builds a five-track format 1 file. Chord lists drive the bass, keys and drums bar by bar, and
// the recorded section start ticks place the tunes on top.
QByteArray Macaren2()
{
    // Chords, one per bar (two names: half a bar each).
    struct Chord {
        // First chord of the bar; it also fills the second half when second is null.
        const char* first;
        // When not null, the chord for beats three and four.
        const char* second;
    };
    // The triads the chord names stand for (root in octave 3).
    auto triad = [](const char* name) -> std::vector<int> {
        // Accepts a root letter, an optional accidental and at most one suffix, m or 7.
        const QString n = QString::fromLatin1(name);
        const bool minor = n.endsWith('m');
        const bool seventh = n.endsWith('7');
        // Drops the suffix and appends octave 3: "Am" becomes "A3", which is 57.
        const QString root = n.left(n.size() - ((minor || seventh) ? 1 : 0)) + "3";
        const int r = Key(root.toLatin1().constData());
        // Root, third (3 semitones for minor, 4 for major) and fifth. "Am" gives 57, 60, 64.
        std::vector<int> keys{r, r + (minor ? 3 : 4), r + 7};
        // A 7 adds the flat seventh: "G7" gives 55, 59, 62, 65.
        if (seventh)
            keys.push_back(r + 10);
        return keys;
    };

    // Bar counts are intro 2, part A 8, part B 8, coda 4. With part A played twice, that makes 30
    // bars.
    const std::vector<Chord> intro{{"C", nullptr}, {"G", nullptr}};
    const std::vector<Chord> partA{{"C", nullptr}, {"Am", nullptr}, {"F", nullptr}, {"G", nullptr},
                                   {"C", nullptr}, {"Am", nullptr}, {"Dm", "G"}, {"C", nullptr}};
    const std::vector<Chord> partB{{"F", nullptr}, {"G", nullptr}, {"C", nullptr}, {"Am", nullptr},
                                   {"F", nullptr}, {"G", nullptr}, {"C", nullptr}, {"G7", nullptr}};
    const std::vector<Chord> coda{{"F", nullptr}, {"G", nullptr}, {"C", nullptr}, {"C", nullptr}};

    // Eight bars, one for each chord in partA.
    const std::vector<Bar> tuneA{
        {{"E5", 2}, {"G5", 1}, {"E5", 1}, {"C5", 2}, {"D5", 1}, {"E5", 1}},
        {{"A4", 2}, {"C5", 1}, {"E5", 1}, {"A5", 3}, {"G5", 1}},
        {{"F5", 1}, {"E5", 1}, {"D5", 1}, {"C5", 1}, {"A4", 2}, {"C5", 2}},
        {{"D5", 3}, {"B4", 1}, {"G4", 2}, {"-", 2}},
        {{"E5", 1}, {"E5", 1}, {"G5", 2}, {"C6", 2}, {"B5", 1}, {"A5", 1}},
        {{"G5", 2}, {"E5", 1}, {"C5", 1}, {"A4", 4}},
        {{"F5", 1}, {"F5", 1}, {"E5", 1}, {"D5", 1}, {"B4", 2}, {"D5", 2}},
        {{"C5", 6}, {"-", 2}},
    };
    // Eight bars over partB.
    const std::vector<Bar> tuneB{
        {{"A5", 2}, {"A5", 1}, {"G5", 1}, {"F5", 2}, {"A5", 2}},
        {{"G5", 3}, {"F5", 1}, {"D5", 4}},
        {{"E5", 1}, {"F5", 1}, {"G5", 1}, {"E5", 1}, {"C6", 2}, {"G5", 2}},
        {{"A5", 2}, {"G5", 1}, {"E5", 1}, {"C5", 4}},
        {{"F5", 1}, {"G5", 1}, {"A5", 1}, {"F5", 1}, {"C6", 2}, {"A5", 2}},
        {{"B5", 2}, {"A5", 1}, {"G5", 1}, {"D5", 4}},
        {{"E5", 2}, {"G5", 2}, {"C6", 2}, {"E6", 2}},
        {{"D6", 3}, {"B5", 1}, {"G5", 1}, {"F5", 1}, {"D5", 2}},
    };
    // Four bars over the coda.
    const std::vector<Bar> tuneCoda{
        {{"C6", 2}, {"A5", 2}, {"F5", 2}, {"A5", 2}},
        {{"B5", 2}, {"G5", 2}, {"D5", 2}, {"B5", 2}},
        {{"C6", 4}, {"G5", 2}, {"E5", 2}},
        {{"C5", 6}, {"-", 2}},
    };

    // Channel 9 is the General MIDI percussion channel.
    enum Channel { Melody = 0, Keys = 1, Bass = 2, Counter = 3, Drums = 9 };
    // Five tracks, matching the count written in the header. Melody and Counter share the melody
    // track.
    MidiTrack tempo, melody, keys, bass, drums;
    // Meta 0x03 is a track name.
    tempo.Meta(0, 0x03, "Macaren2");
    tempo.Meta(0, 0x58, QByteArray("\x04\x02\x18\x08", 4)); // 4/4
    const quint32 usPerQuarter = 500000;                   // 120 beats a minute
    // Meta 0x51 takes microseconds per quarter as three big-endian bytes; Bytes masks each shift
    // to one byte, so 500000 becomes 07 A1 20.
    tempo.Meta(0, 0x51, Bytes({static_cast<int>(usPerQuarter >> 16), static_cast<int>(usPerQuarter >> 8), static_cast<int>(usPerQuarter)}));
    melody.Meta(0, 0x03, "Melody");
    keys.Meta(0, 0x03, "Keys");
    bass.Meta(0, 0x03, "Bass");
    drums.Meta(0, 0x03, "Drums");
    // Channel setup happens at tick 0, before any note on the same track. Sorting by order places
    // it ahead of note-ons at that tick.
    melody.Program(0, Melody, 12);  // marimba
    melody.Program(0, Counter, 73); // flute
    keys.Program(0, Keys, 4);       // electric piano
    bass.Program(0, Bass, 33);      // finger bass
    // Controller 7 sets channel volume.
    melody.Control(0, Melody, 7, 110);
    melody.Control(0, Counter, 7, 96);
    keys.Control(0, Keys, 7, 78);
    bass.Control(0, Bass, 7, 100);
    drums.Control(0, Drums, 7, 92);

    // A running bar counter shared with accompany. Reading it between calls gives each section's
    // start tick.
    quint32 bar = 0;
    // Lays out bass, off-beat keys and drums for each chord bar, advancing bar; crash adds a
    // cymbal on a section's first bar.
    auto accompany = [&](const std::vector<Chord>& chords, bool crash) {
        for (size_t i = 0; i < chords.size(); ++i, ++bar) {
            const quint32 start = bar * kBar;
            for (int half = 0; half < 2; ++half) {
                // The second half uses the second chord when there is one. For {"Dm", "G"}, beats
                // three and four play G.
                const char* name = half == 1 && chords[i].second ? chords[i].second : chords[i].first;
                const std::vector<int> t = triad(name);
                // Half 0 starts on beat one and half 1 on beat three, 960 ticks later.
                const quint32 at = start + half * 2 * kQuarter;
                // Bass: root, fifth, with a bounce on the "and" of two.
                bass.Note(at, kQuarter - 40, Bass, t[0] - 12, 100);
                // The fifth comes on the next beat (+480) and the root returns on its "and"
                // (+720).
                bass.Note(at + kQuarter, kEighth - 20, Bass, t[2] - 12, 84);
                bass.Note(at + kQuarter + kEighth, kEighth - 20, Bass, t[0] - 12, 80);
                // Keys: chord stabs on the off-beats.
                for (int beat = 0; beat < 2; ++beat)
                    for (int key : t)
                        keys.Note(at + beat * kQuarter + kEighth, kEighth - 30, Keys, key + 12, 70);
            }
            // Drums: kick on one and three, snare on two and four, hats on
            // every eighth.
            for (int beat = 0; beat < 4; ++beat) {
                const quint32 at = start + beat * kQuarter;
                // Even beats (one and three) get key 36; odd beats get key 38 at a lower velocity.
                drums.Note(at, 60, Drums, beat % 2 == 0 ? 36 : 38, beat % 2 == 0 ? 104 : 92);
                drums.Note(at, 40, Drums, 42, 64);
                drums.Note(at + kEighth, 40, Drums, 42, 48);
            }
            // Every call passes true, so each section opens with a crash on its first bar.
            if (crash && i == 0)
                drums.Note(start, 120, Drums, 49, 90);
        }
    };
    // Writes a tune onto the melody track from tick from, on the given channel, with a semitone
    // transpose.
    auto play = [&](quint32 from, const std::vector<Bar>& tune, int channel, int transpose, int velocity) {
        quint32 at = from;
        for (const Bar& b : tune) {
            for (const Step& step : b) {
                // Two eighths make 480 ticks.
                const quint32 len = step.eighths * kEighth;
                if (step.note[0] != '-')
                    melody.Note(at, len - 24, channel, Key(step.note) + transpose, velocity);
                at += len;
            }
        }
    };

    accompany(intro, true);
    // The intro filled 2 bars, so part A starts at 3840.
    const quint32 a1 = bar * kBar;
    accompany(partA, true);
    const quint32 b1 = bar * kBar;
    accompany(partB, true);
    const quint32 a2 = bar * kBar;
    accompany(partA, true);
    const quint32 c1 = bar * kBar;
    accompany(coda, true);
    // 30 bars give 57600 ticks; at 500000 µs per 480-tick quarter, that is 60 seconds.
    const quint32 end = bar * kBar;

    play(a1, tuneA, Melody, 0, 100);
    play(b1, tuneB, Counter, 0, 96);
    play(a2, tuneA, Melody, 0, 100);
    play(a2, tuneA, Counter, 12, 60); // the flute doubles an octave up the second time
    play(c1, tuneCoda, Melody, 0, 100);
    play(c1, tuneCoda, Counter, 0, 70);

    // Header: length 6, format 1, 5 tracks, division 480. The track count must match the Chunk
    // calls below.
    QByteArray file("MThd");
    PutBE32(file, 6);
    PutBE16(file, 1);
    PutBE16(file, 5);
    PutBE16(file, kQuarter);
    // Every track is padded to the same end tick.
    file += tempo.Chunk(end);
    file += melody.Chunk(end);
    file += keys.Chunk(end);
    file += bass.Chunk(end);
    file += drums.Chunk(end);
    return file;
}

// --- Pictures ------------------------------------------------------------------

// Pixel art: drawn without smoothing, so that the transparent colour never
// blends into the edges.
QImage Canvas(int w, int h, QColor background)
{
    // An opaque image filled with the colour that the caller treats as transparent.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

QByteArray Bmp(const QImage& image)
{
    // Converted to 8-bit RGB so that each pixel's channels can be read directly.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width();
    const int h = rgb.height();
    // Rows are padded to a multiple of 4 bytes: 16 pixels give 48 bytes, and 15 pixels would give
    // 48 instead of 45.
    const int stride = (w * 3 + 3) & ~3;
    QByteArray b("BM");
    // File size: the 14-byte file header, the 40-byte info header, then the pixel rows.
    PutU32(b, 14 + 40 + stride * h);
    PutU32(b, 0);
    PutU32(b, 14 + 40);
    PutU32(b, 40);
    PutU32(b, w);
    // A positive height means the rows are stored bottom-up, which is why the loop below starts at
    // the last row.
    PutU32(b, h);
    PutU16(b, 1);
    PutU16(b, 24);
    // No compression.
    PutU32(b, 0);
    PutU32(b, stride * h);
    PutU32(b, 2835);
    PutU32(b, 2835);
    PutU32(b, 0);
    PutU32(b, 0);
    // Rows go bottom-up, each pixel in blue, green, red order, followed by zero padding.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < w; ++x) {
            const QRgb p = rgb.pixel(x, y);
            row.append(char(qBlue(p)));
            row.append(char(qGreen(p)));
            row.append(char(qRed(p)));
        }
        row.append(QByteArray(stride - row.size(), '\0'));
        b += row;
    }
    return b;
}

// A Windows cursor file with one 32 x 32 image in 32-bit colour with alpha,
// plus the AND mask older readers use.
QByteArray Cur(const QImage& image, int hotX, int hotY)
{
    // ARGB so the alpha channel can be read. Width and height are both taken as n, so the image
    // must be square.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int n = argb.width();
    QByteArray pixels;
    // The colour rows are stored bottom-up as blue, green, red, alpha.
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            const QRgb p = argb.pixel(x, y);
            pixels.append(char(qBlue(p)));
            pixels.append(char(qGreen(p)));
            pixels.append(char(qRed(p)));
            pixels.append(char(qAlpha(p)));
        }
    // Mask rows hold 1 bit per pixel, padded to 4 bytes: 32 pixels give 4 bytes.
    const int maskStride = ((n + 31) / 32) * 4;
    QByteArray mask;
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < n; ++x)
            if (qAlpha(argb.pixel(x, y)) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        mask += row;
    }
    QByteArray dib;
    PutU32(dib, 40);
    PutU32(dib, n);
    // The height is doubled because the image data holds the colour rows followed by the mask.
    PutU32(dib, n * 2);
    PutU16(dib, 1);
    PutU16(dib, 32);
    PutU32(dib, 0);
    PutU32(dib, pixels.size() + mask.size());
    PutU32(dib, 0);
    PutU32(dib, 0);
    PutU32(dib, 0);
    PutU32(dib, 0);
    dib += pixels + mask;

    QByteArray b;
    PutU16(b, 0);
    PutU16(b, 2); // cursor
    // Header: reserved 0, type 2, one image.
    PutU16(b, 1);
    // Width and height each take one byte, so n must be below 256.
    b.append(char(n));
    b.append(char(n));
    b.append(char(0));
    b.append(char(0));
    // In a cursor entry, these two fields hold the hot spot.
    PutU16(b, hotX);
    PutU16(b, hotY);
    PutU32(b, dib.size());
    // The image data follows the 6-byte header and the single 16-byte entry.
    PutU32(b, 6 + 16);
    return b + dib;
}

// Each row string is drawn until its terminator, so rows may be shorter than the image. '.' and
// space leave the background showing, and every other character is coloured through colour at
// offset (ox, oy).
void Pixels(QImage& image, const std::vector<const char*>& rows, const std::function<QColor(char)>& colour, int ox = 0, int oy = 0)
{
    for (size_t y = 0; y < rows.size(); ++y)
        for (int x = 0; rows[y][x]; ++x) {
            const char c = rows[y][x];
            if (c == '.' || c == ' ')
                continue;
            image.setPixelColor(ox + x, oy + static_cast<int>(y), colour(c));
        }
}

// Folder of maps: a manila folder with a small blue-green map on it.
// Transparent colour: pure red.
QImage FolderIcon()
{
    // The pure red background is the transparent colour, so no drawing colour may equal it.
    QImage image = Canvas(16, 16, QColor(255, 0, 0));
    Pixels(image, {
        "................",
        "................",
        ".kkkkk..........",
        "kyyyyyk.........",
        "kyyyyyykkkkkkkk.",
        "kyyyyyyyyyyyyyyk",
        "kwwwwwwwwwwwwwwk",
        "kwbbbbbbbbbbbbwk",
        "kwbbgggbbbbbbbwk",
        "kwbgggggbbbggbwk",
        "kwbbggggbbgggbwk",
        "kwbbbggbbbbggbwk",
        "kwbbbbbbbbbbbbwk",
        "kwwwwwwwwwwwwwwk",
        ".kkkkkkkkkkkkkk.",
        "................",
    }, [](char c) {
        switch (c) {
        case 'k': return QColor(0x5a, 0x44, 0x10);
        case 'y': return QColor(0xf2, 0xc9, 0x4c);
        case 'w': return QColor(0xf8, 0xdc, 0x80);
        case 'b': return QColor(0x5b, 0x9b, 0xd5);
        case 'g': return QColor(0x4c, 0xa8, 0x4c);
        default: return QColor(0x80, 0x80, 0x80);
        }
    });
    return image;
}

// Hotspot file: a page with a red outlined region. Transparent: black.
QImage HotspotFileIcon()
{
    // The black background is the transparent colour, and the dark frame is kept off pure black.
    QImage image = Canvas(16, 16, QColor(0, 0, 0));
    Pixels(image, {
        "..gggggggg......",
        "..gwwwwwwwgg....",
        "..gwwwwwwwgwg...",
        "..gwwwwwwwggggg.",
        "..gwwwwwwwwwwwg.",
        "..gwwrrrrwwwwwg.",
        "..gwrwwwwrrwwwg.",
        "..gwrwwwwwwrwwg.",
        "..gwwrwwwwwrwwg.",
        "..gwwrwwwwrwwwg.",
        "..gwwwrrrrwwwwg.",
        "..gwwwwwwwwwwwg.",
        "..gwuuuuuuuuwwg.",
        "..gwwwwwwwwwwwg.",
        "..gwuuuuuwwwwwg.",
        "..ggggggggggggg.",
    }, [](char c) {
        switch (c) {
        case 'g': return QColor(0x40, 0x40, 0x48);
        case 'w': return QColor(0xfa, 0xfa, 0xf6);
        case 'r': return QColor(0xd0, 0x20, 0x20);
        case 'u': return QColor(0x90, 0x98, 0xa8);
        default: return QColor(0x80, 0x80, 0x80);
        }
    });
    return image;
}

// Picture file: a framed map picture. Transparent: black.
QImage PictureFileIcon()
{
    // Transparent black background. Characters not in the switch, such as 'l', fall through to
    // green.
    QImage image = Canvas(16, 16, QColor(0, 0, 0));
    Pixels(image, {
        "................",
        "................",
        "ffffffffffffffff",
        "fwwwwwwwwwwwwwwf",
        "fwbbbbbbbbbbbbwf",
        "fwbbbbbyybbbbbwf",
        "fwbbllbbybbbbbwf",
        "fwblllllbbbbbbwf",
        "fwbllllllbbblbwf",
        "fwbbllllbbblllwf",
        "fwbbbllbbbbbllwf",
        "fwbbbbbbbbbbbbwf",
        "fwwwwwwwwwwwwwwf",
        "ffffffffffffffff",
        "................",
        "................",
    }, [](char c) {
        switch (c) {
        case 'f': return QColor(0x40, 0x40, 0x48);
        case 'w': return QColor(0xfa, 0xfa, 0xf6);
        case 'b': return QColor(0x5b, 0x9b, 0xd5);
        case 'y': return QColor(0xf0, 0xd0, 0x40);
        default: return QColor(0x4c, 0xa8, 0x4c);
        }
    });
    return image;
}

// Zoom glyphs: two 16 x 16 images side by side (normal, disabled); the
// bottom left pixel's colour (magenta) is the transparent one.
QImage ZoomGlyph(bool in)
{
    // 32 × 16: the normal glyph on the left half, the disabled one on the right.
    QImage image = Canvas(32, 16, QColor(255, 0, 255));
    // The lens and handle span rows 1 to 14 once drawn at oy = 1, so row 15, including the
    // bottom-left key pixel, stays magenta.
    const std::vector<const char*> lens{
        "...kkkkk.......",
        "..kwwwwwk......",
        ".kwwwwwwwk.....",
        "kwwwwwwwwwk....",
        "kwwwwwwwwwk....",
        "kwwwwwwwwwk....",
        "kwwwwwwwwwk....",
        "kwwwwwwwwwk....",
        ".kwwwwwwwk.....",
        "..kwwwwwkhh....",
        "...kkkkk.hhh...",
        "..........hhh..",
        "...........hhh.",
        "............hh.",
    };
    std::vector<const char*> sign;
    // Leading empty strings skip rows. The plus has a vertical bar at columns 4 and 5 plus the
    // horizontal bar; the minus has the horizontal bar only.
    if (in)
        sign = {"", "", "", "....ss", "....ss", "..ssssss", "..ssssss", "....ss", "....ss"};
    else
        sign = {"", "", "", "", "", "..ssssss", "..ssssss"};
    auto normal = [](char c) {
        switch (c) {
        case 'k': return QColor(0x30, 0x30, 0x38);
        case 'w': return QColor(0xe8, 0xf2, 0xfc);
        case 'h': return QColor(0x7a, 0x4a, 0x1e);
        // 's' (the sign) falls through to the default blue.
        default: return QColor(0x10, 0x60, 0xb0);
        }
    };
    auto disabled = [](char c) {
        switch (c) {
        case 'k': return QColor(0x80, 0x80, 0x80);
        case 'w': return QColor(0xd8, 0xd8, 0xd8);
        case 'h': return QColor(0x98, 0x98, 0x98);
        default: return QColor(0xa8, 0xa8, 0xa8);
        }
    };
    // The lens is drawn first and the sign over it, shifted one pixel right. The disabled copy is
    // the same drawing 16 pixels right, in greys.
    Pixels(image, lens, normal, 1, 1);
    Pixels(image, sign, normal, 2, 1);
    Pixels(image, lens, disabled, 17, 1);
    Pixels(image, sign, disabled, 18, 1);
    return image;
}

// Cursors are drawn smooth on a transparent 32 x 32 image, white with a
// black outline so that they show on any background.
QImage CursorCanvas() { QImage image(32, 32, QImage::Format_ARGB32); image.fill(Qt::transparent); return image; }

// Antialiased white fill with a 1.4-pixel round black outline. The painter is destroyed on return,
// so callers can open another painter on the same image afterwards.
void OutlinedPath(QImage& image, const QPainterPath& path, QColor fill = Qt::white)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

// A hand pointing up with the index finger; hot spot at the fingertip.
QImage PointingHand()
{
    // Path coordinates are in pixels on the 32 × 32 canvas. The fingertip arc tops out near y =
    // 1.6 between x = 10.5 and 14.5, where MakePictures places the hot spot (12, 2).
    QImage image = CursorCanvas();
    QPainterPath hand;
    hand.moveTo(10.5, 3);
    hand.cubicTo(10.5, 1.2, 14.5, 1.2, 14.5, 3);
    hand.lineTo(14.5, 12);
    hand.cubicTo(14.5, 10.2, 18.5, 10.2, 18.5, 12);
    hand.lineTo(18.5, 13);
    hand.cubicTo(18.5, 11.2, 22.5, 11.2, 22.5, 13);
    hand.lineTo(22.5, 14);
    hand.cubicTo(22.5, 12.2, 26.5, 12.2, 26.5, 14);
    hand.lineTo(26.5, 21);
    hand.cubicTo(26.5, 25, 24.5, 28, 21, 29.5);
    hand.lineTo(13.5, 29.5);
    hand.cubicTo(11, 28, 7, 23, 4.5, 19);
    hand.cubicTo(3.5, 17.5, 5.5, 15.5, 7.5, 17);
    hand.lineTo(10.5, 19.5);
    hand.closeSubpath();
    OutlinedPath(image, hand);
    // A second painter draws the finger separations only after OutlinedPath's painter is gone; Qt
    // allows one active painter per image.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1.0));
    p.drawLine(QPointF(14.5, 12), QPointF(14.5, 17));
    p.drawLine(QPointF(18.5, 13), QPointF(18.5, 17.5));
    p.drawLine(QPointF(22.5, 14), QPointF(22.5, 18));
    return image;
}

// A closed hand holding on (dragging a hotspot).
QImage GrabbingHand()
{
    // The palm is a rounded rectangle at 7.5 to 25.5 in x and 10.5 to 25.5 in y.
    QImage image = CursorCanvas();
    QPainterPath hand;
    hand.addRoundedRect(QRectF(7.5, 10.5, 18, 15), 5, 5);
    QPainterPath fingers;
    for (int i = 0; i < 4; ++i)
        fingers.addRoundedRect(QRectF(8.5 + i * 4.2, 7.5, 4.2, 7), 2, 2);
    // United, so the outline follows only the outer edge of the fist.
    OutlinedPath(image, hand.united(fingers));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1.0));
    // Three lines mark the joins between the four fingers, at x = 8.5 + 4.2 × i.
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(8.5 + i * 4.2, 9), QPointF(8.5 + i * 4.2, 13));
    return image;
}

// Four arrows from the middle (moving or resizing).
QImage SizeAll()
{
    QImage image = CursorCanvas();
    QPainterPath arrows;
    // All four arrows radiate from this point. MakePictures sets the hot spot at (15, 15), the
    // pixel containing it.
    const QPointF c(15.5, 15.5);
    for (int q = 0; q < 4; ++q) {
        QPainterPath a;
        // An up arrow with its tip 13 pixels above the centre and a 3.2-wide shaft running down to
        // the centre.
        a.moveTo(0, -13);
        a.lineTo(5, -8);
        a.lineTo(1.6, -8);
        a.lineTo(1.6, 0);
        a.lineTo(-1.6, 0);
        a.lineTo(-1.6, -8);
        a.lineTo(-5, -8);
        a.closeSubpath();
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(90.0 * q);
        // Each copy is rotated 90° more about c. Uniting them gives one outline instead of
        // overlapping strokes.
        arrows = arrows.united(t.map(a));
    }
    QPainterPath hub;
    // The hub square fills the centre where the four shafts meet.
    hub.addRect(QRectF(c.x() - 1.6, c.y() - 1.6, 3.2, 3.2));
    OutlinedPath(image, arrows.united(hub));
    return image;
}

// A cross hair at (8, 8) and a small sign of the shape drawn.
QImage DrawCursor(const std::function<void(QPainterPath&)>& shape)
{
    // Crosshair lines are not antialiased, so they stay 1 pixel sharp; each spans pixels 1 to 15
    // around (8, 8).
    QImage image = CursorCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int c = 8;
    // White underlay, black line: visible on light and dark pictures.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(c, 1, c, 15);
    p.drawLine(1, c, 15, c);
    p.setPen(QPen(Qt::black, 1));
    // The black arms stop at 6 and restart at 10, leaving the centre open on the white underlay.
    p.drawLine(c, 1, c, 6);
    p.drawLine(c, 10, c, 15);
    p.drawLine(1, c, 6, c);
    p.drawLine(10, c, 15, c);
    // Ends the first painter before the second one opens on the same image.
    p.end();
    // The shape is drawn in the lower right, starting near x = 15.5, so it stays clear of the
    // crosshair.
    QPainterPath path;
    shape(path);
    QPainter q(&image);
    q.setRenderHint(QPainter::Antialiasing, true);
    // A wide white stroke under a thin black one, the same two-layer scheme as the crosshair.
    q.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    q.setBrush(Qt::NoBrush);
    q.drawPath(path);
    q.setPen(QPen(Qt::black, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    q.drawPath(path);
    return image;
}

// Editor tree bitmaps, 16 x 16; the transparent colour is white.
QImage EditorBitmap(const std::vector<const char*>& rows)
{
    // White is the transparent colour, which is why paper uses 'w', an off-white.
    QImage image = Canvas(16, 16, QColor(255, 255, 255));
    Pixels(image, rows, [](char c) {
        switch (c) {
        case 'k': return QColor(0x30, 0x30, 0x38);
        case 'b': return QColor(0x5b, 0x9b, 0xd5);
        case 'g': return QColor(0x4c, 0xa8, 0x4c);
        case 'r': return QColor(0xd0, 0x20, 0x20);
        case 'y': return QColor(0xf0, 0xc0, 0x30);
        case 'o': return QColor(0xff, 0x8c, 0x00);
        case 'w': return QColor(0xf4, 0xf4, 0xee); // paper: not the transparent white
        default: return QColor(0x80, 0x80, 0x80);
        }
    });
    return image;
}

// Each image is built and encoded in turn. The cursor hot spots passed here must match the
// drawings: (12, 2) at the fingertip, (8, 8) at the crosshair centre.
void MakePictures()
{
    WriteFile("Components/map.bmp", Bmp(FolderIcon()));
    WriteFile("Components/hsf2.bmp", Bmp(HotspotFileIcon()));
    WriteFile("Components/jpg.bmp", Bmp(PictureFileIcon()));
    WriteFile("Components/ZoomIn.bmp", Bmp(ZoomGlyph(true)));
    WriteFile("Components/ZoomOut.bmp", Bmp(ZoomGlyph(false)));
    WriteFile("pointer.cur", Cur(PointingHand(), 12, 2));

    // The component (root of the editor's tree): a map sheet with a
    // hotspot outline on it.
    WriteFile("editor/PICTOZONE.bmp", Bmp(EditorBitmap({
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kbbbbbbbbbbbbk.",
        ".kbbgggbbbbbbbk.",
        ".kbgggggbbbbbbk.",
        ".kbgrrrrrrrbbbk.",
        ".kbbrggggbrbbbk.",
        ".kbbrgggbbrbgbk.",
        ".kbbbrgbbbrggbk.",
        ".kbbbrrrrrrggbk.",
        ".kbbbbbbbbgggbk.",
        ".kbbbbbbbbbggbk.",
        ".kbbbbbbbbbbbbk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
    })));
    // A picture of the hotspot file.
    WriteFile("editor/IMAGE.bmp", Bmp(EditorBitmap({
        "................",
        "................",
        "kkkkkkkkkkkkkkkk",
        "kwwwwwwwwwwwwwwk",
        "kwbbbbbbbbbbbbwk",
        "kwbbbbbbbbbbbbwk",
        "kwbbgggbbbbbbbwk",
        "kwbgggggbbbbgbwk",
        "kwbggggggbbgggwk",
        "kwbbgggggbggggwk",
        "kwbbbggbbbbgggwk",
        "kwbbbbbbbbbbbbwk",
        "kwwwwwwwwwwwwwwk",
        "kkkkkkkkkkkkkkkk",
        "................",
        "................",
    })));
    // A hotspot: a red polygon.
    WriteFile("editor/HOTSPOT.bmp", Bmp(EditorBitmap({
        "................",
        "................",
        "....rrrr........",
        "...roooorr......",
        "..rooooooor.....",
        "..rooooooooor...",
        "...roooooooor...",
        "...rooooooooor..",
        "....rooooooooor.",
        "....roooooooor..",
        ".....rooooooor..",
        ".....roooorrr...",
        "......rrrr......",
        "................",
        "................",
        "................",
    })));
    // The picture loaded in the editor: the picture with a yellow mark.
    WriteFile("editor/SELIMAGE.bmp", Bmp(EditorBitmap({
        "...........yy...",
        "..........yyyy..",
        "kkkkkkkkkkyyyykk",
        "kwwwwwwwwwwyywwk",
        "kwbbbbbbbbbbbbwk",
        "kwbbbbbbbbbbbbwk",
        "kwbbgggbbbbbbbwk",
        "kwbgggggbbbbgbwk",
        "kwbggggggbbgggwk",
        "kwbbgggggbggggwk",
        "kwbbbggbbbbgggwk",
        "kwbbbbbbbbbbbbwk",
        "kwwwwwwwwwwwwwwk",
        "kkkkkkkkkkkkkkkk",
        "................",
        "................",
    })));

    // Hot spot at the canvas centre (16, 16), inside the palm.
    WriteFile("editor/HANDGRAB.cur", Cur(GrabbingHand(), 16, 16));
    WriteFile("editor/SIZEALL.cur", Cur(SizeAll(), 15, 15));
    // Hot spot (8, 8) is the crosshair centre in DrawCursor, not the polygon.
    WriteFile("editor/DRAWPOLY.cur", Cur(DrawCursor([](QPainterPath& p) {
        p.moveTo(16.5, 16.5);
        p.lineTo(26.5, 14.5);
        p.lineTo(29.5, 24.5);
        p.lineTo(22.5, 22.5);
        p.lineTo(18.5, 28.5);
        p.closeSubpath();
    }), 8, 8));
    WriteFile("editor/DRAWELLIPSE.cur", Cur(DrawCursor([](QPainterPath& p) { p.addEllipse(QRectF(15.5, 16.5, 14, 10)); }), 8, 8));
    WriteFile("editor/DRAWRECT.cur", Cur(DrawCursor([](QPainterPath& p) { p.addRect(QRectF(15.5, 16.5, 14, 10)); }), 8, 8));
    WriteFile("editor/DRAWROUNDRECT.cur",
              Cur(DrawCursor([](QPainterPath& p) { p.addRoundedRect(QRectF(15.5, 16.5, 14, 10), 4, 4); }), 8, 8));
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication is constructed, because the platform is chosen then; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object exists before any QImage painting.
    QGuiApplication app(argc, argv);
    // Checked after construction; with a wrong argument count, Fail exits before anything is
    // written.
    if (argc != 2)
        Fail("usage: mediagen RESOURCES_FOLDER");
    // The folder argument is decoded from the local 8-bit encoding.
    gOut = QString::fromLocal8Bit(argv[1]);
    // Sounds, then music, then pictures. A failed write exits at once, leaving the earlier files
    // in place.
    WriteFile("Sounds/Whistle.wav", Whistle());
    WriteFile("Sounds/No2.wav", No2());
    WriteFile("Sounds/Applaude.wav", Applaude());
    WriteFile("Sounds/Sound10.wav", Sound10());
    WriteFile("Macaren2.mid", Macaren2());
    MakePictures();
    return 0;
}
