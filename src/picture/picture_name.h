#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace trimbora::look {

// The picture's file name: "1001.sgy" and record 1001 make "1001.record-1001.png".
std::string picture_name(const std::filesystem::path& file, std::int32_t record);

}  // namespace trimbora::look
