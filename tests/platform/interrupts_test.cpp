/*
 * Raises real signals to check how they are recorded and how the process then ends. Cases that end
 * a process or change how it treats a signal beforehand run in a forked child, which leaves by
 * _exit or by the signal and so never returns into the test framework. The parent judges it by its
 * wait status.
 */
#include "platform/interrupts.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trimbora::platform {
namespace {

class InterruptTest : public ::testing::TestWithParam<int> {};

TEST_P(InterruptTest, OnlySetsTheFlagThenEndsTheProcessByTheSignal) {
    const int signal_number = GetParam();
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(signal_number, SIG_DFL);
        // The default action is restored first, because a signal ignored on entry would stay
        // ignored.
        install_interrupt_handlers();
        ::raise(signal_number);
        if (pending_interrupt() != signal_number) ::_exit(1);
        ::raise(SIGINT == signal_number ? SIGTERM : SIGINT);  // a second one is not the first
        // The first signal must still be the one reported; exit status 2 tells this failure from
        // the first check's 1.
        if (pending_interrupt() != signal_number) ::_exit(2);
        end_by_signal(signal_number);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal_number);
}

INSTANTIATE_TEST_SUITE_P(Stopping, InterruptTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE));

TEST(Interrupts, AFileSizeLimitIsAWriteErrorNotTheEnd) {
    // Runs in the test process itself, with no signal raised.
    install_interrupt_handlers();
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    EXPECT_EQ(pending_interrupt(), 0);
}

TEST(Interrupts, ASignalTheCallerIgnoresStaysIgnored) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGHUP, SIG_IGN);
        // SIGHUP has to be ignored before this call, which leaves that choice in place.
        install_interrupt_handlers();
        ::raise(SIGHUP);
        ::_exit(pending_interrupt() == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Interrupts, NamesEachStoppingSignal) {
    EXPECT_EQ(signal_name(SIGINT), "SIGINT");
    EXPECT_EQ(signal_name(SIGTERM), "SIGTERM");
    EXPECT_EQ(signal_name(SIGHUP), "SIGHUP");
    EXPECT_EQ(signal_name(SIGQUIT), "SIGQUIT");
    EXPECT_EQ(signal_name(SIGPIPE), "SIGPIPE");
    EXPECT_EQ(signal_name(0), "signal 0");
}

}  // namespace
}  // namespace trimbora::platform
