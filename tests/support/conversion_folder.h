#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora::testing {

// A dictionary without rows: the converter reports every string and stores nothing from one.
inline constexpr const char* no_rows_dictionary = "* no rows: every string is reported\n";

// A scratch folder for whole runs of the converter, with the dictionary without rows.
class ConversionFolderTest : public ::testing::Test {
  protected:
    temp_dir dir;
    // Yesterday's conversion, which no mistake of today may touch.
    const std::vector<unsigned char> yesterday = std::vector<unsigned char>(5000, 0x42);

    void SetUp() override { write_text(dir / "segykeyw.ord", no_rows_dictionary); }
    // The folder's 1001.sgy: yesterday's conversion where `existed`, else no such file.
    void previous_output(bool existed) {
        if (existed)
            write_bytes(dir / "1001.sgy", yesterday);
        else
            std::filesystem::remove(dir / "1001.sgy");
    }
    void seg2(const std::string& name, const seg2_file& file) {
        write_bytes(dir / name, build_seg2(file));
    }
    run_result run(const std::vector<std::string>& args, const run_options& options = {}) {
        return run_trimbora(dir.path, args, options);
    }
};

}  // namespace trimbora::testing
