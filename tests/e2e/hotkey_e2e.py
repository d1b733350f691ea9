#!/usr/bin/env python3
"""The hotkey recipes of the README that a virtual display can try: openbox's keybind, i3's
bindsym, Xfce's shortcut (xfconf-query, then xfsettingsd) and xbindkeys, each on a display of its
own, bind Super+T to the launcher, named as the README names it (the launcher's folder is on
PATH); pressing it shows the launcher's window, and Escape closes it.

  hotkey_e2e.py --exe Tapcel_es --probe x_probe [openbox|i3|xfce|xbindkeys ...]
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile

from checks import expect, wait_until
from private_xvfb import start_xvfb, stop

TITLE = "Tapcel[es]"
# The snippets as the README shows them.
OPENBOX_KEYBIND = """<keybind key="W-t">
    <action name="Execute"><command>Tapcel_es</command></action>
  </keybind>"""
I3_BINDSYM = "bindsym Mod4+t exec Tapcel_es"
XFCE_SHORTCUT = ["xfconf-query", "-c", "xfce4-keyboard-shortcuts", "-p", "/commands/custom/<Super>t",
                 "-n", "-t", "string", "-s", "Tapcel_es"]
XBINDKEYS_RC = """"Tapcel_es"
  Mod4 + t
"""
# A user's i3 config is one the config wizard wrote: it says it is a version 4 file (else i3
# converts it as an old one and adds a bar) and names a font.
I3_CONFIG = f"""# i3 config file (v4)
font pango:monospace 8
{I3_BINDSYM}
"""
TOOLS = {
    "openbox": ["openbox"],
    "i3": ["i3"],
    "xfce": ["xfsettingsd", "xfconf-query", "dbus-run-session"],
    "xbindkeys": ["xbindkeys"],
}


def launchers(exe):
    """The launcher processes started from this run's copy, found by their executable."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.readlink(f"/proc/{pid}/exe") == exe:
                found.append(int(pid))
        except OSError:
            pass
    return found


def start_group(env, command, errors):
    # A group of its own: a binder's session bus and the daemons it started end with it.
    return subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=errors,
                            start_new_session=True)


def start_openbox(env, folder, errors):
    with open("/etc/xdg/openbox/rc.xml", encoding="utf-8") as f:
        rc = f.read().replace("<keyboard>", "<keyboard>\n  " + OPENBOX_KEYBIND, 1)
    rc_path = os.path.join(folder, "rc.xml")
    with open(rc_path, "w", encoding="utf-8") as f:
        f.write(rc)
    return start_group(env, ["openbox", "--sm-disable", "--config-file", rc_path], errors)


def start_i3(env, folder, errors):
    config = os.path.join(folder, "i3-config")
    with open(config, "w", encoding="utf-8") as f:
        f.write(I3_CONFIG)
    return start_group(env, ["i3", "-c", config], errors)


def start_xfce(env, folder, errors):
    """xfsettingsd as an Xfce session runs it, then the README's command. Its first start fills
    the shortcuts channel with the defaults and replaces what was set before: the command is run
    once that is done, as a user runs it in a session."""
    # xfconfd is started on demand on the session bus; no window manager is needed once
    # xfsettingsd is told not to wait for one.
    return start_group(env, ["dbus-run-session", "--", "sh", "-c", 'xfsettingsd -D & exec "$@"', "sh",
                             sys.executable, os.path.abspath(__file__), "--xfce-shortcut"], errors)


def set_xfce_shortcut():
    """Run inside the session bus: waits until xfsettingsd has filled the channel, sets the
    shortcut, and stays so that the bus stays."""
    def filled():
        return subprocess.run(["xfconf-query", "-c", "xfce4-keyboard-shortcuts", "-p",
                               "/commands/custom/override"], capture_output=True, text=True,
                              timeout=10).stdout.strip() == "true"

    if not wait_until(10, filled):
        print("xfsettingsd never filled the shortcuts channel", file=sys.stderr)
        return 1
    if subprocess.run(XFCE_SHORTCUT, timeout=10).returncode != 0:
        return 1
    signal.pause()
    return 0


