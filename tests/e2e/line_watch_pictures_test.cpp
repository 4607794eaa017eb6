// trimbora-line --watch --pictures: each shot taken drawn as trimbora-look --qc draws that record
// of the watch's output, pixel for pixel, at the watch's own QC thresholds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "look/png_view.h"
#include "picture/qc_marks.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora {
namespace {

namespace fs = std::filesystem;

// A shot of 12 channels of 500 samples, the channel `dead` all zero and `weak` `weakness` of its
// neighbours (0: none).
void put_shot(const fs::path& path, int shot, int dead, int weak, double weakness = 0.01) {
    testing::seg2_file file;
    file.strings = {"SAMPLE_INTERVAL 0.002"};
    for (int channel = 1; channel <= 12; ++channel) {
        std::vector<std::int32_t> values(500);
        const double scale = channel == dead ? 0 : channel == weak ? 1000 * weakness : 1000;
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<std::int32_t>(
                scale * std::sin(0.05 * static_cast<double>(i) + 0.3 * channel + shot) *
                std::exp(-0.004 * static_cast<double>(i)));
        file.traces.push_back(testing::int32_trace(values));
        file.traces.back().strings = {"CHANNEL_NUMBER " + std::to_string(channel)};
    }
    testing::write_bytes(path, testing::build_seg2(file));
}

bool same_pixels(const testing::png_view& a, const testing::png_view& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

int dead_shaded(const testing::png_view& p) {
    int count = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            count += p.dead_shade(x, y);
    return count;
}

TEST(WatchPictures, EachShotIsDrawnAsLookDrawsItWithQc) {
    testing::temp_dir dir;
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    fs::create_directories(dir / "line");
    put_shot(dir / "line" / "1001.dat", 1, 0, 0);
    put_shot(dir / "line" / "1002.dat", 2, 5, 0);
    put_shot(dir / "line" / "1003.dat", 3, 0, 8);
    const testing::run_result watch = testing::run_program(
        TRIMBORA_LINE_BINARY, dir.path,
        {"--watch", "--once", "--settle", "0.2", "-o", "out", "--pictures", "pictures", "line"});
    ASSERT_EQ(watch.status, 0) << watch.output;
    const std::vector<std::string> names = {"1001.record-1001.png", "1001.record-1002.png",
                                            "1001.record-1003.png"};
    // Nothing but the pictures: no temporary left beside them.
    EXPECT_EQ(testing::names_in(dir / "pictures"), names);
    for (const std::string& name : names)
        EXPECT_NE(watch.output.find("; drawn in " + ("pictures" / fs::path(name)).string()),
                  std::string::npos)
            << watch.output;
    EXPECT_NE(watch.output.find("dead 5"), std::string::npos) << watch.output;
    EXPECT_NE(watch.output.find("weak 8"), std::string::npos) << watch.output;

    const testing::run_result look = testing::run_program(TRIMBORA_LOOK_BINARY, dir.path,
                                                          {"--qc", "-o", "look", "out/1001.sgy"});
    ASSERT_EQ(look.status, 0) << look.output;
    for (const std::string& name : names) {
        const testing::png_view drawn(dir / "pictures" / name);
        const testing::png_view looked(dir / "look" / name);
        EXPECT_TRUE(same_pixels(drawn, looked)) << name;
    }
    // The marks are there: the dead channel of the second shot shaded, none in the first.
    EXPECT_EQ(dead_shaded(testing::png_view(dir / "pictures" / names[0])), 0);
    EXPECT_GT(dead_shaded(testing::png_view(dir / "pictures" / names[1])), 1000);
}

// A channel at a third of its neighbours is weak only at a threshold above the default tenth:
// the watch's own threshold is the picture's.
TEST(WatchPictures, TheWatchsThresholdsAreThePictures) {
    testing::temp_dir dir;
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    fs::create_directories(dir / "line");
    put_shot(dir / "line" / "1001.dat", 1, 0, 6, 0.3);
    const testing::run_result watch =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path,
                             {"--watch", "--once", "--settle", "0.2", "-o", "out", "--qc-weak",
                              "0.5", "--pictures", "pictures", "line"});
    ASSERT_EQ(watch.status, 0) << watch.output;
    EXPECT_NE(watch.output.find("weak 6"), std::string::npos) << watch.output;
    const std::string name = "1001.record-1001.png";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--qc", "--qc-weak", "0.5", "-o", "weak", "out/1001.sgy"},
          std::vector<std::string>{"--qc", "-o", "default", "out/1001.sgy"}}) {
        const testing::run_result look = testing::run_program(TRIMBORA_LOOK_BINARY, dir.path, args);
        ASSERT_EQ(look.status, 0) << look.errors;
    }
    const testing::png_view drawn(dir / "pictures" / name);
    EXPECT_TRUE(same_pixels(drawn, testing::png_view(dir / "weak" / name)));
    EXPECT_FALSE(same_pixels(drawn, testing::png_view(dir / "default" / name)));
    // The weak channel's mark is in the watch's picture: more of the weak colour than in the
    // picture at the default threshold.
    const auto weak_coloured = [](const testing::png_view& p) {
        int count = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                count += p.shows(x, y, look::mark_of(qc::trace_flag::weak).shade);
        return count;
    };
    EXPECT_GT(weak_coloured(drawn), weak_coloured(testing::png_view(dir / "default" / name)) + 100);
}

TEST(WatchPictures, AFolderThatCannotBeMadeIsRefused) {
    testing::temp_dir dir;
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    fs::create_directories(dir / "line");
    testing::write_text(dir / "taken", "a file, not a folder\n");
    const testing::run_result watch = testing::run_program(
        TRIMBORA_LINE_BINARY, dir.path,
        {"--watch", "--once", "--settle", "0.2", "--pictures", "taken/pictures", "line"});
    EXPECT_EQ(watch.status, 3) << watch.output;
    EXPECT_NE(watch.output.find("taken/pictures"), std::string::npos) << watch.output;
}

}  // namespace
}  // namespace trimbora
