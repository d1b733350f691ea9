#!/usr/bin/env python3
"""The launcher under the window managers people run it with: openbox, xfwm4 and metacity, each
on an Xvfb of its own. The window manager reads the launcher's hints back (class, dialog type,
kept out of task bars and pagers, icon); a press of 1 starts a program that gets a startup id
carrying the key press's time, and the started program's window gets the focus. At scale 2
(TAPCEL_SCALE=2, or Xft.dpi 192) the window is twice as large each way, a cell's yellow and
frame fill 160 x 160 pixels, the text is drawn in pixels finer than the doubled device pixels,
and a click on a soft key turns the page.

  wm_matrix_e2e.py --exe Tapcel_es --probe x_probe [openbox|xfwm4|metacity ...]
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from checks import expect, wait_until
from png_pixels import read_rgb_png
from private_xvfb import start_xvfb

TITLE = "Tapcel[es]"
STARTED = "started"
# A window manager's own settings go to private folders, and metacity keeps its GSettings in
# memory. xfwm4 reads its settings through xfconfd and ends when it cannot reach it, so it gets a
# session bus of its own.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"],
    "metacity": ["metacity", "--sm-disable", "--no-composite"],
}


def run(env, *command, timeout=10):
    return subprocess.run(list(command), env=env, capture_output=True, text=True, timeout=timeout)


def private_env(display, home):
    env = dict(os.environ, DISPLAY=display, LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               # The font cache the caller names (ctest names the build's own), else a private one.
               XDG_CACHE_HOME=os.environ.get("XDG_CACHE_HOME", os.path.join(home, ".cache")),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), GSETTINGS_BACKEND="memory",
               NO_AT_BRIDGE="1")
    for name in ("DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN", "DBUS_SESSION_BUS_ADDRESS"):
        env.pop(name, None)
    return env


def wait_managing(env, probe):
    """The window manager names itself before it has finished setting up, and a window mapped in
    between may never be shown: it manages windows once a probe window has been mapped under it."""
    named = wait_until(10, lambda: "window id" in run(env, "xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout)
    expect(named, "the window manager never set _NET_SUPPORTING_WM_CHECK")
    time.sleep(0.3)
    for _ in range(3):
        if run(env, "timeout", "2", probe, "thief", "0").returncode == 0:
            return
    raise AssertionError("a probe window was never mapped under the window manager")


def check_hints(env, window):
    def props():
        return run(env, "xprop", "-id", window, "WM_CLASS", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE").stdout

    # The window manager rewrites _NET_WM_STATE when it manages the window: the states must be
    # there after that.
    managed = wait_until(5, lambda: (lambda p: p if "SKIP_TASKBAR" in p and "SKIP_PAGER" in p else "")(props()))
    text = managed or props()
    expect('WM_CLASS(STRING) = "Tapcel_es", "Tapcel_es"' in text, text)
    expect("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG" in text, text)
    expect(re.search(r"_NET_WM_STATE\(ATOM\) = .*_NET_WM_STATE_SKIP_TASKBAR", text), text)
    expect(re.search(r"_NET_WM_STATE\(ATOM\) = .*_NET_WM_STATE_SKIP_PAGER", text), text)
    icon = wait_until(5, lambda: (lambda p: p if "Icon (" in p else "")(
        run(env, "xprop", "-id", window, "_NET_WM_ICON").stdout))
    expect(icon, "no _NET_WM_ICON")


# The launcher's geometry in device pixels (launcher/layout.h).
WINDOW_WIDTH, WINDOW_HEIGHT = 280, 375
CELL, EDGE = 80, 2
CENTRE_CELL = (100, 140)  # cell 5's top left
LABEL_ONE = (10, 10, 30, 30)  # the left part of the number above cell 1
NAME_TEXT = (20, 344, 260, 366)  # inside the name bar, away from its frame
YELLOW, FACE = 0xFFFF00, 0xC0C0C0


def window_size(env, window):
    text = run(env, "xwininfo", "-id", window).stdout
    width = re.search(r"Width: (\d+)", text)
    height = re.search(r"Height: (\d+)", text)
    return (int(width.group(1)), int(height.group(1))) if width and height else (0, 0)


def has_ink(rows, scale, area):
    left, top, right, bottom = (v * scale for v in area)
    return any(rows[y][x] != FACE for y in range(top, bottom) for x in range(left, right))


def finer_than_device_pixels(rows, scale, area):
    """Some block of scale x scale pixels on the device pixels' grid holds two colours."""
    left, top, right, bottom = (v * scale for v in area)
    return any(len({rows[y + dy][x + dx] for dy in range(scale) for dx in range(scale)}) > 1
               for y in range(top, bottom, scale) for x in range(left, right, scale))


