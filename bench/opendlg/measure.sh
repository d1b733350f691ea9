#!/usr/bin/env bash
# From a program's call of GetOpenFileNameW to the open-file dialog's first whole frame as the X
# server shows it, over a folder of 1,000 files, beside the start-up benchmark's baseline (the
# bare Xlib program, exec to its first frame) measured in the same run. The rows take turns in
# rounds, so that a slow spell of the shared machine falls on all of them. Prints per row the
# median and interquartile range in milliseconds and the median's ratio to the baseline's.
#   bench/opendlg/measure.sh [BUILD_DIR]
# Rows: the baseline and the dialog on a 1024 x 768 screen without and with openbox, and the
# dialog on a screen of the device's size, 240 x 320 (no window manager), where a full-screen
# dialog has the device's size whatever SHInitDialog makes of a larger screen. Its ratio is to the
# baseline of the large screen, measured in the same rounds.
# TAPCEL_BENCH_RUNS sets the measured runs of each row (40), TAPCEL_BENCH_WARMUP the warm-up runs
# (3), TAPCEL_BENCH_FILES the folder's files (1000). What is missing from BUILD_DIR is built first.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
runs=${TAPCEL_BENCH_RUNS:-40}
warmup=${TAPCEL_BENCH_WARMUP:-3}
files=${TAPCEL_BENCH_FILES:-1000}
rounds=4
source "$root/scripts/setup.sh"

paint_watch=$build/bench/startup/startup_paint_watch
baseline=$build/bench/startup/startup_bare_window
dialog_watch=$build/bench/opendlg/opendlg_dialog_watch
dialog_program=$build/bench/opendlg/opendlg_dialog_program
for f in "$paint_watch" "$baseline" "$dialog_watch" "$dialog_program"; do
  [ -x "$f" ] && continue
  tapcel_install_packages $TAPCEL_BUILD_PACKAGES $TAPCEL_TEST_PACKAGES || exit 1
  TAPCEL_BUILD_TARGETS="startup_paint_watch startup_bare_window opendlg_dialog_watch
    opendlg_dialog_program" tapcel_build "$build" -DCMAKE_BUILD_TYPE=Release -DTAPCEL_BENCH=ON ||
    exit 1
  break
done

pids=()
work=$(mktemp -d)
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# The folder the dialog opens: files named as a program folder's might be, no subfolders.
mkdir -p "$work/folder" "$work/cache"
for n in $(seq -w 1 "$files"); do : >"$work/folder/file$n.txt"; done

# Xvfb servers of their own (-noreset: without it every new client waits for the server's reset).
tapcel_start_xvfb 1024x768 || { echo "Xvfb did not start"; exit 1; }
pids+=("$TAPCEL_XVFB_PID")
large=$TAPCEL_XVFB_DISPLAY
tapcel_start_xvfb 240x320 || { echo "Xvfb did not start"; exit 1; }
pids+=("$TAPCEL_XVFB_PID")
device=$TAPCEL_XVFB_DISPLAY

# run_row KIND DISPLAY COUNT WARMUP: one time a line (microseconds).
run_row() {
  if [ "$1" = baseline ]; then
    DISPLAY=$2 XDG_CACHE_HOME=$work/cache "$paint_watch" "$3" "$4" -- "$baseline"
  else
    DISPLAY=$2 XDG_CACHE_HOME=$work/cache "$dialog_watch" "$3" "$4" -- "$dialog_program" \
      "$work/folder"
  fi
}

quartiles() {
  sort -n | awk '
    function at(p,   h, lo) { h = (NR - 1) * p + 1; lo = int(h); return t[lo] + (h - lo) * (t[lo + 1] - t[lo]) }
    { t[NR] = $1 }
    END { if (NR) { t[NR + 1] = t[NR]; print at(0.25), at(0.5), at(0.75) } }'
}

# measure ROW... with ROW as NAME:KIND:DISPLAY; sets median_of[NAME] and iqr_of[NAME] (ms).
declare -A median_of iqr_of
measure() {
  local round row name kind display count skip q
  for round in $(seq 1 $rounds); do
    for row in "$@"; do
      IFS=: read -r name kind display <<<"$row"
      count=$(((runs + rounds - round) / rounds))
      [ "$count" -gt 0 ] || continue
      skip=1
      [ "$round" -eq 1 ] && skip=$warmup
      run_row "$kind" "$display" "$count" "$skip" >>"$work/$name.times" || true
    done
  done
  for row in "$@"; do
    IFS=: read -r name kind display <<<"$row"
    q=$(quartiles <"$work/$name.times")
    [ -n "$q" ] || continue
    median_of[$name]=$(echo "$q" | awk '{ printf "%.2f", $2 / 1000 }')
    iqr_of[$name]=$(echo "$q" | awk '{ printf "%.2f", ($3 - $1) / 1000 }')
  done
}

echo "measuring without a window manager" >&2
measure "base_bare:baseline:$large" "dialog_bare:dialog:$large" "dialog_device:dialog:$device"
DISPLAY=$large openbox --sm-disable >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do
  DISPLAY=$large xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
sleep 0.5  # openbox names itself before it has finished setting up
for _ in 1 2 3; do DISPLAY=$large "$paint_watch" 1 0 -- "$baseline" >/dev/null 2>&1 && break; done
echo "measuring with openbox" >&2
measure "base_wm:baseline:$large" "dialog_wm:dialog:$large"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b }'; }
line() {
  local label=$1 name=$2 base=$3 m=${median_of[$2]:-}
  if [ -z "$m" ]; then
    echo "| $label | no whole frame | | |"
  else
    echo "| $label | $m | ${iqr_of[$name]} | $(ratio "$m" "${median_of[$base]:-0}") |"
  fi
}

echo "first whole frame, ms: median and interquartile range of $runs runs a row (in $rounds"
echo "alternating rounds, after $warmup warm-up runs and one before each later round); ratio of"
echo "medians to the baseline's of the same condition. The dialog lists $files files."
echo
echo "| row | median | IQR | ratio |"
echo "|---|---:|---:|---:|"
line "bare Xlib, exec to first frame (baseline), 1024 x 768, no window manager" base_bare base_bare
line "GetOpenFileNameW to first frame, 1024 x 768, no window manager" dialog_bare base_bare
line "GetOpenFileNameW to first frame, 240 x 320 screen, no window manager" dialog_device base_bare
line "bare Xlib, exec to first frame (baseline), 1024 x 768, openbox" base_wm base_wm
line "GetOpenFileNameW to first frame, 1024 x 768, openbox" dialog_wm base_wm
echo
goal() {
  local r
  [ -n "${median_of[$1]:-}" ] && [ -n "${median_of[$2]:-}" ] || { echo "no whole frame"; return; }
  r=$(ratio "${median_of[$1]}" "${median_of[$2]}")
  awk -v r="$r" 'BEGIN { exit !(r <= 2) }' && echo "$r (met)" || echo "$r (not met)"
}
echo "goal, the dialog's first frame within 2 x the baseline: 1024 x 768 $(goal dialog_bare base_bare)," \
  "with openbox $(goal dialog_wm base_wm), device-sized screen $(goal dialog_device base_bare)"
