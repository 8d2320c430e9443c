#include "GetURLFixture.h"

#include <atomic>
#include <memory>
#include <stdexcept>

namespace {

// A server that takes the request and says nothing: OnWaiting fires while
// the getter waits, and an exception from it ends the retrieval long
// before the stall time would.
TEST_F(GetURLTest, WaitingEventFiresWhileTheServerIsSilentAndCanEndTheWait)
{
    // The handler returns only when the server stops, after this body has
    // ended: it shares the flag, it does not borrow it.
    const auto answered = std::make_shared<std::atomic<bool>>(false);
    Serve([answered](const std::string&, LoopbackHttpServer::Connection& connection) {
        connection.WaitForStop(120000);
        *answered = true;
    });
    int waits = 0;
    Getter.OnWaiting = [&](TWIGetURL& sender) {
        EXPECT_TRUE(sender.Retrieving());
        if (++waits == 2)
            throw std::runtime_error("cancelled");
    };
    EXPECT_THROW(Getter.Fetch(), std::runtime_error);
    EXPECT_EQ(waits, 2);
    EXPECT_FALSE(*answered);
    EXPECT_FALSE(Getter.Retrieving());
}

} // namespace
