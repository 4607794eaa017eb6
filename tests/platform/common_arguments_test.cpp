// The arguments every companion reads alike are known by their exact spelling only: a near miss
// is the program's own to refuse or take as a name.
#include "platform/common_arguments.h"

#include <gtest/gtest.h>

namespace trimbora::platform {
namespace {

struct argument_case {
    const char* argument;
    common_argument expected;
};

TEST(CommonArguments, AreKnownByTheirExactSpellingOnly) {
    const argument_case cases[] = {
        {"--help", common_argument::help},       {"-h", common_argument::short_help},
        {"--version", common_argument::version}, {"--", common_argument::options_end},
        {"--Help", common_argument::other},      {"-help", common_argument::other},
        {"--help=1", common_argument::other},    {"--help ", common_argument::other},
        {"-H", common_argument::other},          {"--versio", common_argument::other},
        {"-v", common_argument::other},          {"---", common_argument::other},
        {"-", common_argument::other},           {"", common_argument::other},
        {"1001.dat", common_argument::other},
    };
    for (const argument_case& c : cases)
        EXPECT_EQ(common_argument_of(c.argument), c.expected) << '"' << c.argument << '"';
}

}  // namespace
}  // namespace trimbora::platform
