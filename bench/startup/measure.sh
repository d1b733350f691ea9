#!/usr/bin/env bash
# Start-up time from exec to first paint, as the X server shows it, on an Xvfb of its own
# without and with a window manager (openbox): the bare Xlib window as the baseline and any
# other programs given, each painting a 280 x 375 window of colour #3366CC in the middle of the
# screen. Prints the median of each and its ratio to the baseline measured in the same run.
#   bench/startup/measure.sh [BUILD_DIR] [PROGRAM...]
# Without programs it measures BUILD_DIR/bench/startup/startup_layer_window when it is built.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
shift || true
runs=${TAPCEL_BENCH_RUNS:-20}
warmup=${TAPCEL_BENCH_WARMUP:-3}
bench=$build/bench/startup
watch=$bench/startup_paint_watch
baseline=$bench/startup_bare_window
programs=("$@")
if [ ${#programs[@]} -eq 0 ] && [ -x "$bench/startup_layer_window" ]; then
  programs=("$bench/startup_layer_window")
fi
for f in "$watch" "$baseline"; do
  [ -x "$f" ] || { echo "not built: $f (cmake --build $build --target ${f##*/})"; exit 1; }
done

source "$root/scripts/setup.sh"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; }
trap cleanup EXIT
# Without -noreset every new client waits for the server's reset after the last one left.
n=$(tapcel_free_display $((600 + RANDOM % 200)))
Xvfb ":$n" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
pids+=("$!")
export DISPLAY=":$n"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

median_of() { "$watch" "$runs" "$warmup" -- "$1" | awk '/^median/ { print $2 }'; }

measure_all() {
  local label=$1 base m
  base=$(median_of "$baseline")
  [ -n "$base" ] || { echo "$label: the baseline did not paint"; return 1; }
  printf '%-8s %-28s median %7.2f ms\n' "$label" "bare Xlib" "$(echo "$base" | awk '{ print $1 / 1000 }')"
  for p in "${programs[@]}"; do
    m=$(median_of "$p")
    if [ -z "$m" ]; then
      printf '%-8s %-28s did not paint\n' "$label" "${p##*/}"
      continue
    fi
    printf '%-8s %-28s median %7.2f ms  ratio %.2f\n' "$label" "${p##*/}" \
      "$(echo "$m" | awk '{ print $1 / 1000 }')" "$(echo "$m $base" | awk '{ print $1 / $2 }')"
  done
}

echo "exec to first paint, median of $runs runs after $warmup warm-up runs"
measure_all "bare" || exit 1
openbox --sm-disable >/dev/null 2>&1 &
pids+=("$!")
sleep 0.5
measure_all "openbox" || exit 1
