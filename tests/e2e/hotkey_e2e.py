#!/usr/bin/env python3
"""The hotkey recipes of the README that a virtual display can try: openbox's keybind and
xbindkeys, each on a display of its own, bind Super+T to the launcher; pressing it shows the
launcher's window.

  hotkey_e2e.py --exe Tapcel_es --probe x_probe
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from private_xvfb import start_xvfb

TITLE = "Tapcel[es]"
OPENBOX_KEYBIND = """<keybind key="W-t">
    <action name="Execute"><command>{exe}</command></action>
  </keybind>"""
XBINDKEYS_RC = """"{exe}"
  Mod4 + t
"""


def try_binding(options, folder, start_binder):
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    binder = start_binder(env)
    try:
        shown = False
        # The binder grabs the key once it is up; until then the press goes nowhere.
        for _ in range(20):
            subprocess.run(["xdotool", "key", "super+t"], env=env, timeout=10)
            found = subprocess.run([options.probe, "wait", TITLE, "500"], env=env,
                                   capture_output=True)
            if found.returncode == 0:
                shown = True
                break
        return shown
    finally:
        subprocess.run(["pkill", "-f", os.path.join(folder, "Tapcel_es")])
        binder.kill()
        binder.wait()
        server.kill()
        server.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    options = parser.parse_args()
    missing = [tool for tool in ("Xvfb", "openbox", "xbindkeys", "xdotool") if not shutil.which(tool)]
    if missing:
        print(f"SKIP: {' '.join(missing)} not installed (scripts/test installs them)")
        return 0
    folder = tempfile.mkdtemp(prefix="tapcel-hotkey-")
    try:
        exe = os.path.join(folder, "Tapcel_es")
        shutil.copy2(options.exe, exe)
        with open(os.path.join(folder, "tapcel.ini"), "w", encoding="utf-8") as ini:
            ini.write("[prog]\nname=true\npath=/bin/true\nparam=\n")
        with open("/etc/xdg/openbox/rc.xml", encoding="utf-8") as f:
            rc = f.read().replace("<keyboard>", "<keyboard>\n  " + OPENBOX_KEYBIND.format(exe=exe), 1)
        rc_path = os.path.join(folder, "rc.xml")
        with open(rc_path, "w", encoding="utf-8") as f:
            f.write(rc)
        xbindkeysrc = os.path.join(folder, "xbindkeysrc")
        with open(xbindkeysrc, "w", encoding="utf-8") as f:
            f.write(XBINDKEYS_RC.format(exe=exe))
        binders = {
            "openbox": lambda env: subprocess.Popen(["openbox", "--sm-disable", "--config-file", rc_path],
                                                    env=env, stdout=subprocess.DEVNULL,
                                                    stderr=subprocess.DEVNULL),
            "xbindkeys": lambda env: subprocess.Popen(["xbindkeys", "-n", "-f", xbindkeysrc], env=env,
                                                      stdout=subprocess.DEVNULL,
                                                      stderr=subprocess.DEVNULL),
        }
        failures = [name for name, binder in binders.items() if not try_binding(options, folder, binder)]
        for name in failures:
            print(f"FAIL: Super+T bound with {name} did not show the launcher")
        return 1 if failures else 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
