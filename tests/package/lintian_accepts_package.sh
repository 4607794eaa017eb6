#!/usr/bin/env bash
# The Debian package of this build, made as `make package` makes it, holds what a user needs
# (every installed program with its gzipped manual page, the default dictionary with its page, the
# copyright and changelog) and lintian reports no error in it. Fails, never skips, without lintian.
#   lintian_accepts_package.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in lintian dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: tools/install-deps test"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/trimbora_*_amd64.deb)
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/contents"
need() {
  grep -qx "$1" "$work/contents" || { echo "the package lacks $1"; cat "$work/contents"; exit 1; }
}
need /usr/share/trimbora/segykeyw.ord
need /usr/share/man/man5/segykeyw.ord.5.gz
need /usr/share/doc/trimbora/copyright
need /usr/share/doc/trimbora/changelog.gz
need /usr/bin/trimbora
for program in $(grep '^/usr/bin/.' "$work/contents"); do
  need "/usr/share/man/man1/$(basename "$program").1.gz"
done
lintian --fail-on error --info "$deb"
echo "lintian accepts $(basename "$deb"), programs: $(grep -c "^/usr/bin/." "$work/contents")"
