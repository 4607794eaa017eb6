// Blocks taken ahead of the writes: on a file system on a disk the file holds them at once; in
// memory (tmpfs) none are taken, since reserving there zero-fills every page the writes then fill
// again. The file systems are told apart here by /proc/mounts, not by the call under test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "support/test_files.h"

namespace trimbora::platform {
namespace {

namespace fs = std::filesystem;

// The type of the file system mounted on the longest mount point that holds `path`.
std::string mount_type(const fs::path& path) {
    const std::string wanted = fs::canonical(path).string();
    std::ifstream mounts("/proc/mounts");
    std::string line;
    std::string best_point;
    std::string best_type;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        fields >> device >> point >> type;
        const bool holds = wanted == point || point == "/" || wanted.starts_with(point + "/");
        if (holds && point.size() >= best_point.size()) {
            best_point = point;
            best_type = type;
        }
    }
    return best_type;
}

std::uint64_t blocks_of(int descriptor) {
    struct stat file {};
    EXPECT_EQ(::fstat(descriptor, &file), 0);
    return static_cast<std::uint64_t>(file.st_blocks);
}

// A new empty file in `folder`, 1 MiB reserved for it; the blocks it then holds.
std::uint64_t blocks_after_reserving(const fs::path& folder, bool& pays) {
    const fs::path name = folder / "reserved.out";
    const int descriptor = open_for_writing(name.string());
    EXPECT_GE(descriptor, 0) << name;
    if (descriptor < 0) return 0;
    pays = reserving_space_pays(descriptor);
    reserve_file_space(descriptor, 1 << 20);
    const std::uint64_t blocks = blocks_of(descriptor);
    close_file(descriptor);
    fs::remove(name);
    return blocks;
}

TEST(ReservingSpace, TakesNoPagesOnTmpfs) {
    if (!fs::is_directory("/dev/shm") || mount_type("/dev/shm") != "tmpfs")
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    const fs::path folder =
        fs::path("/dev/shm") / ("trimbora-reserve-" + std::to_string(::getpid()));
    fs::create_directory(folder);
    bool pays = true;
    EXPECT_EQ(blocks_after_reserving(folder, pays), 0u);
    EXPECT_FALSE(pays);
    fs::remove_all(folder);
}

TEST(ReservingSpace, PaysForAFileOnDiskAndNotForAPipe) {
    testing::temp_dir dir;
    bool pays = false;
    const std::uint64_t blocks = blocks_after_reserving(dir.path, pays);
    EXPECT_EQ(pays, mount_type(dir.path) != "tmpfs");
    // ext4 and xfs take the blocks at once; a file system without fallocate takes none.
    const std::string type = mount_type(dir.path);
    if (type == "ext4" || type == "xfs") {
        EXPECT_GE(blocks * 512, std::uint64_t{1} << 20);
    }
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_FALSE(reserving_space_pays(ends[1]));
    ::close(ends[0]);
    ::close(ends[1]);
}

}  // namespace
}  // namespace trimbora::platform
