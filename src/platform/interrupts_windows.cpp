// The Windows form of platform/interrupts.h. Windows has no stopping signals; a console sends
// control events instead, which a handler running on a thread of its own receives. Ctrl-C counts
// as SIGINT, Ctrl-Break as SIGBREAK, and closing the console window (or the user logging off, or
// the system shutting down) as SIGTERM: the handler sets the flag as a signal handler would, and
// the program ends as it ends after a signal, the previous output left as it was.
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/interrupts.h"

namespace trimbora::platform {

namespace {

// The one global of the program, shared with the control handler's thread.
volatile LONG pending_signal = 0;

BOOL WINAPI note_control_event(DWORD event) {
    int signal_number = 0;
    switch (event) {
        case CTRL_C_EVENT:
            signal_number = SIGINT;
            break;
        case CTRL_BREAK_EVENT:
            signal_number = SIGBREAK;
            break;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            signal_number = SIGTERM;
            break;
        default:
            return FALSE;
    }
    InterlockedCompareExchange(&pending_signal, signal_number, 0);
    // After a close, logoff or shutdown event Windows ends the process as soon as the handler
    // returns: it waits here (Windows allows a few seconds) while the program's own thread
    // removes its temporary and ends.
    if (signal_number == SIGTERM) Sleep(INFINITE);
    return TRUE;
}

}  // namespace

void install_interrupt_handlers() {
    SetConsoleCtrlHandler(note_control_event, TRUE);
}

int pending_interrupt() {
    return static_cast<int>(pending_signal);
}

void end_by_signal(int signal_number) {
    std::fflush(nullptr);
    std::_Exit(128 + signal_number);
}

std::string signal_name(int signal_number) {
    switch (signal_number) {
        case SIGINT:
            return "SIGINT";
        case SIGBREAK:
            return "SIGBREAK";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "signal " + std::to_string(signal_number);
    }
}

// Control events come on a thread of their own: no thread needs to keep them from itself.
interrupts_elsewhere::interrupts_elsewhere() : before_{} {}
interrupts_elsewhere::~interrupts_elsewhere() = default;

void clear_pending_interrupt() {
    pending_signal = 0;
}

}  // namespace trimbora::platform