def check_centre_cell(rows, scale):
    left, top = (v * scale for v in CENTRE_CELL)
    side, frame = CELL * scale, EDGE * scale
    middle = top + frame + 2  # above the entry's icon, which starts at 8 device pixels in
    row = [rows[middle][x] for x in range(left, left + side)]
    expect(all(p == YELLOW for p in row[frame:side - frame]), "the yellow does not fill the cell")
    expect(all(p != YELLOW for p in row[:frame] + row[side - frame:]), "the cell's frame is not "
           f"{frame} pixels wide")
    expect(rows[middle][left + side] == FACE, "the panel does not begin after the cell's "
           f"{side} pixels")
    column = [rows[y][left + frame + 2] for y in range(top, top + side)]
    expect(all(p == YELLOW for p in column[frame:side - frame]), "the yellow's height")
    expect(rows[top + side][left + frame + 2] != YELLOW, "the yellow runs below the cell")


def start_launcher(env, folder, exe, scale):
    run_env = dict(env)
    run_env.pop("TAPCEL_SCALE", None)
    if scale is not None:
        run_env["TAPCEL_SCALE"] = scale
    # Every scaled start's standard error, one after another, for the sanitizer check after them.
    with open(os.path.join(folder, "scaled.err"), "a") as errors:
        return subprocess.Popen([exe], cwd=folder, env=run_env, stdout=subprocess.DEVNULL,
                                stderr=errors)


def close_launcher(env, launcher):
    run(env, "xdotool", "key", "Escape")
    expect(wait_until(5, lambda: launcher.poll() is not None), "Escape did not end the launcher")


