#pragma once

#include <exception>
#include <new>

namespace trimbora::platform {

// Runs a program's body and gives its exit status. An exception that escapes the body would end
// the process in std::terminate, an abort with no word of why; here it ends the program through
// `out_of_memory()` for std::bad_alloc, or `failed(what)` for any other (`what` is the
// exception's message, null when it is no std::exception). Each says the program's own line and
// gives its status.
template <typename Body, typename OutOfMemory, typename Failed>
int guard_main(Body&& body, OutOfMemory&& out_of_memory, Failed&& failed) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    } catch (const std::exception& e) {
        return failed(e.what());
    } catch (...) {
        return failed(nullptr);
    }
}

}  // namespace trimbora::platform
