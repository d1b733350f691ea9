#!/usr/bin/env bash
# Start-up time from exec to the first whole frame, as the X server shows it, on an Xvfb of its
# own without and with a window manager (openbox). The watcher waits, for each program, for the
# points of its finished frame (top row, centre, bottom row, and the launcher's soft-key strip)
# all to show their colours. Prints one table: per program and condition the median and the
# interquartile range in milliseconds, and the median's ratio to the baseline of the same run.
#   bench/startup/measure.sh [BUILD_DIR] [PROGRAM...]
# The rows: the bare Xlib window linked as the executables are (the baseline: Xlib and xcb from
# their archives, the same link flags) and linked against the shared Xlib; the layer's own
# one-window program; any programs given (a Tapcel_es among them runs from a folder of its own);
# and the launcher built here, BUILD_DIR/bin/Tapcel_es, copied alone into a folder with a
# list of 36 entries of four kinds (programs, desktop entries, documents, folders) under three
# conditions: warm (its caches written by the warm-up starts), a real first start (an empty
# cache folder for each start) and a start after one listed file changed (the file touched
# before each start, so that its kept icon answer is stale).
# Beside the warm row, the same launcher warm with generated lists of 1,000 and 10,000 entries of
# the same four kinds, so that what a start costs per entry shows as a ratio to the short list.
# TAPCEL_BENCH_RUNS sets the measured starts of each row (40), TAPCEL_BENCH_WARMUP the warm-up
# starts (3), TAPCEL_BENCH_ENTRIES the short list's length (36, the most the settings editor
# reads), TAPCEL_BENCH_LONG_LISTS the long lists' lengths ("1000 10000"; empty for none). What is
# missing from BUILD_DIR is built first.
# Beside the warm row, the launcher installed by `cmake --install` into a prefix of its own and
# started through PREFIX/bin/Tapcel_es, its list beside the installed program.
# TAPCEL_BENCH_SCALE=N runs every row on a screen N times as large each way with TAPCEL_SCALE=N:
# the launcher and the layer's program draw each pixel as an N x N block, and the baseline paints
# a window N times as large.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
shift || true
runs=${TAPCEL_BENCH_RUNS:-40}
warmup=${TAPCEL_BENCH_WARMUP:-3}
entries=${TAPCEL_BENCH_ENTRIES:-36}
long_lists=${TAPCEL_BENCH_LONG_LISTS-1000 10000}
rounds=4
scale=${TAPCEL_BENCH_SCALE:-1}
export TAPCEL_SCALE=$scale
source "$root/scripts/setup.sh"

bench=$build/bench/startup
watch=$bench/startup_paint_watch
baseline=$bench/startup_bare_window
launcher=$build/bin/Tapcel_es
for f in "$watch" "$baseline" "$bench/startup_bare_window_shared" "$bench/startup_layer_window" \
  "$launcher"; do
  [ -x "$f" ] && continue
  tapcel_install_packages $TAPCEL_BUILD_PACKAGES $TAPCEL_TEST_PACKAGES || exit 1
  TAPCEL_BUILD_TARGETS="startup_paint_watch startup_bare_window startup_bare_window_shared
    startup_layer_window Tapcel_es" tapcel_build "$build" -DCMAKE_BUILD_TYPE=Release \
    -DTAPCEL_BENCH=ON || exit 1
  # The listed programs are the end-to-end tests' recording program where the tests are built.
  cmake --build "$build" --target record_start >/dev/null 2>&1
  break
done
entry_program=$build/tests/e2e/record_start
[ -x "$entry_program" ] || entry_program=$baseline

pids=()
folder=$(mktemp -d)
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$folder"
}
trap cleanup EXIT

# make_launcher_folder FOLDER LAUNCHER [ENTRIES]: the launcher copied alone into FOLDER with its
# list of ENTRIES (else $entries) entries, of four kinds in turn. The programs are hard links to
# one copy, so that a long list does not copy the program thousands of times. Sets
# first_document to the list's first text file (or its first entry's file when it has none).
make_launcher_folder() {
  local folder=$1 launcher=$2 count=${3:-$entries} n path
  mkdir -p "$folder/items"
  cp "$launcher" "$folder/"
  cp "$entry_program" "$folder/items/program"
  local first_entry=""
  first_document=""
  for n in $(seq 1 "$count"); do
    case $((n % 4)) in
      1) path=$folder/items/prog$n; ln "$folder/items/program" "$path" ;;
      2) path=$folder/items/app$n.desktop
         printf '[Desktop Entry]\nType=Application\nName=App %d\nExec=true\nIcon=utilities-terminal\n' \
           "$n" >"$path" ;;
      3) path=$folder/items/note$n.txt; echo "note $n" >"$path" ;;
      0) path=$folder/items/folder$n; mkdir -p "$path" ;;
    esac
    [ -n "$first_entry" ] || first_entry=$path
    [ -n "$first_document" ] || [ $((n % 4)) -ne 3 ] || first_document=$path
    printf '[prog]\nname=Entry %d\npath=%s\nparam=\n' "$n" "$path"
  done >"$folder/tapcel.ini"
  [ -n "$first_document" ] || first_document=$first_entry
}

