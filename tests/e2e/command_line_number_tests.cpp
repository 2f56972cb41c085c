// Numbers on the command line are refused unless finite and in range, with the range in the message.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {
struct RunResult {
    int status = 0;
    std::string output;
};

// The data folder does not exist and the run is limited to one frame, so an argument that is
// accepted by mistake cannot turn into a long game.
RunResult RunFling(const std::string& arguments) {
    const std::string command = std::string(FLING_BINARY) +
                                " --headless --frames 1 --assets " FLING_ASSET_DIR
                                " --data-dir /nonexistent-fling-data " +
                                arguments + " 2>&1";
    RunResult run;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    // The raw wait status, not an exit code; the test compares it with zero only. A pipe that
    // failed to open gives -1 with empty output, which then fails the search for the message.
    run.status = pipe ? pclose(pipe) : -1;
    return run;
}
}  // namespace

TEST(CommandLine, RefusesNumbersThatAreNotFiniteOrOutOfRange) {
    struct Case {
        const char* arguments;
        const char* bound;  // part of the message that names the accepted range
    };
    // The values sit where simple checks slip: NaN makes every ordered comparison false, and
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold.
    const Case cases[] = {
        {"--seconds nan", "from 0 to 10000000"},
        {"--seconds inf", "from 0 to 10000000"},
        {"--fixed-dt nan", "from 0.001 to 0.1"},
        {"--fixed-dt 0", "from 0.001 to 0.1"},
        {"--interstitial-interval nan", "from 0 to 86400"},
        {"--frame-time 1e9", "above 0 and up to 1"},
        {"--frame-time -1", "above 0 and up to 1"},
        {"--width 100000", "from 16 to 8192"},
        {"--seed -1", "from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "from 0 to 18446744073709551615"},
        {"--display 100000x100000", "W and H from 16 to 8192"},
        {"--display 20000x40000", "W and H from 16 to 8192"},
        {"--display 540x960@nan", "dpi above 0"},
        {"--display 540x960@400@0", "hz from 1 to 1000"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunFling(c.arguments);
        EXPECT_NE(run.status, 0) << c.arguments;
        // A nonzero status alone could come from the missing data folder, so the range text proves
        // that the number was the reason.
        EXPECT_NE(run.output.find(c.bound), std::string::npos) << c.arguments << ":\n" << run.output;
    }
}
