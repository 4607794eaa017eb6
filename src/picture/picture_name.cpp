/*
 * Names a picture after its input's stem, without directory or last extension.
 */
#include "picture/picture_name.h"

namespace trimbora::look {

std::string picture_name(const std::filesystem::path& file, std::int32_t record) {
    return file.stem().string() + ".record-" + std::to_string(record) + ".png";
}

}  // namespace trimbora::look
