#!/usr/bin/env bash
# The programs and modules of the build tree look for libraries only where they name: no
# empty entry in their RPATH or RUNPATH (the loader reads it as the working directory) and
# no relative one but $ORIGIN. Then, from a folder holding a library of a name the
# command-line tool needs, the tool starts with the system's library, never that one.
set -euo pipefail
cli="${1:?usage: RunPathTest.sh VELMORA_CLI BINARY...}"
status=0
for binary in "$@"; do
  paths="$(readelf -d "$binary" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]$/\2/p')"
  while IFS= read -r path; do
    [[ -z "$path" ]] && continue
    IFS=: read -r -a entries <<<"$path:"  # the trailing ":" keeps a last empty entry
    if [[ "$path" == *: || "$path" == :* || "$path" == *::* ]]; then
      echo "$binary: empty entry in [$path]"
      status=1
    fi
    for entry in "${entries[@]}"; do
      if [[ -n "$entry" && "$entry" != /* && "$entry" != '$ORIGIN'* ]]; then
        echo "$binary: relative entry $entry in [$path]"
        status=1
      fi
    done
  done <<<"$paths"
done

planted="$(mktemp -d)"
trap 'rm -rf "$planted"' EXIT
# Not a library at all: loading it would end the start with an error.
echo "planted" >"$planted/libcurl.so.4"
if ! output="$(cd "$planted" && "$cli" --version 2>&1)"; then
  echo "velmora-cli did not start from a folder holding libcurl.so.4: $output"
  status=1
fi
((status == 0)) && echo "no empty or relative run path; a planted library is not loaded"
exit $status
