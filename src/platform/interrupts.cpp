/*
 * Turns the signals that stop a program into a flag that the program polls. The handler stores the
 * signal's number, pending_interrupt() reads it, and end_by_signal() lets the signal take its
 * default effect in the end. A thread that holds an interrupts_elsewhere leaves those signals to
 * the other threads, and the flag is shared by all of them.
 */
#include "platform/interrupts.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace trimbora::platform {

namespace {

// The one global of the program: a handler may do nothing else safely.
volatile sig_atomic_t pending_signal = 0;

extern "C" void note_interrupt(int signal_number) {
    if (pending_signal == 0) pending_signal = signal_number;
}

constexpr int stopping_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

}  // namespace

void install_interrupt_handlers() {
    struct sigaction action {};
    action.sa_handler = note_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (const int signal_number : stopping_signals) {
        // A signal the caller ignores (nohup's SIGHUP, a background job's SIGINT) stays ignored.
        struct sigaction before {};
        // A null new action changes nothing: the call only reads the present one.
        if (::sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal_number, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

int pending_interrupt() {
    return pending_signal;
}

std::string signal_name(int signal_number) {
    const char* abbreviation = sigabbrev_np(signal_number);
    if (!abbreviation) return "signal " + std::to_string(signal_number);
    return std::string("SIG") + abbreviation;
}

interrupts_elsewhere::interrupts_elsewhere() {
    // The header holds the mask as plain bytes; the build stops here where a sigset_t would not
    // fit in them.
    static_assert(sizeof(sigset_t) <= sizeof before_);
    sigset_t stopping;
    sigemptyset(&stopping);
    for (const int signal_number : stopping_signals)
        sigaddset(&stopping, signal_number);
    ::pthread_sigmask(SIG_BLOCK, &stopping, reinterpret_cast<sigset_t*>(before_));
}

// Puts the saved mask back whole, so a signal blocked before stays blocked. The mask belongs to a
// thread, so the object must end on the thread that made it.
interrupts_elsewhere::~interrupts_elsewhere() {
    ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(before_), nullptr);
}

void clear_pending_interrupt() {
    pending_signal = 0;
}

void end_by_signal(int signal_number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
    // A signal still blocked in this thread, as while an interrupts_elsewhere lives, would stay
    // pending at the raise instead of ending the process.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal_number);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal_number);
    // Only reached when the signal's default is not to end the process.
    std::_Exit(128 + signal_number);
}

}  // namespace trimbora::platform
