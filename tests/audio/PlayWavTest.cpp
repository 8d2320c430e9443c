// Sound effects on the test device: whatever the file, PlayWav returns and
// the program goes on. (That they are heard is AudioOutputTest's part.)
#include "AudioTestMedia.h"

#include "audio/PlayWav.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

struct EffectCase {
    const char* Name;
    // Makes the file in dir and returns the name to play.
    QString (*Make)(const QString& dir);
};

std::ostream& operator<<(std::ostream& out, const EffectCase& c)
{
    return out << c.Name;
}

const EffectCase Cases[] = {
    {"Tone", [](const QString& dir) { return WriteMediaFile(dir, "tone.wav", ToneWave(440, 200)); }},
    {"Missing", [](const QString& dir) { return QDir(dir).filePath("missing.wav"); }},
    {"EmptyName", [](const QString&) { return QString(); }},
    {"EmptyFile", [](const QString& dir) { return WriteMediaFile(dir, "empty.wav", {}); }},
    {"Garbage",
     [](const QString& dir) { return WriteMediaFile(dir, "garbage.wav", QByteArray(4000, '\xA5') + "RIFF"); }},
    {"HeaderOnly", [](const QString& dir) { return WriteMediaFile(dir, "cut.wav", ToneWave(440, 200).left(44)); }},
    {"WaveCutShort",
     [](const QString& dir) { return WriteMediaFile(dir, "short.wav", ToneWave(440, 200).chopped(1001)); }},
    {"MidiFile", [](const QString& dir) { return WriteMediaFile(dir, "tune.wav", ShortTune()); }},
    {"Folder", [](const QString& dir) { return dir; }},
    {"NamedPipe", [](const QString& dir) { return MakeNamedPipe(dir, "pipe.wav"); }},
};

class PlayWavFile : public testing::TestWithParam<EffectCase> {};

TEST_P(PlayWavFile, ReturnsAtOnceWithoutError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = GetParam().Make(dir.path());
    // noexcept: an escaping exception would end the test program here.
    PlayWav(name);
    PlayWav(name); // and again while the first may still play
    QThread::msleep(30); // lets the mixer thread take it up
}

INSTANTIATE_TEST_SUITE_P(Files, PlayWavFile, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PlayWavCutting, RapidCallsFreeEachCutSound)
{
    // Every call frees the sound it cuts off while the mixer thread plays
    // it; AddressSanitizer watches for a sound freed too early.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tones[] = {WriteMediaFile(dir.path(), "a.wav", ToneWave(440, 300)),
                             WriteMediaFile(dir.path(), "b.wav", ToneWave(660, 300)),
                             QDir(dir.path()).filePath("missing.wav")};
    for (int i = 0; i < 60; ++i) {
        PlayWav(tones[i % 3]);
        if (i % 10 == 0)
            QThread::msleep(15);
    }
}

} // namespace
