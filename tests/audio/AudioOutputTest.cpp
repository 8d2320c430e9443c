// Proof that effects and music reach the device. A child copy of this test
// program plays on SDL's disk driver, which writes every mixed sample to a
// file, and the parent examines those samples. A child, because SDL picks
// its driver when the device opens, once per process.
#include "AudioTestMedia.h"
#include "LoadedLibraries.h"

#include "audio/MediaPlayer.h"
#include "audio/PlayWav.h"

#include <QCoreApplication>
#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char ScenarioVariable[] = "ZARN_AUDIO_SCENARIO";
constexpr char MediaVariable[] = "ZARN_AUDIO_MEDIA";
constexpr char ChildTest[] = "AudioOutputChild.DISABLED_Scenario";

// The device mixes 44.1 kHz, 16-bit little-endian (on our machines), stereo.
constexpr int Rate = 44100;
constexpr int SilenceLevel = 256;

struct Sound {
    int LoudMs = 0;          // time with a sample above the silence level
    int Peak = 0;
    double FrequencyHz = 0;  // of the left channel, from its zero crossings
    double LastFrequencyHz = 0; // the same over the last 100 ms of sound
};

Sound Examine(const QByteArray& raw)
{
    Sound sound;
    const auto sample = [&](qsizetype index) { return int(qFromLittleEndian<qint16>(raw.constData() + 2 * index)); };
    const qsizetype frames = raw.size() / 4;
    qsizetype loud = 0;
    qsizetype crossings = 0;
    for (qsizetype i = 0; i < frames; ++i) {
        const int left = sample(2 * i);
        const int level = std::max(std::abs(left), std::abs(sample(2 * i + 1)));
        sound.Peak = std::max(sound.Peak, level);
        loud += level > SilenceLevel;
        crossings += i > 0 && sample(2 * (i - 1)) < 0 && left >= 0;
    }
    sound.LoudMs = static_cast<int>(loud * 1000 / Rate);
    if (loud > 0)
        sound.FrequencyHz = crossings * double(Rate) / loud;

    qsizetype end = frames;
    while (end > 0 && std::max(std::abs(sample(2 * (end - 1))), std::abs(sample(2 * end - 1))) <= SilenceLevel)
        --end;
    const qsizetype begin = std::max<qsizetype>(1, end - Rate / 10);
    qsizetype lastCrossings = 0;
    for (qsizetype i = begin; i < end; ++i)
        lastCrossings += sample(2 * (i - 1)) < 0 && sample(2 * i) >= 0;
    if (end > begin)
        sound.LastFrequencyHz = lastCrossings * double(Rate) / double(end - begin);
    return sound;
}

QString Media(const QString& dir, const char* name)
{
    return QDir(dir).filePath(QString::fromLatin1(name));
}

void WriteMedia(const QString& dir)
{
    WriteMediaFile(dir, "a440.wav", ToneWave(440, 300));
    WriteMediaFile(dir, "long440.wav", ToneWave(440, 2000));
    WriteMediaFile(dir, "b880.wav", ToneWave(880, 200));
    WriteMediaFile(dir, "tune.mid", ShortTune());
}

struct Scenario {
    const char* Name;
    const char* Driver;
    void (*Child)(const QString& media);  // in the child, with its own expectations
    void (*Check)(const Sound& sound);    // in the parent, on what the device got
};

std::ostream& operator<<(std::ostream& out, const Scenario& s)
{
    return out << s.Name;
}

const Scenario Scenarios[] = {
    {"Wave", "disk",
     [](const QString& media) {
         PlayWav(Media(media, "a440.wav"));
         QThread::msleep(700);
     },
     [](const Sound& sound) {
         EXPECT_GE(sound.LoudMs, 250);
         EXPECT_LE(sound.LoudMs, 450);
         EXPECT_NEAR(sound.FrequencyHz, 440, 22);
     }},
    {"NewEffectCutsTheOneBefore", "disk",
     [](const QString& media) {
         PlayWav(Media(media, "long440.wav"));
         PlayWav(Media(media, "b880.wav"));
         QThread::msleep(800);
     },
     [](const Sound& sound) {
         // Not cut, the 2 s tone would sound for all of the 800 ms. On a
         // busy machine the first may sound for a moment before the second
         // cuts it: what sounds last is the second.
         EXPECT_GE(sound.LoudMs, 150);
         EXPECT_LE(sound.LoudMs, 450);
         EXPECT_NEAR(sound.LastFrequencyHz, 880, 88);
     }},
    {"Midi", "disk",
     [](const QString& media) {
         TMediaPlayer player;
         player.SetFileName(Media(media, "tune.mid"));
         player.Open();
         player.Play();
         EXPECT_TRUE(WaitUntil([&] { return player.Mode() == TMPModes::mpStopped; }, 3000));
         QThread::msleep(200);
     },
     [](const Sound& sound) {
         EXPECT_GE(sound.LoudMs, 250);
         EXPECT_GE(sound.Peak, 2000);
     }},
    {"NoDevice", "no-such-driver",
     [](const QString& media) {
         PlayWav(Media(media, "a440.wav"));
         TMediaPlayer player;
         player.SetFileName(Media(media, "tune.mid"));
         try {
             player.Open();
             ADD_FAILURE() << "opened without a device";
         } catch (const EMCIDeviceError& error) {
             EXPECT_TRUE(error.Message().contains("no audio device")) << qPrintable(error.Message());
         }
         EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
     },
     nullptr},
};

class AudioOutput : public testing::TestWithParam<Scenario> {};

TEST_P(AudioOutput, ReachesTheDevice)
{
    QTemporaryDir media;
    ASSERT_TRUE(media.isValid());
    WriteMedia(media.path());
    const QString output = Media(media.path(), "device.raw");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(ScenarioVariable, GetParam().Name);
    environment.insert(MediaVariable, media.path());
    environment.insert("SDL_AUDIODRIVER", GetParam().Driver);
    environment.insert("SDL_DISKAUDIOFILE", output);
    environment.remove("SDL_DISKAUDIODELAY"); // write in real time, not as fast as it can
    RunTestInChild(QString::fromLatin1(ChildTest), environment);
    if (HasFatalFailure())
        return;

    if (GetParam().Check) {
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const Sound sound = Examine(file.readAll());
        SCOPED_TRACE(testing::Message() << "loud " << sound.LoudMs << " ms, peak " << sound.Peak << ", "
                                        << sound.FrequencyHz << " Hz");
        GetParam().Check(sound);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, AudioOutput, testing::ValuesIn(Scenarios),
                         [](const auto& info) { return std::string(info.param.Name); });

// Runs only in the child that the test above starts.
TEST(AudioOutputChild, DISABLED_Scenario)
{
    const QString name = qEnvironmentVariable(ScenarioVariable);
    const auto scenario = std::find_if(std::begin(Scenarios), std::end(Scenarios),
                                       [&](const Scenario& s) { return name == s.Name; });
    if (scenario == std::end(Scenarios))
        GTEST_SKIP() << "started without a scenario";
    scenario->Child(qEnvironmentVariable(MediaVariable));
}

} // namespace
