// A path's own name and a name inside a folder, by the platform's one rule: "/" everywhere, on
// Windows also "\" and a drive.
#include "platform/path_names.h"

#include <gtest/gtest.h>

#include <string>

namespace trimbora::platform {
namespace {

struct join_case {
    const char* folder;
    const char* path;    // whose own name goes into the folder
    const char* joined;  // what path_in_folder(folder, own_name(path)) gives
};

TEST(PathNames, PutAPathsOwnNameInsideAFolder) {
    const join_case cases[] = {
        {"outdir/", "data/1001.sgy", "outdir/1001.sgy"},
        {"/tmp/o", "/tmp/a/1001.sgy", "/tmp/o/1001.sgy"},
        {"", "a/1001.sgy", "1001.sgy"},
#if defined(_WIN32)
        {"outdir", "1001.sgy", "outdir\\1001.sgy"},
        {"Z:\\tmp\\outdir", "Z:\\tmp\\1001.sgy", "Z:\\tmp\\outdir\\1001.sgy"},
        {"Z:\\tmp\\outdir\\", "Z:1001.sgy", "Z:\\tmp\\outdir\\1001.sgy"},
        {"Z:", "a\\b/1001.sgy", "Z:1001.sgy"},
#else
        {"outdir", "1001.sgy", "outdir/1001.sgy"},
        // A backslash is part of a name here.
        {"out\\dir", "a\\1001.sgy", "out\\dir/a\\1001.sgy"},
#endif
    };
    for (const join_case& c : cases)
        EXPECT_EQ(path_in_folder(c.folder, own_name(c.path)), c.joined)
            << c.folder << " + " << c.path;
}

}  // namespace
}  // namespace trimbora::platform
