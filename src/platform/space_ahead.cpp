/*
 * Reserves a file's blocks a step ahead of its writes and frees the unused rest at the end.
 */
#include "platform/space_ahead.h"

#include "platform/files.h"

namespace trimbora::platform {

space_ahead start_space_ahead(int descriptor) {
    space_ahead space;
    space.reserves = descriptor >= 0 && reserving_space_pays(descriptor);
    return space;
}

void take_space_for(space_ahead& space, int descriptor, std::uint64_t bytes) {
    space.handed_over += bytes;
    // The first byte takes 0 to 64 MiB; the first one past that takes the next 64.
    if (!space.reserves || space.handed_over <= space.reserved_end) return;
    reserve_space_ahead(descriptor, space.reserved_end, space_ahead_step);
    space.reserved_end += space_ahead_step;
}

// Cutting the file to the size it already has drops only blocks past its end.
void give_back_space(const space_ahead& space, int descriptor) {
    std::uint64_t size = 0;
    if (space.reserved_end > 0 && regular_file_size(descriptor, size) && size < space.reserved_end)
        truncate_to(descriptor, size);
}

}  // namespace trimbora::platform
