#pragma once
// The background music of a game, on the main window's media player. The
// game and the quiz window's music check go through this interface, so
// tests can put a recording player in place of the real one.
//
// Every operation may raise EMCIDeviceError (no device, no such file, a
// device that is not open); the music rules swallow it: a game without
// music goes on.

#include "audio/MediaPlayer.h"

#include <QString>

class IMusicPlayer {
public:
    virtual ~IMusicPlayer() = default;
    virtual void SetFileName(const QString& fileName) = 0;
    virtual void Open() = 0;
    virtual void SetPosition(int ms) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual int Position() const = 0;
    virtual int Length() const = 0;
};

// The program's media player seen through IMusicPlayer.
class TMediaPlayerMusic final : public IMusicPlayer {
public:
    explicit TMediaPlayerMusic(TMediaPlayer& player) : FPlayer(player) {}
    void SetFileName(const QString& fileName) override { FPlayer.SetFileName(fileName); }
    void Open() override { FPlayer.Open(); }
    void SetPosition(int ms) override { FPlayer.SetPosition(ms); }
    void Play() override { FPlayer.Play(); }
    void Stop() override { FPlayer.Stop(); }
    int Position() const override { return FPlayer.Position(); }
    int Length() const override { return FPlayer.Length(); }

private:
    TMediaPlayer& FPlayer;
};

// The music has been played to its end (Position at least Length).
bool MusicAtEnd(const IMusicPlayer& player);

// Opens fileName afresh (closing what is open) and plays it from the start.
void PlayMusicFromStart(IMusicPlayer& player, const QString& fileName);