def check_scaled(env, folder, exe, options):
    with open(os.path.join(folder, "tapcel.ini"), "w", encoding="utf-8") as ini:
        for n in range(1, 11):
            ini.write(f"[prog]\nname=Entry {n}\npath=/\nparam=\n")
    launcher = start_launcher(env, folder, exe, "2")
    try:
        found = run(env, options.probe, "wait", TITLE, "8000")
        expect(found.returncode == 0, "the launcher window did not appear at scale 2")
        window = found.stdout.strip()
        width, height = window_size(env, window)
        expect(width == 2 * WINDOW_WIDTH and height >= 2 * WINDOW_HEIGHT and height % 2 == 0,
               f"the window is {width} x {height} at scale 2")
        expect(wait_until(5, lambda: focused(env, options.probe) == TITLE), "no focus at scale 2")
        shot = os.path.join(folder, "scale2.png")
        expect(run(env, options.probe, "shot", shot, TITLE, "5000").returncode == 0, "no shot")
        rows = read_rgb_png(shot)
        check_centre_cell(rows, 2)
        expect(has_ink(rows, 2, LABEL_ONE), "no number above cell 1")
        expect(finer_than_device_pixels(rows, 2, LABEL_ONE), "the number is doubled, not sharp")
        expect(has_ink(rows, 2, NAME_TEXT), "no name for entry 5")
        # The right soft key, in the strip below the client area: page 2, whose centre is empty.
        run(env, "xdotool", "mousemove", "--window", window, str(width * 3 // 4),
            str(2 * WINDOW_HEIGHT + (height - 2 * WINDOW_HEIGHT) // 2), "click", "1")

        def name_gone():
            if run(env, options.probe, "shot", shot, TITLE, "5000").returncode != 0:
                return False
            return not has_ink(read_rgb_png(shot), 2, NAME_TEXT)

        expect(wait_until(5, name_gone), "a click on the doubled soft key did not turn the page")
        close_launcher(env, launcher)
    finally:
        if launcher.poll() is None:
            launcher.kill()
            launcher.wait()
    # The screen's own density chooses the scale; TAPCEL_SCALE=1 turns it off.
    run(env, "xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
        "Xft.dpi:\t192\n")
    for scale, expected in ((None, 2 * WINDOW_WIDTH), ("1", WINDOW_WIDTH)):
        launcher = start_launcher(env, folder, exe, scale)
        try:
            found = run(env, options.probe, "wait", TITLE, "8000")
            expect(found.returncode == 0, "the launcher window did not appear with Xft.dpi 192")
            width = window_size(env, found.stdout.strip())[0]
            expect(width == expected,
                   f"with Xft.dpi 192 and TAPCEL_SCALE={scale} the window is {width} wide")
            expect(wait_until(5, lambda: focused(env, options.probe) == TITLE), "no focus")
            close_launcher(env, launcher)
        finally:
            if launcher.poll() is None:
                launcher.kill()
                launcher.wait()


def focused(env, probe):
    return run(env, probe, "focused").stdout.strip()


def try_window_manager(name, options):
    folder = tempfile.mkdtemp(prefix=f"tapcel-wm-{name}-")
    home = os.path.join(folder, "home")
    os.makedirs(home)
    # Tall enough for the launcher at scale 2 with the window manager's frame.
    server, display = start_xvfb("1280x1024x24")
    env = private_env(display, home)
    # A group of its own: a session bus and the daemons it started end with the window manager.
    manager = subprocess.Popen(WINDOW_MANAGERS[name], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    launcher = None
    try:
        wait_managing(env, options.probe)
        exe = os.path.join(folder, "Tapcel_es")
        shutil.copy2(options.exe, exe)
        record = os.path.join(folder, "startup-id")
        with open(os.path.join(folder, "tapcel.ini"), "w", encoding="utf-8") as ini:
            ini.write(f"[prog]\nname={STARTED}\npath={options.probe}\nparam=window {STARTED} 8000 {record}\n")
        errors = os.path.join(folder, "launcher.err")
        with open(errors, "w") as stream:
            launcher = subprocess.Popen([exe], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                        stderr=stream)
        found = run(env, options.probe, "wait", TITLE, "8000")
        expect(found.returncode == 0, "the launcher window did not appear")
        check_hints(env, found.stdout.strip())
        expect(wait_until(5, lambda: focused(env, options.probe) == TITLE),
               f"the launcher never got the focus (focus on {focused(env, options.probe)!r})")
        # A real key press: the time the window manager compares is the one of this event.
        run(env, "xdotool", "key", "1")
        expect(wait_until(5, lambda: os.path.exists(record) and os.path.getsize(record) > 0),
               "the started program recorded no startup id")
        with open(record, encoding="utf-8") as f:
            startup_id = f.read()
        expect(re.search(r"_TIME[1-9][0-9]*$", startup_id), f"startup id {startup_id!r}")
        expect(wait_until(5, lambda: focused(env, options.probe) == STARTED),
               f"the started window never got the focus (focus on {focused(env, options.probe)!r},"
               f" startup id {startup_id!r})")
        # Its entry started, the launcher ends; in the ASan and UBSan build a fault ends it with
        # a report instead.
        expect(wait_until(5, lambda: launcher.poll() is not None), "the launcher did not end")
        with open(errors, encoding="utf-8", errors="replace") as stream:
            text = stream.read()
        expect(launcher.returncode == 0 and "Sanitizer" not in text and "runtime error:" not in text,
               f"the launcher ended with {launcher.returncode}:\n{text}")
        check_scaled(env, folder, exe, options)
        with open(os.path.join(folder, "scaled.err"), encoding="utf-8", errors="replace") as stream:
            text = stream.read()
        expect("Sanitizer" not in text and "runtime error:" not in text, text)
        return None
    except AssertionError as error:
        return str(error)
    finally:
        subprocess.run(["pkill", "-f", os.path.join(folder, "Tapcel_es")])
        subprocess.run(["pkill", "-f", os.path.join(folder, "startup-id")])
        if manager.poll() is None:
            os.killpg(manager.pid, signal.SIGKILL)
            manager.wait()
        for process in (launcher, server):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("managers", nargs="*", default=list(WINDOW_MANAGERS))
    options = parser.parse_args()
    options.probe = os.path.abspath(options.probe)
    missing = [tool for tool in ("Xvfb", "xdotool", "xprop", "xwininfo") if not shutil.which(tool)]
    if missing:
        print(f"SKIP: {' '.join(missing)} not installed (scripts/test installs them)")
        return 0
    tried = [name for name in options.managers
             if all(shutil.which(tool) for tool in WINDOW_MANAGERS[name] if not tool.startswith("-"))]
    for name in options.managers:
        if name not in tried:
            print(f"{name} not installed: not tried")
    if not tried:
        print("SKIP: none of the window managers is installed (scripts/test installs them)")
        return 0
    failures = 0
    for name in tried:
        started = time.monotonic()
        failure = try_window_manager(name, options)
        outcome = f"FAIL: {failure}" if failure else ("hints read back, started window focused, "
                                                      "scale 2 sizes, sharp text and a click")
        print(f"{name}: {outcome} ({time.monotonic() - started:.1f} s)")
        failures += failure is not None
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
