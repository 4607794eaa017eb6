#pragma once

// Whether a thread may wait on a std::atomic for another's notify. libstdc++ before GCC 13 can
// lose the wake-up where the system has no futex, as in the MinGW-w64 build for Windows, and the
// waiting thread would never wake; programs then keep their work on one thread there.
namespace trimbora::platform {

#ifdef _WIN32
inline constexpr bool atomic_waits_wake = false;
#else
inline constexpr bool atomic_waits_wake = true;
#endif

}  // namespace trimbora::platform