def start_xbindkeys(env, folder, errors):
    rc = os.path.join(folder, "xbindkeysrc")
    with open(rc, "w", encoding="utf-8") as f:
        f.write(XBINDKEYS_RC)
    return start_group(env, ["xbindkeys", "-n", "-f", rc], errors)


BINDERS = {"openbox": start_openbox, "i3": start_i3, "xfce": start_xfce, "xbindkeys": start_xbindkeys}


def private_env(display, folder):
    home = os.path.join(folder, "home")
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, DISPLAY=display, LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.environ.get("XDG_CACHE_HOME", os.path.join(home, ".cache")),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), GSETTINGS_BACKEND="memory",
               NO_AT_BRIDGE="1", PATH=folder + os.pathsep + os.environ.get("PATH", ""))
    for name in ("DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN", "DBUS_SESSION_BUS_ADDRESS"):
        env.pop(name, None)
    return env


def press_until_shown(env, probe):
    # The binder grabs the key once it is up; until then the press goes nowhere.
    for _ in range(20):
        subprocess.run(["xdotool", "key", "super+t"], env=env, timeout=10)
        if subprocess.run([probe, "wait", TITLE, "500"], env=env, capture_output=True).returncode == 0:
            return True
    return False


def focused(env, probe):
    return subprocess.run([probe, "focused"], env=env, capture_output=True, text=True).stdout.strip()


def try_binding(name, options, folder):
    """None when Super+T shows the launcher and Escape closes it, else what went wrong."""
    exe = os.path.join(folder, "Tapcel_es")
    server, display = start_xvfb()
    env = private_env(display, folder)
    errors_path = os.path.join(folder, f"{name}.err")
    with open(errors_path, "w") as errors:
        binder = BINDERS[name](env, folder, errors)
    try:
        expect(press_until_shown(env, options.probe), "Super+T did not show the launcher")
        expect(wait_until(5, lambda: focused(env, options.probe) == TITLE),
               f"the launcher never got the focus (focus on {focused(env, options.probe)!r})")
        subprocess.run(["xdotool", "key", "Escape"], env=env, timeout=10)
        expect(wait_until(5, lambda: subprocess.run([options.probe, "wait", TITLE, "0"], env=env,
                                                    capture_output=True).returncode != 0),
               "Escape did not close the launcher's window")
        expect(wait_until(5, lambda: not launchers(exe)), "the launcher did not end after Escape")
        # The launcher writes to its binder's standard error: in the ASan and UBSan build a fault
        # shows there.
        with open(errors_path, encoding="utf-8", errors="replace") as stream:
            text = stream.read()
        expect("Sanitizer" not in text and "runtime error:" not in text, text)
        return None
    except AssertionError as error:
        return str(error)
    finally:
        for pid in launchers(exe):
            os.kill(pid, signal.SIGKILL)
        if binder.poll() is None:
            os.killpg(binder.pid, signal.SIGKILL)
        binder.wait()
        stop(server)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe")
    parser.add_argument("--probe")
    parser.add_argument("--xfce-shortcut", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("binders", nargs="*")
    options = parser.parse_args()
    if options.xfce_shortcut:
        return set_xfce_shortcut()
    if not options.exe or not options.probe:
        parser.error("--exe and --probe are needed")
    unknown = [name for name in options.binders if name not in BINDERS]
    if unknown:
        parser.error(f"no recipe for {' '.join(unknown)}; there are {' '.join(BINDERS)}")
    options.binders = options.binders or list(BINDERS)
    missing = sorted({tool for name in options.binders for tool in ["Xvfb", "xdotool"] + TOOLS[name]
                      if not shutil.which(tool)})
    if missing:
        print(f"SKIP: {' '.join(missing)} not installed (scripts/test installs them)")
        return 0
    failures = []
    for name in options.binders:
        folder = tempfile.mkdtemp(prefix=f"tapcel-hotkey-{name}-")
        try:
            shutil.copy2(options.exe, os.path.join(folder, "Tapcel_es"))
            with open(os.path.join(folder, "tapcel.ini"), "w", encoding="utf-8") as ini:
                ini.write("[prog]\nname=true\npath=/bin/true\nparam=\n")
            failure = try_binding(name, options, folder)
            if failure:
                failures.append(name)
                print(f"FAIL: Super+T bound with {name}: {failure}")
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
