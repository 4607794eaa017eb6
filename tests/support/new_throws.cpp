// Preloaded into a program under test: the first allocation of the throwing operator new of at
// least TRIMBORA_NEW_THROWS_AT bytes throws what TRIMBORA_NEW_THROWS names ("bad_alloc",
// "runtime_error" with the text "no clock", or "int"), as a failure deep in a run would. Every
// other allocation is the C library's malloc, as the C++ library's own operator new does; the
// nothrow forms never throw, so that a program's nothrow allocations still succeed.
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

bool thrown = false;

void throw_if_due(std::size_t size) {
    const char* at = std::getenv("TRIMBORA_NEW_THROWS_AT");
    const char* what = std::getenv("TRIMBORA_NEW_THROWS");
    if (thrown || !at || !what || !*what || size < std::strtoull(at, nullptr, 10)) return;
    thrown = true;
    if (std::strcmp(what, "bad_alloc") == 0) throw std::bad_alloc();
    if (std::strcmp(what, "runtime_error") == 0) throw std::runtime_error("no clock");
    throw 3;
}

void* allocate(std::size_t size) noexcept {
    for (;;) {
        if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) return nullptr;
        handler();
    }
}

void* allocate_or_throw(std::size_t size) {
    throw_if_due(size);
    if (void* memory = allocate(size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate_or_throw(size);
}
void* operator new[](std::size_t size) {
    return allocate_or_throw(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
