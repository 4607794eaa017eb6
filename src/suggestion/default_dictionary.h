#pragma once

// The default dictionary, examples/segykeyw.ord, built into the program so that suggestions work
// without an installed copy.
namespace trimbora::suggestion {

extern const char* const default_dictionary_text;

}  // namespace trimbora::suggestion
