#pragma once

// The steps of a staged output (platform/staged_output.h) that each system takes its own way:
// staged_output.cpp holds what is done with them, staged_output_posix.cpp and
// staged_output_windows.cpp the steps themselves. A failed step leaves its reason in errno.
#include <cstdint>
#include <string>

#include "platform/staged_output.h"

namespace trimbora::platform::staging {

// How a name is written, by what stands at it now.
enum class way : std::uint8_t { refused, in_place, staged };

// What the temporary takes over from the file it replaces where the system has it: the mode,
// owner and group on POSIX systems. Windows hands nothing over.
struct replaced_file {
    std::uint32_t mode = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};

// Sets `out.target_path` to the file the name stands for and `out.existed`, and says how the
// file is written; for a refusal `out.error_number` says why. Fills `replaced` for an existing
// file that is staged.
way examine_target(staged_output& out, replaced_file& replaced);

// The file opened for writing, created when missing (read-write for all, less the umask), never
// truncated; -1 on failure.
int open_in_place(const std::string& name);

// A file created under a name nothing has yet; -1 on failure, with errno EEXIST when the name is
// taken.
int create_new_file(const std::string& name);

// Gives the new file on `descriptor` what `replaced` says, where the process may; a refusal
// leaves the file as created.
void take_over(int descriptor, const replaced_file& replaced);

// Moves `from` over `to`, replacing a file there: 0, or the errno of the failure.
int replace_file(const std::string& from, const std::string& to);

void remove_file(const std::string& name);

// The number of this process, which the names of its temporaries carry.
unsigned long process_number();

}  // namespace trimbora::platform::staging
