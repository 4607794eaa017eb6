// Frees cairo's and fontconfig's process-wide caches once every test of the program has drawn,
// as trimbora-look does before it exits, so that the sanitizer build's leak check stays exact.
#include <gtest/gtest.h>

#include "picture/draw_record.h"

namespace {

struct release_caches : ::testing::Environment {
    void TearDown() override { trimbora::look::release_drawing_caches(); }
};

const auto* registered = ::testing::AddGlobalTestEnvironment(new release_caches);

}  // namespace
