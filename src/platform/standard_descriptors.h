#pragma once

namespace trimbora::platform {

// Opens the null device on each of standard input, output and error that the program was
// started without, first thing in every main. Otherwise the first file a program opens takes the
// free descriptor, and its messages go into that file: `trimbora 1001 6 >&-` would print "No
// match found" lines into 1001.sgy. On Windows the same for a missing standard handle.
void open_missing_standard_descriptors();

}  // namespace trimbora::platform
