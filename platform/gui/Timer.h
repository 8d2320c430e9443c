#pragma once
// Timers as the windows use them: Enabled, Interval, OnTimer. Switching on
// a running timer does not restart it; changing the interval of a running
// timer starts its period anew. The ticking comes from a timer source: Qt's
// in the program, a hand-driven one in tests.

#include "core/Clock.h"

#include <functional>
#include <memory>
#include <vector>

class ITimerTicker {
public:
    virtual ~ITimerTicker() = default;
    // Calls fire every intervalMs until stopped; Start on a started ticker
    // starts it anew.
    virtual void Start(int intervalMs, std::function<void()> fire) = 0;
    virtual void Stop() = 0;
};

class ITimerSource {
public:
    virtual ~ITimerSource() = default;
    virtual std::unique_ptr<ITimerTicker> MakeTicker() = 0;
};

// Qt timers: they keep firing while modal dialogs run.
ITimerSource& QtTimers();

class TTimer {
public:
    explicit TTimer(ITimerSource& source = QtTimers());
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    int Interval() const { return FInterval; }
    void SetInterval(int intervalMs);
    // Runs guarded: an exception shows in the standard error box.
    std::function<void()> OnTimer;

private:
    void Fire();
    void Restart();

    std::unique_ptr<ITimerTicker> FTicker;
    bool FEnabled = false;
    int FInterval = 1000;
};

// A timer source and clock driven by hand: Advance moves time forward and
// fires every timer that falls due, in time order.
class ManualTimers final : public ITimerSource, public IClock {
public:
    ManualTimers();
    ~ManualTimers() override;
    std::unique_ptr<ITimerTicker> MakeTicker() override;
    qint64 NowMs() const override { return FNow; }
    void Advance(qint64 ms);
    // Timers currently started.
    int Running() const;

private:
    struct Entry;
    class Ticker;
    std::vector<Entry*> FEntries;
    qint64 FNow = 0;
    quint64 FSequence = 0;
};
