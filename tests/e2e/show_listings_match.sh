#!/usr/bin/env bash
# trimbora-show's listings (standard output, standard error and exit status) of a set of SEG-Y
# files, against the ones committed in tests/golden/show: every data format in both byte orders,
# shots of one trace, a standard copy in rev 1 and in rev 2, and files cut inside a trace's samples
# and inside a trace header. A change in any byte of a listing fails here.
#   show_listings_match.sh BUILD_DIR SOURCE_DIR [--write]   (--write records the listings anew)
set -euo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$2")
golden="$source_dir/tests/golden/show"
work="$(mktemp -d "${TMPDIR:-/tmp}/trimbora-show-listings.XXXXXX")"
trap 'rm -rf "$work"' EXIT

convert() {
  local name="$1" files="$2"
  shift 2
  mkdir "$work/$name"
  "$build/make_survey" --dir "$work/$name" --interval 1 --files "$files" "$@" >/dev/null
  cp "$source_dir/bench/segykeyw.ord" "$work/$name/segykeyw.ord"
  (cd "$work/$name" && "$build/trimbora" 1001 "$files" >/dev/null)
  mv "$work/$name/1001.sgy" "$work/$name.sgy"
  rm -rf "${work:?}/$name"
}

convert f1-big 3 --format 1 --order big --traces 5 --samples 1001 --strings 20
convert f2-little 2 --format 2 --traces 4 --samples 250 --strings 15
convert f3-big 3 --format 3 --order big --traces 7 --samples 998 --strings 20 --stack 3
convert f4-little 2 --format 4 --traces 3 --samples 16383 --strings 20
convert f5-big 2 --format 5 --order big --traces 6 --samples 777 --strings 20
convert one-trace-shots 4 --format 2 --traces 1 --samples 100 --strings 20
convert mixed 5 --formats 1,2,3,4,5 --orders little,big --traces 4 --samples 501 --strings 20
"$build/trimbora-standard" "$work/f3-big.sgy" "$work/standard-rev1.sgy" >/dev/null
"$build/trimbora-standard" --rev2 "$work/mixed.sgy" "$work/standard-rev2.sgy" >/dev/null
# Cut inside the last trace's samples, and inside the header of the third trace.
head -c "$(($(stat -c %s "$work/f1-big.sgy") - 1000))" "$work/f1-big.sgy" >"$work/cut-samples.sgy"
head -c $((3600 + 2 * (240 + 4 * 998) + 100)) "$work/standard-rev1.sgy" >"$work/cut-header.sgy"

failed=0
for sgy in "$work"/*.sgy; do
  name=$(basename "$sgy" .sgy)
  listing="$work/$name.txt"
  # The file's own folder differs from run to run: error lines name it as FILE.
  (cd "$work" && set +e && "$build/trimbora-show" "$name.sgy" >"$listing" 2>"$listing.err"
   echo "status $?" >>"$listing.err")
  cat "$listing.err" >>"$listing"
  if [ "${3:-}" = "--write" ]; then
    cp "$listing" "$golden/$name.txt"
  elif ! diff -u "$golden/$name.txt" "$listing"; then
    failed=1
  fi
done
if [ "${3:-}" != "--write" ] && [ "$(ls "$golden" | wc -l)" != "$(ls "$work"/*.sgy | wc -l)" ]; then
  echo "show_listings_match: tests/golden/show holds listings of files no longer made" >&2
  failed=1
fi
exit $failed
