/*
 * Answers for a build that draws no pictures: each request gets a fixed reason, and nothing is
 * drawn.
 */
#include "line/watch_picture.h"

namespace trimbora::line {

bool pictures_drawn() {
    return false;
}

std::string draw_watched_shot(const std::string&, std::int32_t, const shot_marks&,
                              const std::string&, std::string&) {
    return "this trimbora-line draws no pictures";
}

void release_picture_caches() {}

}  // namespace trimbora::line
