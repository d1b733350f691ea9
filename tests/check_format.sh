#!/usr/bin/env bash
# Fails when a C++ source of the project is not as clang-format (the repo's .clang-format)
# would write it, and names the files.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
mapfile -t files < <(find launcher settings programlist platform gsgetfile tests bench \
  -name '*.cpp' -o -name '*.h' | sort)
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted (clang-format -i): %s\n' "${bad[@]}"
  exit 1
fi
echo "${#files[@]} files formatted"
