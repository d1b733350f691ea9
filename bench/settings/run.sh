#!/usr/bin/env bash
# The settings editor's figures, each beside its baseline measured in the same run, on an Xvfb
# of its own:
#  - exec to the first whole frame with a list of 36 entries, against the bare Xlib program
#    (bench/startup's watcher and baseline), without and with openbox, in alternating rounds;
#  - "OK" (F1) with 36 entries to the list durable on disk and the editor gone, against a bare
#    write, fsync and rename of the same bytes, in turns;
#  - the editor's peak resident memory over those runs.
#   bench/settings/run.sh [BUILD_DIR]
# TAPCEL_BENCH_RUNS sets the measured runs of each row (40).
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
runs=${TAPCEL_BENCH_RUNS:-40}
rounds=4
source "$root/scripts/setup.sh"

watch=$build/bench/startup/startup_paint_watch
baseline=$build/bench/startup/startup_bare_window
ok_bench=$build/bench/settings/settings_ok_bench
editor=$build/bin/TapcelSetting
for f in "$watch" "$baseline" "$ok_bench" "$editor"; do
  [ -x "$f" ] && continue
  tapcel_install_packages $TAPCEL_BUILD_PACKAGES $TAPCEL_TEST_PACKAGES || exit 1
  TAPCEL_BUILD_TARGETS="startup_paint_watch startup_bare_window settings_ok_bench TapcelSetting" \
    tapcel_build "$build" -DCMAKE_BUILD_TYPE=Release -DTAPCEL_BENCH=ON || exit 1
  break
done

pids=()
folder=$(mktemp -d)
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$folder"
}
trap cleanup EXIT

mkdir -p "$folder/start" "$folder/ok" "$folder/cache"
for f in start ok; do cp "$editor" "$folder/$f/"; done
for n in $(seq 1 36); do
  printf '[prog]\nname=Entry %d\npath=/opt/programs/program%d\nparam=--option %d\n' "$n" "$n" "$n"
done >"$folder/start/tapcel.ini"

median() { sort -n | awk '{ t[NR] = $1 } END { if (NR) { h = (NR - 1) / 2 + 1; lo = int(h); print t[lo] + (h - lo) * (t[lo + 1 > NR ? NR : lo + 1] - t[lo]) } }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v u="$1" 'BEGIN { printf "%.2f", u / 1000 }'; }

# startup CONDITION: medians of the baseline and the editor, in alternating rounds.
declare -A start_of
startup() {
  local condition=$1 round count
  : >"$folder/base.times"
  : >"$folder/editor.times"
  for round in $(seq 1 $rounds); do
    count=$(((runs + rounds - round) / rounds))
    XDG_CACHE_HOME=$folder/cache "$watch" "$count" 1 -- "$baseline" >>"$folder/base.times" || return 1
    (cd "$folder/start" && XDG_CACHE_HOME=$folder/cache "$watch" --frame settings "$count" 1 -- \
      "$folder/start/TapcelSetting" >>"$folder/editor.times") || return 1
  done
  start_of[$condition,base]=$(median <"$folder/base.times")
  start_of[$condition,editor]=$(median <"$folder/editor.times")
}

tapcel_start_xvfb 1024x768 || { echo "Xvfb did not start"; exit 1; }
pids+=("$TAPCEL_XVFB_PID")
export DISPLAY=$TAPCEL_XVFB_DISPLAY

echo "measuring start-up without a window manager" >&2
startup bare || exit 1
echo "measuring OK without a window manager" >&2
XDG_CACHE_HOME=$folder/cache "$ok_bench" "$runs" "$folder/ok" >"$folder/ok.times" || exit 1
openbox --sm-disable >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
sleep 0.5
for _ in 1 2 3; do "$watch" 1 0 -- "$baseline" >/dev/null 2>&1 && break; done
echo "measuring start-up with openbox" >&2
startup openbox || exit 1

editor_ok=$(awk '{ print $1 }' "$folder/ok.times" | median)
bare_ok=$(awk '{ print $2 }' "$folder/ok.times" | median)
peak_median=$(awk '{ print $3 }' "$folder/ok.times" | median)
peak_max=$(awk '{ print $3 }' "$folder/ok.times" | sort -n | tail -1)

echo "medians of $runs runs a row, ms; ratio to the row's baseline"
echo
echo "| measure | baseline | TapcelSetting | ratio |"
echo "|---|---:|---:|---:|"
for c in bare openbox; do
  label="exec to first frame, 36 entries, $([ $c = bare ] && echo 'no window manager' || echo openbox)"
  echo "| $label (baseline: bare Xlib window) | $(ms "${start_of[$c,base]}") | $(ms "${start_of[$c,editor]}") | $(ratio "${start_of[$c,editor]}" "${start_of[$c,base]}") |"
done
echo "| OK (F1) to a durable list and the editor gone (baseline: write, fsync, rename) | $(ms "$bare_ok") | $(ms "$editor_ok") | $(ratio "$editor_ok" "$bare_ok") |"
echo
echo "peak resident memory of the editor: median $((peak_median / 1024)).$(((peak_median % 1024) * 10 / 1024)) MB, most $((peak_max / 1024)).$(((peak_max % 1024) * 10 / 1024)) MB (goal: within 8 MB)"
