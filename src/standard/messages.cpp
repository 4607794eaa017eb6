/*
 * Turns the two exceptions that can end a copy, segy::read_error and refusal, into one line on the
 * console and the exit status that goes with it. The caller's catch handlers pick the overload by
 * the exception's type and hand back the status. Nothing here cleans up or ends the program: the
 * staged output was dealt with while the exception left write_standard_copy, and ending by a
 * signal is left to the caller.
 */
#include "standard/messages.h"

#include <string>

#include "platform/error_text.h"
#include "platform/interrupts.h"
#include "platform/path_names.h"

namespace trimbora::standard {

int report(std::FILE* console, const segy::read_error& e, const std::string& file) {
    // The string returned by read_error_text lives until the end of the full expression, so its
    // c_str() stays valid through the fprintf call. Keeping only the pointer in a variable would
    // leave it dangling.
    std::fprintf(console, "trimbora-standard: %s\n", segy::read_error_text(e, file).c_str());
    return status_input_refused;
}

int report(std::FILE* console, const refusal& r, const std::string& in, const std::string& out) {
    switch (r.kind) {
        case refusal_kind::not_ibm:
            std::fprintf(console,
                         "trimbora-standard: %s: sample format code 5 (IEEE), not 1 (IBM): not a "
                         "SEG-Y file as trimbora writes it\n",
                         in.c_str());
            return status_input_refused;
        case refusal_kind::already_big_endian:
            std::fprintf(console,
                         "trimbora-standard: %s: already big-endian (standard) SEG-Y; no copy "
                         "made\n",
                         in.c_str());
            return status_input_refused;
        case refusal_kind::same_file:
            std::fprintf(console,
                         "trimbora-standard: %s and %s are the same file; the input is never "
                         "overwritten\n",
                         in.c_str(), out.c_str());
            // Counted as a command line error, not a failed output, because the names are compared
            // before OUT is opened.
            return status_usage;
        case refusal_kind::output_is_directory:
            // Besides the refusal, the line offers a path to use instead, made from OUT as the
            // folder and IN's own name.
            std::fprintf(console,
                         "trimbora-standard: %s is a directory; name the file to write, such as "
                         "%s\n",
                         out.c_str(),
                         platform::path_in_folder(out, platform::own_name(in)).c_str());
            return status_usage;
        case refusal_kind::cannot_open_output:
            std::fprintf(console, "trimbora-standard: cannot write %s: %s\n", out.c_str(),
                         platform::error_text(r.error_number).c_str());
            return status_output_failed;
        case refusal_kind::write_failed:
            std::fprintf(console, "trimbora-standard: cannot write %s: %s; %s is as it was\n",
                         out.c_str(), platform::error_text(r.error_number).c_str(), out.c_str());
            return status_output_failed;
        // This kind comes with r.kept filled in. The status is still that of a failed output,
        // since the data is whole but not under the name asked for.
        case refusal_kind::rename_failed:
            std::fprintf(console,
                         "trimbora-standard: cannot rename %s to %s: %s; the whole copy is kept "
                         "as %s\n",
                         r.kept.c_str(), out.c_str(), platform::error_text(r.error_number).c_str(),
                         r.kept.c_str());
            return status_output_failed;
        // error_number is a signal number here, so it goes through signal_name; error_text would
        // read it as an errno.
        case refusal_kind::interrupted:
            std::fprintf(console,
                         "trimbora-standard: stopped by %s; no copy made, %s is as it was\n",
                         platform::signal_name(r.error_number).c_str(), out.c_str());
            return status_output_failed;
    }
    // Reached only if kind holds a value that is none of the cases above; without it the function
    // would run off its end, which is undefined.
    return status_output_failed;
}

}  // namespace trimbora::standard
