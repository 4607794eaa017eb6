// The converter's words for what escapes a run, through the guard its main puts around it.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "platform/main_guard.h"
#include "run/messages.h"
#include "support/test_files.h"

namespace trimbora::run {
namespace {

// The outcome of a run becomes the return value: the body's own status when it returns, or
// whatever the matching report function returns after an exception. The console is captured by the
// two handlers and not by the body, because the body is a plain function pointer and only lambdas
// without captures convert to one.
int guarded(std::FILE* console, int (*body)()) {
    return platform::guard_main(
        body, [&] { return report_out_of_memory(console); },
        [&](const char* what) { return report_unexpected_failure(console, what); });
}

TEST(ConverterMainGuard, MemoryRunningOutInARunGetsTheMemoryLinesAndMinusOne) {
    testing::captured_console console;
    EXPECT_EQ(guarded(console.stream, []() -> int { throw std::bad_alloc(); }), -1);
    EXPECT_EQ(console.text(),
              "Unable to allocate necessary memory.\nFree up memory and try again.\n");
}

TEST(ConverterMainGuard, AnyOtherFailureIsNamedOnOneLineWithMinusOne) {
    testing::captured_console console;
    EXPECT_EQ(guarded(console.stream, []() -> int { throw std::runtime_error("no clock"); }), -1);
    // A thrown int carries no what() text, so the handler receives the stand-by words "an unknown
    // exception". Both failures write to the same console, which is why the expected text holds
    // two lines in this order.
    EXPECT_EQ(guarded(console.stream, []() -> int { throw 3; }), -1);
    EXPECT_EQ(console.text(),
              "Unexpected failure: no clock. Can not continue\n"
              "Unexpected failure: an unknown exception. Can not continue\n");
}

TEST(ConverterMainGuard, ARunThatReturnsKeepsItsStatusAndSaysNothingMore) {
    testing::captured_console console;
    // The status 8 differs from the -1 of both handlers, so it can only have come from the body.
    EXPECT_EQ(guarded(console.stream, [] { return 8; }), 8);
    EXPECT_EQ(console.text(), "");
}

}  // namespace
}  // namespace trimbora::run