# The rows of the table: a label, the program, the frame the watcher waits for, and a shell
# command to run before each start. Each row has a cache folder of its own.
labels=() programs=() frames=() befores=()
add_row() {
  labels+=("$1")
  programs+=("$2")
  frames+=("$3")
  befores+=("${4:-}")
  mkdir -p "$folder/cache/$((${#labels[@]} - 1))"
}

add_row "bare Xlib, linked as the executables (baseline)" "$baseline" plain
add_row "bare Xlib, against the shared Xlib" "$bench/startup_bare_window_shared" plain
add_row "layer one-window program" "$bench/startup_layer_window" plain
# The long lists are made once (their files take a while) and shared by every launcher measured
# with them, each from a folder of its own with a copy of the list.
for count in $long_lists; do
  make_launcher_folder "$folder/list$count" "$launcher" "$count"
done
# add_long_rows LABEL LAUNCHER NAME: a warm row for each long list; sets long_row_of[NAME,COUNT].
declare -A long_row_of
add_long_rows() {
  local count
  for count in $long_lists; do
    mkdir -p "$folder/$3$count"
    cp "$2" "$folder/list$count/tapcel.ini" "$folder/$3$count/"
    add_row "$1, $count entries, warm" "$folder/$3$count/Tapcel_es" launcher
    long_row_of[$3,$count]=$((${#labels[@]} - 1))
  done
}
given=()
for i in $(seq 1 $#); do
  program=${!i}
  if [ "${program##*/}" = Tapcel_es ]; then
    make_launcher_folder "$folder/given$i" "$program"
    add_row "$program, $entries entries, warm" "$folder/given$i/Tapcel_es" launcher
    long_row_of[given$i,$entries]=$((${#labels[@]} - 1))
    add_long_rows "$program" "$program" "given$i"
    given+=("given$i:$program")
  else
    add_row "$program" "$program" plain
  fi
done
make_launcher_folder "$folder/warm" "$launcher"
add_row "Tapcel_es, $entries entries, warm" "$folder/warm/Tapcel_es" launcher
warm_row=$((${#labels[@]} - 1))
long_row_of[warm,$entries]=$warm_row
add_long_rows Tapcel_es "$launcher" warm
# The installed tree, as a package or `cmake --install` lays it out; the list lies beside the
# installed program, whose folder the user may write here.
installed_row=""
if cmake --install "$build" --prefix "$folder/prefix" >/dev/null 2>&1 &&
  [ -x "$folder/prefix/bin/Tapcel_es" ]; then
  make_launcher_folder "$folder/installed-list" "$launcher"
  cp "$folder/installed-list/tapcel.ini" "$folder/prefix/lib/tapcel/"
  add_row "Tapcel_es installed, through PREFIX/bin, $entries entries, warm" \
    "$folder/prefix/bin/Tapcel_es" launcher
  installed_row=$((${#labels[@]} - 1))
fi
make_launcher_folder "$folder/first" "$launcher"
first_cache=$folder/cache/${#labels[@]}
add_row "Tapcel_es, first start (empty cache folder)" "$folder/first/Tapcel_es" launcher \
  "rm -rf '$first_cache' && mkdir '$first_cache'"
make_launcher_folder "$folder/changed" "$launcher"
add_row "Tapcel_es, one listed file changed" "$folder/changed/Tapcel_es" launcher \
  "touch '$first_document'"

# times_of ROW COUNT WARMUP: one time a line (microseconds).
times_of() {
  local options=(--frame "${frames[$1]}" --scale "$scale")
  [ -n "${befores[$1]}" ] && options+=(--before "${befores[$1]}")
  XDG_CACHE_HOME=$folder/cache/$1 "$watch" "${options[@]}" "$2" "$3" -- "${programs[$1]}"
}

# quartiles: the first quartile, the median and the third quartile of the numbers on stdin,
# interpolated between the nearest ranks; nothing when there are none.
quartiles() {
  sort -n | awk '
    function at(p,   h, lo) { h = (NR - 1) * p + 1; lo = int(h); return t[lo] + (h - lo) * (t[lo + 1] - t[lo]) }
    { t[NR] = $1 }
    END { if (NR) { t[NR + 1] = t[NR]; print at(0.25), at(0.5), at(0.75) } }'
}

# The rows take turns in rounds of a few starts each, so that a slow spell of the shared machine
# falls on all of them alike rather than on whichever was being measured; each round begins a
# row with warm-up starts (WARMUP in the first, one in the others). Sets median_of[CONDITION,ROW]
# and iqr_of[CONDITION,ROW] in milliseconds.
declare -A median_of iqr_of
measure_all() {
  local condition=$1 round i count skip q times_dir
  times_dir=$(mktemp -d "$folder/times.XXXX")
  for round in $(seq 1 $rounds); do
    for i in "${!labels[@]}"; do
      count=$(((runs + rounds - round) / rounds))
      [ "$count" -gt 0 ] || continue
      skip=1
      [ "$round" -eq 1 ] && skip=$warmup
      times_of "$i" "$count" "$skip" >>"$times_dir/$i" || true
    done
  done
  for i in "${!labels[@]}"; do
    q=$(quartiles <"$times_dir/$i")
    [ -n "$q" ] || continue
    median_of[$condition,$i]=$(echo "$q" | awk '{ printf "%.2f", $2 / 1000 }')
    iqr_of[$condition,$i]=$(echo "$q" | awk '{ printf "%.2f", ($3 - $1) / 1000 }')
  done
  [ -n "${median_of[$condition,0]:-}" ] || { echo "$condition: the baseline showed no frame"; return 1; }
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

cells() {
  local condition=$1 i=$2 m=${median_of[$1,$2]:-}
  if [ -z "$m" ]; then
    printf ' no whole frame | | |'
  else
    printf ' %s | %s | %s |' "$m" "${iqr_of[$condition,$i]}" "$(ratio "$m" "${median_of[$condition,0]}")"
  fi
}

# A server of its own (started with -noreset: without it every new client waits for the
# server's reset after the last one left).
tapcel_start_xvfb "$((1024 * scale))x$((768 * scale))" || { echo "Xvfb did not start"; exit 1; }
pids+=("$TAPCEL_XVFB_PID")
export DISPLAY=$TAPCEL_XVFB_DISPLAY

echo "measuring without a window manager" >&2
measure_all bare || exit 1
openbox --sm-disable >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
# openbox names itself before it has finished setting up, and a window mapped in between may
# never be shown: the first rows start once an uncounted start has shown its frame.
sleep 0.5
for _ in 1 2 3; do "$watch" --scale "$scale" 1 0 -- "$baseline" >/dev/null 2>&1 && break; done
echo "measuring with openbox" >&2
measure_all openbox || exit 1

echo "exec to the first whole frame at scale $scale, ms: median and interquartile range of $runs starts a row"
echo "(in $rounds alternating rounds, after $warmup warm-up starts and one before each later round),"
echo "ratio of medians to the baseline's"
echo
echo "| program / condition | no window manager | IQR | ratio | openbox | IQR | ratio |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for i in "${!labels[@]}"; do
  echo "| ${labels[$i]} |$(cells bare "$i")$(cells openbox "$i")"
done
echo
goal() {
  local m=${median_of[$1,${2:-$warm_row}]:-}
  [ -n "$m" ] || { echo "no whole frame"; return; }
  local r
  r=$(ratio "$m" "${median_of[$1,0]}")
  awk -v r="$r" 'BEGIN { exit !(r <= 1.5) }' && echo "$r (met)" || echo "$r (not met)"
}
echo "goal, the launcher's warm start within 1.5 x the baseline: without a window manager" \
  "$(goal bare), with openbox $(goal openbox)"
if [ -n "$installed_row" ]; then
  echo "goal, the installed launcher's warm start within 1.5 x the baseline: without a window" \
    "manager $(goal bare "$installed_row"), with openbox $(goal openbox "$installed_row")"
fi
# scale CONDITION ROW SHORT_ROW: the long list's median as a ratio to the short list's of the
# same launcher, in the same run.
scale() {
  local m=${median_of[$1,$2]:-} w=${median_of[$1,$3]:-}
  [ -n "$m" ] && [ -n "$w" ] || { echo "no whole frame"; return; }
  local r
  r=$(ratio "$m" "$w")
  awk -v r="$r" 'BEGIN { exit !(r <= 1.5) }' && echo "$r (met)" || echo "$r (not met)"
}
for pair in "${given[@]}" "warm:Tapcel_es"; do
  for count in $long_lists; do
    row=${long_row_of[${pair%%:*},$count]} short=${long_row_of[${pair%%:*},$entries]}
    echo "goal, ${pair#*:}: $count entries warm within 1.5 x its $entries-entry warm start:" \
      "without a window manager $(scale bare "$row" "$short"), with openbox $(scale openbox "$row" "$short")"
  done
done
