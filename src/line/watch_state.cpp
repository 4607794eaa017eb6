/*
 * Small steps shared by the resuming and the polling of a watch, each working on the state or
 * output it is given. They turn a pending signal into an exception, send report lines out, and
 * look up a file's path and settings. The settings reader borrows the watch's single walk storage.
 */
#include "line/watch_state.h"

#include <cstdio>

#include "platform/interrupts.h"
#include "platform/path_names.h"
#include "platform/version.h"

namespace trimbora::line {

void stop_if_interrupted() {
    // Zero means that no signal is pending.
    if (const int signal_number = platform::pending_interrupt())
        throw watch_interrupted{signal_number};
}

void say(watch_state& s, const std::string& text) {
    say_message(s.account, "watch", text);
    // Flushed line by line, as a watch can run for hours and a buffered line would show late.
    std::fflush(s.account.out);
}

writer_options output_options(const line_options& options, const std::string& first_file) {
    return {.bytes = output_bytes::standard,
            .revision = options.revision,
            .ieee = options.ieee,
            .made = {.program = "trimbora-line",
                     .version = platform::version,
                     .first_file = first_file,
                     .files = 1}};
}

std::string path_of(const watch_state& s, const std::string& name) {
    return platform::path_in_folder(s.folder, name);
}

file_settings settings_of(watch_state& s, const std::string& path) {
    // The lent buffers are shared with the other walks, so the reader lives no longer than this
    // call.
    const survey::walk_buffers buffers = survey::lend(s.storage);
    seg2::seg2_reader reader(buffers.input, seg2::input_buffer_size, buffers.trace_pointers,
                             buffers.raw);
    return read_file_settings(reader, path);
}

void adopt_settings(watched_output& output, const file_settings& settings) {
    output.has_settings = true;
    output.sample_count = settings.sample_count;
    output.sample_interval = settings.sample_interval;
}

}  // namespace trimbora::line
