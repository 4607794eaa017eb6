// Opening, committing and discarding a staged output, the same on every system over the steps
// of platform/staged_output_steps.h.
#include "platform/staged_output.h"

#include <cerrno>
#include <string>

#include "platform/files.h"
#include "platform/path_names.h"
#include "platform/staged_output_steps.h"

namespace trimbora::platform {

namespace {

// Only appends to the target's path, so the temporary lands in the same folder and can take the
// target's name by a rename.
std::string temporary_name(const std::string& target, int attempt) {
    std::string name = target;
    name.append(".trimbora-").append(std::to_string(staging::process_number()));
    if (attempt > 1) name.append("-").append(std::to_string(attempt));
    name.append(".part");
    return name;
}

// A new temporary beside `target`; -1, with errno set, when the folder allows none.
int create_temporary(const std::string& target, std::string& temporary_path) {
    constexpr int most_attempts = 100;
    for (int attempt = 1; attempt <= most_attempts; ++attempt) {
        std::string candidate = temporary_name(target, attempt);
        const int descriptor = staging::create_new_file(candidate);
        if (descriptor >= 0) {
            temporary_path = std::move(candidate);
            return descriptor;
        }
        // Only a taken name is worth another attempt; any other error would meet the next name
        // too.
        if (errno != EEXIST) return -1;
    }
    // All 100 names were taken: errno is still EEXIST from the last attempt.
    return -1;
}

void write_in_place(staged_output& out) {
    out.in_place = true;
    out.descriptor = staging::open_in_place(out.final_path);
    out.error_number = out.descriptor < 0 ? errno : 0;
}

// Gives 0 or the errno of the close. The field is reset before the close, so a second call, as
// when a discard follows a commit, cannot close a number that has since been given to another
// file.
int close_descriptor(staged_output& out) {
    if (out.descriptor < 0) return 0;
    const int descriptor = out.descriptor;
    out.descriptor = -1;
    return close_file(descriptor) == 0 ? 0 : errno;
}

// Clearing the path makes temporary_exists() false, so a repeated call does nothing.
void remove_temporary(staged_output& out) {
    if (!out.temporary_exists()) return;
    staging::remove_file(out.temporary_path);
    out.temporary_path.clear();
}

}  // namespace

staged_output open_staged_output(const std::string& path) {
    staged_output out;
    out.final_path = path;
    out.target_path = path;
    staging::replaced_file replaced;
    // This may move target_path to the file that links lead to, so the steps below use target_path
    // and not `path`.
    switch (staging::examine_target(out, replaced)) {
        case staging::way::refused:
            return out;
        case staging::way::in_place:
            write_in_place(out);
            return out;
        case staging::way::staged:
            break;
    }
    // A name that ends in a separator names a folder, beside which nothing is staged.
    if (own_name_start(out.target_path) == out.target_path.size()) {
        out.error_number = EISDIR;
        return out;
    }
    out.descriptor = create_temporary(out.target_path, out.temporary_path);
    // The reason the temporary failed is dropped: error_number then tells how the open in place
    // went.
    if (out.descriptor < 0) {
        write_in_place(out);
        return out;
    }
    if (out.existed) staging::take_over(out.descriptor, replaced);
    return out;
}

staged_result commit_staged_output(staged_output& out) {
    // The close comes before the rename because a write error may show only here, and a file that
    // may be incomplete must not replace the target.
    if (const int error_number = close_descriptor(out); error_number != 0) {
        remove_temporary(out);
        return {staged_step::close, error_number};
    }
    // Nothing to rename: the output was written in place, or was committed or discarded before.
    if (!out.temporary_exists()) return {};
    if (const int error_number = staging::replace_file(out.temporary_path, out.target_path);
        error_number != 0)
        return {staged_step::rename, error_number};
    // The temporary's name is gone after the rename; with the path cleared, a later discard leaves
    // the committed file alone.
    out.temporary_path.clear();
    return {};
}

void discard_staged_output(staged_output& out) {
    static_cast<void>(close_descriptor(out));
    remove_temporary(out);
}

staged_result commit_empty_staged_output(staged_output& out) {
    // Asked before the discard, which clears the path that the answer comes from.
    const bool staged = out.temporary_exists();
    discard_staged_output(out);
    if (!staged || out.existed) return {};
    const int descriptor = staging::open_in_place(out.target_path);
    if (descriptor < 0) return {staged_step::create, errno};
    if (close_file(descriptor) != 0) return {staged_step::close, errno};
    return {};
}

}  // namespace trimbora::platform
