// The "Error" box of a fatal error, on a real X display: the program ends at once on a signal
// while the box is up, and the box never stays behind it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "Process.h"
#include "XClient.h"

using namespace std::chrono_literals;

namespace {

TEST(FatalError, ASignalWhileTheBoxIsUpEndsTheProgramAndTakesTheBoxWithIt) {
    struct Case {
        int signal;
        int status;
    };
    // One connection all along: the server resets when its last client goes.
    XClient x;
    // SIGKILL cannot be handled: the box notices that the program is gone.
    for (Case c : {Case{SIGTERM, 255}, Case{SIGINT, 255}, Case{SIGKILL, 128 + SIGKILL}}) {
        SCOPED_TRACE(strsignal(c.signal));
        ASSERT_EQ(x.findAnyWindow("Error"), 0u) << "a box from before is still up";
        Process p(requiredPath("KESTRUNE_THROWS_IN_INIT"));
        ASSERT_TRUE(waitUntil([&] { return !p.running() || x.findAnyWindow("Error") != 0; }, 30s))
            << "no box";
        ASSERT_TRUE(p.running()) << p.err();
        EXPECT_NE(p.err().find("init failed on purpose"), std::string::npos) << p.err();

        kill(p.pid(), c.signal);
        auto status = p.waitForExit(3s);
        ASSERT_TRUE(status.has_value()) << "the program did not end on the signal";
        EXPECT_EQ(*status, c.status);
        EXPECT_TRUE(waitUntil([&] { return x.findAnyWindow("Error") == 0; }, 3s))
            << "the box outlived the program";
    }
}

}  // namespace
