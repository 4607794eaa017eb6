/*
 * Turns a failed read of a SEG-Y file into an error line and an exit status, and picks out the
 * failures after which the whole traces are still shown.
 */
#include "show/read_status.h"

#include "show/show_segy.h"

namespace trimbora::show {

bool shown_up_to_error(const segy::read_error& e) {
    return e.kind == segy::read_error_kind::header_cut_short ||
           e.kind == segy::read_error_kind::samples_cut_short;
}

int say_read_error(std::FILE* out, std::FILE* err, const segy::read_error& e,
                   const std::string& path) {
    std::fflush(out);
    std::fprintf(err, "trimbora-show: %s\n", segy::read_error_text(e, path).c_str());
    switch (e.kind) {
        // Ends as not whole like a cut trace, though shown_up_to_error is false for it.
        case segy::read_error_kind::too_short:
        case segy::read_error_kind::header_cut_short:
        case segy::read_error_kind::samples_cut_short:
            return status_not_whole;
        case segy::read_error_kind::cannot_open:
        case segy::read_error_kind::read_failed:
        case segy::read_error_kind::file_shrank:
        case segy::read_error_kind::unknown_format:
            return status_not_segy;
    }
    // Reached only when `kind` holds a value that names no enumerator.
    return status_not_segy;
}

}  // namespace trimbora::show
