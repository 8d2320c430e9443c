#pragma once
// The time source of everything whose outcome depends on time (timed zoom,
// countdowns, pauses), so tests can drive it by hand.

#include <QtGlobal>

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds on a steady scale; only differences mean anything.
    virtual qint64 NowMs() const = 0;
};

// The real clock.
IClock& SystemClock();

// A clock that moves only when told to.
class ManualClock final : public IClock {
public:
    qint64 NowMs() const override { return FNow; }
    void Advance(qint64 ms) { FNow += ms; }
    void Set(qint64 ms) { FNow = ms; }

private:
    qint64 FNow = 0;
};
