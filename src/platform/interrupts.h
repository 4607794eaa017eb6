#pragma once

#include <string>

// The signals that ask a program to stop (SIGINT, SIGTERM, SIGHUP, SIGQUIT, and SIGPIPE when a
// reader of its output went away) only set a flag, so that the program can end at a point of
// its choosing: remove what it was writing, say so, and then end by the signal after all, so
// that the shell sees 128 + the signal's number. SIGXFSZ is ignored: a write beyond a file-size
// limit fails with EFBIG and is reported like any write failure.
//
// The handlers are installed without SA_RESTART, so a write blocked on a pipe or FIFO returns
// EINTR when a signal arrives, and the writer can look at the flag. The Windows form
// (interrupts_windows.cpp) takes the console's control events instead: Ctrl-C as SIGINT,
// Ctrl-Break as SIGBREAK, closing the console, logging off or shutting down as SIGTERM; the
// program ends with 128 + that number there.
namespace trimbora::platform {

void install_interrupt_handlers();

// 0, or the number of the first such signal that arrived.
int pending_interrupt();

// Restores the signal's default action and raises it again; the process ends as the signal ends
// it.
[[noreturn]] void end_by_signal(int signal_number);

// "SIGTERM" for SIGTERM: the name a line about the signal gives.
std::string signal_name(int signal_number);

// While it lives, the stopping signals reach the process's other threads and not the one that
// made it: a thread that waits for another's write (to a FIFO, which may block) leaves the signal
// to the writing thread, whose write then returns EINTR. The flag is the same for all threads.
class interrupts_elsewhere {
  public:
    interrupts_elsewhere();
    ~interrupts_elsewhere();
    interrupts_elsewhere(const interrupts_elsewhere&) = delete;
    interrupts_elsewhere& operator=(const interrupts_elsewhere&) = delete;

  private:
    alignas(8) unsigned char before_[128];  // the thread's signal mask before, a sigset_t
};

// Forgets a pending signal; for tests that raise one in their own process.
void clear_pending_interrupt();

}  // namespace trimbora::platform
