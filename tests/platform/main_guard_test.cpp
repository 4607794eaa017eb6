// What escapes a program's body ends it through the handler for its kind, with that handler's
// status, instead of aborting.
#include "platform/main_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace trimbora::platform {
namespace {

struct escape_case {
    const char* name;
    std::function<int()> body;
    int status;              // what guard_main gives
    std::string handled_by;  // "", "out_of_memory", or "failed: WHAT" ("failed: null")
};

TEST(MainGuard, EachEscapeEndsInItsHandlerWithItsStatus) {
    const std::vector<escape_case> cases = {
        {"a body that returns", [] { return 7; }, 7, ""},
        {"bad_alloc", []() -> int { throw std::bad_alloc(); }, -1, "out_of_memory"},
        {"a kind of bad_alloc", []() -> int { throw std::bad_array_new_length(); }, -1,
         "out_of_memory"},
        {"runtime_error", []() -> int { throw std::runtime_error("disk on fire"); }, 5,
         "failed: disk on fire"},
        {"length_error", []() -> int { throw std::length_error("too long"); }, 5,
         "failed: too long"},
        {"no std::exception", []() -> int { throw 42; }, 5, "failed: null"},
    };
    for (const escape_case& c : cases) {
        std::string handled_by;
        const int status = guard_main(
            c.body,
            [&] {
                handled_by = "out_of_memory";
                return -1;
            },
            [&](const char* what) {
                handled_by = std::string("failed: ") + (what ? what : "null");
                return 5;
            });
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(handled_by, c.handled_by) << c.name;
    }
}

}  // namespace
}  // namespace trimbora::platform
