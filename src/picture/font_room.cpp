#include "picture/font_room.h"

#include <sys/mman.h>

#include <new>

namespace trimbora::look {

void make_sure_fonts_have_room(std::size_t room) {
    // An address range without pages: it costs the system nothing, but counts against the
    // process's address space limit as fontconfig's own maps and allocations will.
    void* range =
        mmap(nullptr, room, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (range == MAP_FAILED) throw std::bad_alloc();
    munmap(range, room);
}

}  // namespace trimbora::look
