/*
 * TTimer keeps Enabled and Interval and drives an ITimerTicker made by a source: QtTicker wraps a
 * QTimer, while ManualTimers keeps plain entries that it fires by hand in Advance. Each ticker
 * calls back into TTimer::Fire, which runs OnTimer guarded and only while enabled. A ManualTimers
 * ticker registers its entry with the owner when made and removes it when destroyed, so the owner
 * must outlive its tickers.
 */
#include "Timer.h"

#include "EventGuard.h"

#include <QTimer>
#include <algorithm>

namespace {

class QtTicker final : public ITimerTicker {
public:
    QtTicker()
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (FFire)
                FFire();
        });
    }
    void Start(int intervalMs, std::function<void()> fire) override
    {
        FFire = std::move(fire);
        FTimer.start(std::max(0, intervalMs));
    }
    void Stop() override { FTimer.stop(); }

private:
    QTimer FTimer;
    std::function<void()> FFire;
};

class QtTimerSource final : public ITimerSource {
public:
    std::unique_ptr<ITimerTicker> MakeTicker() override { return std::make_unique<QtTicker>(); }
};

} // namespace

ITimerSource& QtTimers()
{
    static QtTimerSource source;
    return source;
}

TTimer::TTimer(ITimerSource& source) : FTicker(source.MakeTicker()) {}

TTimer::~TTimer()
{
    FTicker->Stop();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    if (enabled)
        Restart();
    else
        FTicker->Stop();
}

void TTimer::SetInterval(int intervalMs)
{
    if (intervalMs == FInterval)
        return;
    FInterval = intervalMs;
    if (FEnabled)
        Restart();
}

void TTimer::Restart()
{
    // An interval of 0 stops the timer, as it always did.
    if (FInterval <= 0) {
        FTicker->Stop();
        return;
    }
    // Start replaces the ticker's callback and restarts its period, so an interval change starts
    // the period anew.
    FTicker->Start(FInterval, [this] { Fire(); });
}

void TTimer::Fire()
{
    GuardEvent([this] {
        if (FEnabled && OnTimer)
            OnTimer();
    });
}

// --- ManualTimers ------------------------------------------------------------

struct ManualTimers::Entry {
    bool Running = false;
    int Interval = 0;
    qint64 Due = 0;
    quint64 Order = 0; // start order breaks ties
    std::function<void()> Fire;
};

class ManualTimers::Ticker final : public ITimerTicker {
public:
    Ticker(ManualTimers& owner) : FOwner(owner) { FOwner.FEntries.push_back(&FEntry); }
    ~Ticker() override { std::erase(FOwner.FEntries, &FEntry); }
    void Start(int intervalMs, std::function<void()> fire) override
    {
        FEntry.Running = true;
        // Intervals below 1 become 1, so Advance always moves a fired entry's due time forward and
        // cannot loop forever on one instant.
        FEntry.Interval = std::max(1, intervalMs);
        FEntry.Due = FOwner.FNow + FEntry.Interval;
        // Each start takes a fresh sequence number, so among timers due at the same time the one
        // started earliest fires first.
        FEntry.Order = ++FOwner.FSequence;
        FEntry.Fire = std::move(fire);
    }
    void Stop() override { FEntry.Running = false; }

private:
    ManualTimers& FOwner;
    Entry FEntry;
};

ManualTimers::ManualTimers() = default;

ManualTimers::~ManualTimers() = default;

std::unique_ptr<ITimerTicker> ManualTimers::MakeTicker()
{
    return std::make_unique<Ticker>(*this);
}

int ManualTimers::Running() const
{
    return static_cast<int>(std::count_if(FEntries.begin(), FEntries.end(), [](const Entry* e) { return e->Running; }));
}

void ManualTimers::Advance(qint64 ms)
{
    const qint64 end = FNow + ms;
    for (;;) {
        // The next timer due, earliest first; firing may start, stop or
        // destroy timers, so the search starts over after each.
        Entry* next = nullptr;
        for (Entry* e : FEntries)
            if (e->Running && e->Due <= end &&
                (!next || e->Due < next->Due || (e->Due == next->Due && e->Order < next->Order)))
                next = e;
        if (!next)
            break;
        // The clock jumps to the due time before firing, so a handler reading NowMs sees the
        // moment it was due. Example: with interval 300 started at 0, Advance(1000) fires at 300,
        // 600 and 900, then leaves the clock at 1000.
        FNow = next->Due;
        next->Due += next->Interval;
        // Renumbering after firing puts a timer that just fired behind others that come due at the
        // same later time.
        next->Order = ++FSequence;
        const std::function<void()> fire = next->Fire; // the entry may go away while firing
        fire();
    }
    // A timer that advanced the clock itself may have gone past our end.
    FNow = std::max(FNow, end);
}
