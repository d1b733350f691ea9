#!/usr/bin/env bash
# Measures the launcher on virtual X displays, bare and with openbox: key press to the started
# program's first instruction, and peak memory with 36 entries. Build first (scripts/test or
# scripts/run).   bench/launcher/run.sh [RUNS]
set -eu
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/setup.sh"
runs=${1:-20}
build=${TAPCEL_BUILD:-$TAPCEL_ROOT/build}
folder=$(mktemp -d)
trap 'rm -rf "$folder"; kill $pids 2>/dev/null' EXIT
pids=""
cp "$build/bin/Tapcel_es" "$folder/"
for n in $(seq 1 36); do
  cp "$build/tests/e2e/record_start" "$folder/rec$n"
  printf '[prog]\nname=Entry %d\npath=%s\nparam=-n %d\n' "$n" "$folder/rec$n" "$n"
done >"$folder/tapcel.ini"
for mode in bare openbox; do
  tapcel_start_xvfb 1024x768
  display=$TAPCEL_XVFB_DISPLAY
  pids="$pids $TAPCEL_XVFB_PID"
  if [ $mode = openbox ]; then
    DISPLAY=$display openbox --sm-disable >/dev/null 2>&1 &
    pids="$pids $!"
    sleep 0.5
  fi
  echo "== $mode"
  DISPLAY=$display "$build/bench/launcher/launch_bench" "$folder" "$runs"
done
