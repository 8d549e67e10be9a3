#!/usr/bin/env bash
# The ABI of the two shared libraries against the baseline committed here
# (abidw's description of each, as released): a change that can break a
# program built against it (abidiff's harmful changes: a type's size or
# layout, a function's parameters, a removed function) fails unless the
# library's soname changed with it. Added functions are compatible and
# pass, as are the changes abidiff deems harmless. Only the types and
# functions of the public headers count.
#
#   abi/check.sh            build the libraries (preset abi) and compare
#   abi/check.sh --update   build them and write the baseline anew (a release)
set -euo pipefail
cd "$(dirname "$0")/.."
update=false
[[ ${1:-} == --update ]] && update=true

cmake --preset abi >/dev/null
cmake --build --preset abi >/dev/null
headers=datelib/include/datelib
status=0
for rules in a b; do
  lib=$(readlink -f "build/abi/datelib/libdatelib-$rules.so")
  soname=$(objdump -p "$lib" | awk '$1 == "SONAME" { print $2 }')
  baseline=abi/libdatelib-$rules.abi
  if $update; then
    abidw --no-corpus-path --headers-dir "$headers" --out-file "$baseline" "$lib"
    echo "$baseline: written for $soname"
    continue
  fi
  [[ -f $baseline ]] || { echo "$baseline: no baseline (abi/check.sh --update at a release)" >&2; exit 1; }
  was=$(sed -n 's/.*soname=.\([^"'"'"']*\).*/\1/p' "$baseline" | head -n 1)
  if [[ $soname != "$was" ]]; then
    echo "libdatelib-$rules: soname $soname, the baseline's $was: a new major version, not compared"
    continue
  fi
  # abidiff's status is a bit mask: 1 and 2 its own errors, 4 a harmful
  # change, 8 an incompatible one (a function gone).
  set +e
  abidiff --headers-dir2 "$headers" --no-added-syms "$baseline" "$lib" >"build/abi/libdatelib-$rules.diff"
  result=$?
  set -e
  if ((result != 0)); then
    cat "build/abi/libdatelib-$rules.diff"
    echo "libdatelib-$rules: the ABI of $soname breaks (abidiff status $result); change the soname or keep it"
    status=1
  else
    echo "libdatelib-$rules: the ABI of $soname holds (abidiff status $result)"
  fi
done
exit $status
