/*
 * Turns the caller's two choices into one discard or commit, then sorts a failed commit by the
 * step that failed, since only a failed rename hands the temporary's path back.
 */
#include "platform/finish_staged_output.h"

#include <utility>

namespace trimbora::platform {

finished_output finish_staged_output(staged_output& out, bool keep, bool any_record) {
    if (!keep) {
        discard_staged_output(out);
        return {staged_end::discarded, staged_step::none, 0, {}};
    }
    const staged_result result =
        any_record ? commit_staged_output(out) : commit_empty_staged_output(out);
    if (result) return {};
    if (result.failed == staged_step::rename) {
        finished_output kept{staged_end::kept_in_temporary, result.failed, result.error_number,
                             std::move(out.temporary_path)};
        // A moved-from string has no guaranteed value, so it is emptied explicitly.
        out.temporary_path.clear();
        return kept;
    }
    return {staged_end::failed, result.failed, result.error_number, {}};
}

}  // namespace trimbora::platform
