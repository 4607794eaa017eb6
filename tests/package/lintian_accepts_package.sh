#!/usr/bin/env bash
# The Debian package of this build, made as `make package` makes it, passes
# packaging/check-package: it holds what a user needs and lintian reports no error in it. Fails,
# never skips, without lintian or dpkg-shlibdeps.
#   lintian_accepts_package.sh BUILD_DIR
set -euo pipefail
build=$1
root="$(cd "$(dirname "$0")/../.." && pwd)"
for tool in lintian dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: tools/install-deps test"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
"$root/packaging/check-package" "$(ls "$work"/trimbora_*_"$(dpkg --print-architecture)".deb)"
