#!/usr/bin/env python3
"""The launcher under the window managers people run it with: openbox, xfwm4 and metacity, each
on an Xvfb of its own. The window manager reads the launcher's hints back (class, dialog type,
kept out of task bars and pagers, icon); a press of 1 starts a program that gets a startup id
carrying the key press's time, and the started program's window gets the focus.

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


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def run(env, *command, timeout=10):
    return subprocess.run(list(command), env=env, capture_output=True, text=True, timeout=timeout)


def wait_until(seconds, probe):
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(0.05)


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


def focused(env, probe):
    return run(env, probe, "focused").stdout.strip()


def try_window_manager(name, options):
    folder = tempfile.mkdtemp(prefix=f"tapcel-wm-{name}-")
    home = os.path.join(folder, "home")
    os.makedirs(home)
    server, display = start_xvfb()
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
    missing = [tool for tool in ("Xvfb", "xdotool", "xprop") if not shutil.which(tool)]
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
        outcome = f"FAIL: {failure}" if failure else "hints read back, started window focused"
        print(f"{name}: {outcome} ({time.monotonic() - started:.1f} s)")
        failures += failure is not None
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
