#pragma once

#include <cstdint>
#include <string>

#include "platform/staged_output.h"

// The one way a program ends its staged output (see platform/staged_output.h): whether it keeps
// what it wrote is the program's to say; what that comes to is decided here, for every program
// alike, and handed back typed for the program to put in its own words.
namespace trimbora::platform {

enum class staged_end : std::uint8_t {
    committed,          // the output has its name (an empty file where no record was written)
    discarded,          // the temporary removed: the file keeps what it held
    kept_in_temporary,  // the rename failed: the whole output stays in `kept_in`
    failed,             // a close or the empty file's creation failed: the temporary removed
};

struct finished_output {
    staged_end end = staged_end::committed;
    staged_step failed = staged_step::none;  // of a rename or a failure
    int error_number = 0;
    std::string kept_in;  // kept_in_temporary: the temporary, which is left in place
};

// Keeps the output (`keep`) or discards it. A kept output that got no record (`any_record`
// false) leaves an existing file as it was and otherwise becomes an empty file. After a failed
// rename `out.temporary_path` is cleared, so that no later discard removes the temporary the
// program names.
finished_output finish_staged_output(staged_output& out, bool keep, bool any_record);

}  // namespace trimbora::platform
