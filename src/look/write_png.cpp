#include "look/write_png.h"

#include <system_error>

namespace trimbora::look {

std::string write_png(cairo_surface_t* surface, const std::filesystem::path& path) {
    if (const cairo_status_t drawn = cairo_surface_status(surface); drawn != CAIRO_STATUS_SUCCESS)
        return std::string("cannot draw: ") + cairo_status_to_string(drawn);
    std::filesystem::path partial = path;
    partial += ".part";
    const cairo_status_t written = cairo_surface_write_to_png(surface, partial.c_str());
    std::error_code ignored;
    if (written != CAIRO_STATUS_SUCCESS) {
        std::filesystem::remove(partial, ignored);
        return std::string("cannot write ") + partial.string() + ": " +
               cairo_status_to_string(written);
    }
    std::error_code renamed;
    std::filesystem::rename(partial, path, renamed);
    if (renamed) {
        std::filesystem::remove(partial, ignored);
        return "cannot rename " + partial.string() + " to " + path.filename().string() + ": " +
               renamed.message();
    }
    return {};
}

}  // namespace trimbora::look
