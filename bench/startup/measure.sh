#!/usr/bin/env bash
# Start-up time from exec to first paint, as the X server shows it, on an Xvfb of its own
# without and with a window manager (openbox): the bare Xlib window as the baseline and any
# other programs given, each painting a 280 x 375 window of colour #3366CC in the middle of the
# screen. Prints the median of each and its ratio to the baseline measured in the same run.
#   bench/startup/measure.sh [BUILD_DIR] [PROGRAM...]
# Without programs it measures BUILD_DIR/bench/startup/startup_layer_window when it is built.
# It also measures the launcher, BUILD_DIR/launcher/Tapcel_es, when it is built: copied alone
# into a temporary folder with a list of 36 entries of several kinds (programs, desktop entries,
# documents, folders), so that icons are looked up; the watcher waits for the yellow of the
# selected centre cell, 36 pixels left of the screen centre (between its edge and its icon).
# TAPCEL_BENCH_RUNS and TAPCEL_BENCH_WARMUP set the counts, TAPCEL_BENCH_ENTRIES the list's
# length (36, the most a list holds, unless set).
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
launcher=$build/launcher/Tapcel_es
entry_program=$build/tests/e2e/record_start
[ -x "$entry_program" ] || entry_program=$baseline

# A folder of the launcher's own with its list: 36 entries (or TAPCEL_BENCH_ENTRIES) of four
# kinds in turn.
make_launcher_folder() {
  local folder=$1 launcher=$2 n path
  mkdir -p "$folder"
  cp "$launcher" "$folder/"
  mkdir -p "$folder/items"
  for n in $(seq 1 "${TAPCEL_BENCH_ENTRIES:-36}"); do
    case $((n % 4)) in
      1) path=$folder/items/prog$n; cp "$entry_program" "$path" ;;
      2) path=$folder/items/app$n.desktop
         printf '[Desktop Entry]\nType=Application\nName=App %d\nExec=true\nIcon=utilities-terminal\n' \
           "$n" >"$path" ;;
      3) path=$folder/items/note$n.txt; echo "note $n" >"$path" ;;
      0) path=$folder/items/folder$n; mkdir -p "$path" ;;
    esac
    printf '[prog]\nname=Entry %d\npath=%s\nparam=\n' "$n" "$path"
  done >"$folder/tapcel.ini"
}

source "$root/scripts/setup.sh"
pids=()
folder=$(mktemp -d)
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$folder"
}
trap cleanup EXIT
# Without -noreset every new client waits for the server's reset after the last one left.
n=$(tapcel_free_display $((600 + RANDOM % 200)))
Xvfb ":$n" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
pids+=("$!")
export DISPLAY=":$n"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

# Each launcher runs from a folder of its own: the one built here and any given.
launchers=0
for i in "${!programs[@]}"; do
  if [ "${programs[$i]##*/}" = Tapcel_es ]; then
    launchers=$((launchers + 1))
    make_launcher_folder "$folder/$launchers" "${programs[$i]}"
    programs[$i]=$folder/$launchers/Tapcel_es
  fi
done
if [ -x "$launcher" ]; then
  make_launcher_folder "$folder/built" "$launcher"
  programs+=("$folder/built/Tapcel_es")
fi

# The launchers' folders are named by number; the one built here is "built".
name_of() {
  case $1 in
    "$folder"/*/Tapcel_es) local rest=${1#"$folder"/}; echo "Tapcel_es (${rest%%/*})" ;;
    *) echo "${1##*/}" ;;
  esac
}

# times_of PROGRAM COUNT WARMUP: one time a line (microseconds); the launcher is watched for its
# yellow centre cell.
times_of() {
  local options=()
  [ "${1##*/}" = Tapcel_es ] && options=(--colour FFFF00 --at -36 0)
  "$watch" "${options[@]}" "$2" "$3" -- "$1" | grep -v '^median'
}

median() {
  sort -n | awk '{ t[NR] = $1 } END { if (NR) print NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}

# The programs take turns in rounds of a few starts each, so that a slow spell of the shared
# machine falls on all of them alike rather than on whichever was being measured.
measure_all() {
  local label=$1 rounds=4 round p m base
  local all=("$baseline" "${programs[@]}")
  local times_dir
  times_dir=$(mktemp -d "$folder/times.XXXX")
  for round in $(seq 1 $rounds); do
    for i in "${!all[@]}"; do
      local count=$(((runs + rounds - round) / rounds)) skip=1
      [ "$round" -eq 1 ] && skip=$warmup
      times_of "${all[$i]}" "$count" "$skip" >>"$times_dir/$i" || true
    done
  done
  base=$(median <"$times_dir/0")
  [ -n "$base" ] || { echo "$label: the baseline did not paint"; return 1; }
  printf '%-8s %-28s median %7.2f ms\n' "$label" "bare Xlib" "$(echo "$base" | awk '{ print $1 / 1000 }')"
  for i in "${!programs[@]}"; do
    p=${programs[$i]}
    m=$(median <"$times_dir/$((i + 1))")
    if [ -z "$m" ]; then
      printf '%-8s %-28s did not paint\n' "$label" "$(name_of "$p")"
      continue
    fi
    printf '%-8s %-28s median %7.2f ms  ratio %.2f\n' "$label" "$(name_of "$p")" \
      "$(echo "$m" | awk '{ print $1 / 1000 }')" "$(echo "$m $base" | awk '{ print $1 / $2 }')"
  done
}

echo "exec to first paint, median of $runs runs (in 4 alternating rounds) after $warmup warm-up runs"
measure_all "bare" || exit 1
openbox --sm-disable >/dev/null 2>&1 &
pids+=("$!")
sleep 0.5
measure_all "openbox" || exit 1
