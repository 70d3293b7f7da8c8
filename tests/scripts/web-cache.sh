#!/usr/bin/env bash
# The browser build's library cache (scripts/web-cache.sh) with a small native library: a failed
# compile or a missing symbol is never cached, a broken cached library is built again, and two
# builds at once build it once.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
passed=0 failed=0

cat >"$T/build.sh" <<SCRIPT
set -euo pipefail
shopt -s inherit_errexit
log() { printf 'build: %s\n' "\$*" >&2; }
. "$ROOT/scripts/web-cache.sh"
NM=nm LIBS="$T/libs"
src_version() { echo 1.0; }
fetch_source() { echo "$T/src"; }
build_fake() { # compiles each source in the background, as the Dear ImGui recipe does
  echo run >>"$T/runs"
  sleep "\${SLOW:-0}"
  mkdir -p "\$2/lib" "\$2/obj"
  local compiles=() f
  for f in "\$1"/*.c; do compiles+=("cc -c '\$f' -o '\$2/obj/\$(basename "\$f" .c).o'"); done
  run_all "\${compiles[@]}"
  ar rcs "\$2/lib/libfake.a" "\$2"/obj/*.o
}
check_fake() { has_symbols "\$1/lib/libfake.a" one two three; }
lock "$T/cache" 8
prefix="\$(library fake fake)"
echo "\$prefix"
SCRIPT

sources() { # the third file's text [a fourth file's]
  rm -rf "$T/src" && mkdir -p "$T/src"
  echo 'int one(void) { return 1; }' >"$T/src/one.c"
  echo 'int two(void) { return 2; }' >"$T/src/two.c"
  echo "$1" >"$T/src/three.c"
  [ -z "${2:-}" ] || echo "$2" >"$T/src/four.c"
}
build() { bash "$T/build.sh" >"$T/out" 2>"$T/err"; }
runs() { [ -f "$T/runs" ] && wc -l <"$T/runs" || echo 0; }
check() { # check <what> <condition...>
  local what="$1"; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what"; cat "$T/err"; fi
}
no_stamp() { [ -z "$(find "$T/libs" -name .built 2>/dev/null)" ]; }
rebuilt() { ! build; }

# A syntax error in a file whose symbols the check does not name: only the compile's status tells.
sources 'int three(void) { return 3; }' 'int four(void) { return 4 }'
check "a failed compile fails the build" rebuilt
check "... and leaves nothing marked built" no_stamp

sources 'int tree(void) { return 3; }' # compiles, but the library lacks a symbol it must have
check "a library without a symbol its check names fails the build" rebuilt
check "... and is not marked built" no_stamp

sources 'int three(void) { return 3; }'
rm -f "$T/runs"
check "a good library builds" build
prefix="$(cat "$T/out")"
check "... is marked built" test -f "$prefix/.built"
check "... and is not built again" build
check "... (one run of its recipe)" test "$(runs)" = 1

: >"$prefix/lib/libfake.a" # a cached library gone bad
check "a broken cached library is built again" build
check "... (a second run) and is whole" test "$(runs)" = 2 -a -s "$prefix/lib/libfake.a"

rm -rf "$T/libs" "$T/runs"
SLOW=1 bash "$T/build.sh" >"$T/out1" 2>"$T/err1" & first=$!
SLOW=1 bash "$T/build.sh" >"$T/out2" 2>"$T/err2" & second=$!
both() { wait "$first" && wait "$second"; }
check "two builds at once both succeed" both
check "... and build the library once" test "$(runs)" = 1

echo "web-cache: $passed passed, $failed failed"
[ "$failed" = 0 ]
