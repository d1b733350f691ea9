# Shared set-up for scripts/run and scripts/test: Debian packages, configure and build.
# Sourced, not run.

TAPCEL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Each package and why is listed in README.md.
TAPCEL_BUILD_PACKAGES="cmake g++ make pkg-config libx11-dev libx11-xcb-dev libxcb-randr0-dev libfreetype-dev
  libfontconfig-dev libpng-dev libglib2.0-dev libxtst-dev fonts-ipafont-gothic hicolor-icon-theme
  adwaita-icon-theme shared-mime-info librsvg2-2 xvfb x11-utils libgtk-3-dev
  librsvg2-common"
TAPCEL_TEST_PACKAGES="libgtest-dev libbenchmark-dev libxrandr-dev xdotool openbox clang clang-format libclang-rt-14-dev
  python3 desktop-file-utils dpkg-dev lintian xbindkeys xfwm4 metacity dbus-daemon i3-wm xfce4-settings
  xfconf"

tapcel_install_packages() {
  local wanted="$*" missing=""
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" != 0 ]; then
    echo "Missing Debian packages. Run as root:"
    echo "  apt-get install -y$missing"
    return 1
  fi
  echo "Installing Debian packages:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || return 1
  apt-get install -y -qq --no-install-recommends $missing >/dev/null || return 1
}

# tapcel_build DIR [cmake options...]: configures and builds everything, or only the targets
# named in TAPCEL_BUILD_TARGETS.
tapcel_build() {
  local dir=$1 targets=()
  shift
  cmake -S "$TAPCEL_ROOT" -B "$dir" "$@" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log"
    return 1
  }
  for t in ${TAPCEL_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}" 2>&1 | grep -E "error:|warning:|Error [0-9]|\*\*\*" | head -50
  return "${PIPESTATUS[0]}"
}

# Prints a display number that no X server uses.
tapcel_free_display() {
  local n=${1:-90}
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "$n"
}

# tapcel_start_xvfb WIDTHxHEIGHT: starts Xvfb on a free display and sets TAPCEL_XVFB_DISPLAY
# (":N") and TAPCEL_XVFB_PID. Call it directly, not in $(...), so the variables reach the caller.
tapcel_start_xvfb() {
  local size=${1:-1024x768} n
  for _ in 1 2 3 4 5; do
    n=$(tapcel_free_display "$((90 + RANDOM % 400))")
    Xvfb ":$n" -screen 0 "${size}x24" -noreset -nolisten tcp >/dev/null 2>&1 &
    TAPCEL_XVFB_PID=$!
    for _ in $(seq 1 100); do
      # Another script may have taken the same free number at the same moment: the server that
      # answers must be the one whose lock names this Xvfb.
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 &&
        [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$TAPCEL_XVFB_PID" ]; then
        TAPCEL_XVFB_DISPLAY=":$n"
        return 0
      fi
      kill -0 "$TAPCEL_XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    kill "$TAPCEL_XVFB_PID" 2>/dev/null
  done
  return 1
}
