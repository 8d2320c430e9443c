/*
 * The real clock: one SteadyClock, made on first use, counting milliseconds since then with
 * QElapsedTimer.
 */
#include "Clock.h"

#include <QElapsedTimer>

namespace {

class SteadyClock final : public IClock {
public:
    SteadyClock() { FTimer.start(); }
    qint64 NowMs() const override { return FTimer.elapsed(); }

private:
    QElapsedTimer FTimer;
};

} // namespace

IClock& SystemClock()
{
    static SteadyClock clock;
    return clock;
}
