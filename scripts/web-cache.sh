# The browser build's library cache, sourced by scripts/build-web (and its test).
#
# A library lands in $LIBS/<name>-<version>-<recipe digest>/ and counts as built only when its
# recipe succeeded and check_<name> finds every file and symbol it must have; a cached one that
# fails its check is built again. The caller holds the cache's lock (below) while it looks
# libraries up, so that two builds at once take turns instead of writing the same files.
#
# The caller runs with `set -e` and `shopt -s inherit_errexit` (a failed command inside a recipe, also
# within $(library ...), stops the build), defines log, src_version <package>,
# fetch_source <package> <version>, build_<name> and check_<name> <prefix>, and sets LIBS.

# lock <folder> <descriptor>: holds <folder>/.lock on that descriptor (until unlock or the shell's
# end), waiting while another build holds it.
lock() {
  mkdir -p "$1"
  eval "exec $2>\"\$1/.lock\""
  if ! flock -n "$2"; then
    log "waiting for another build to finish with $1"
    flock "$2"
  fi
}
unlock() { eval "exec $1>&-"; }

# Runs each argument (a command line) in the background and waits for all: fails if any failed.
run_all() {
  local pids=() pid failed=0 cmd
  for cmd in "$@"; do
    bash -c "$cmd" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
  done
  return "$failed"
}

# has_symbols <archive> <symbol>...: the archive exists and defines each symbol.
has_symbols() {
  local archive="$1" symbols sym
  shift
  [ -s "$archive" ] || { log "missing: $archive"; return 1; }
  symbols="$("${NM:-emnm}" --defined-only "$archive" 2>/dev/null | awk 'NF >= 2 { print $NF }')" ||
    { log "unreadable: $archive"; return 1; }
  for sym in "$@"; do
    grep -qxF -- "$sym" <<<"$symbols" || { log "$archive lacks $sym"; return 1; }
  done
}

# has_files <file>...: each exists and is not empty.
has_files() {
  local f
  for f in "$@"; do
    [ -s "$f" ] || { log "missing: $f"; return 1; }
  done
}

# library <source package> <name> [extra argument]: prints the prefix, building it when missing or
# broken. The prefix names the version and a digest of the recipe, so a changed recipe builds afresh.
library() {
  local ver dir prefix t0
  ver="$(src_version "$1")"
  [ -n "$ver" ] || { log "no source package $1 in the Debian archive"; return 1; }
  prefix="$LIBS/$2-$ver-$(declare -f "build_$2" | sha256sum | cut -c1-8)"
  if [ -f "$prefix/.built" ] && ! "check_$2" "$prefix" >/dev/null 2>&1; then
    log "the cached $2 $ver is broken; building it again"
    rm -f "$prefix/.built"
  fi
  if [ ! -f "$prefix/.built" ]; then
    dir="$(fetch_source "$1" "$ver")"
    log "building $2 $ver with emcc (once)"
    rm -rf "$prefix"
    t0=$SECONDS
    # Not in a condition: there bash would ignore errexit inside the recipe, and go on past a failure.
    "build_$2" "$dir" "$prefix" "${@:3}"
    "check_$2" "$prefix" || { log "$2 $ver was built incomplete; not cached"; return 1; }
    touch "$prefix/.built"
    log "$2 $ver built in $((SECONDS - t0)) s"
  fi
  echo "$prefix"
}
