#!/usr/bin/env bash
# The outputs of the checksum surveys (every data format, both byte orders, odd sample counts,
# stacks, empty and full-length traces) against the listing committed in tests/golden. A change
# in any output byte fails here; a change meant to alter outputs updates the listing with it.
#   output_checksums_match.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source_dir=$2
got=$(mktemp)
trap 'rm -f "$got"' EXIT
"$source_dir/bench/output-checksums" "$build" >"$got"
diff -u "$source_dir/tests/golden/output-checksums.txt" "$got"
