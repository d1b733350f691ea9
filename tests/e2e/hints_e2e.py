#!/usr/bin/env python3
"""What a desktop reads off the launcher's window: WM_CLASS names the program, the window is a
dialog kept out of task bars and pagers, its icon is in _NET_WM_ICON, and the startup id its
launcher passed is on the window and reported complete once the first frame is shown.

  hints_e2e.py --exe Tapcel_es --probe x_probe --display bare|wm
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

from checks import expect

TITLE = "Tapcel[es]"
STARTUP_ID = 'hint test "quoted" id_TIME42'


def xprop(env, window, *names):
    return subprocess.run(["xprop", "-id", window, *names], env=env, capture_output=True,
                          text=True, timeout=10).stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--display", choices=["bare", "wm"], required=True)
    options = parser.parse_args()
    variable = "TAPCEL_DISPLAY_BARE" if options.display == "bare" else "TAPCEL_DISPLAY_WM"
    display = os.environ.get(variable)
    if not display:
        print(f"SKIP: {variable} is not set (scripts/test starts the virtual displays)")
        return 0
    env = dict(os.environ, DISPLAY=display, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    folder = tempfile.mkdtemp(prefix="tapcel-hints-")
    listener = launcher = None
    try:
        exe = os.path.join(folder, "Tapcel_es")
        shutil.copy2(options.exe, exe)
        with open(os.path.join(folder, "tapcel.ini"), "w", encoding="utf-8") as ini:
            ini.write("[prog]\nname=true\npath=/bin/true\nparam=\n")
        listener = subprocess.Popen([options.probe, "startup", "8000"], env=env,
                                    stdout=subprocess.PIPE, text=True)
        expect(listener.stdout.readline().strip() == "ready", "the startup listener did not start")
        launcher = subprocess.Popen([exe], cwd=folder, env=dict(env, DESKTOP_STARTUP_ID=STARTUP_ID),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        found = subprocess.run([options.probe, "wait", TITLE, "8000"], env=env, capture_output=True,
                               text=True)
        expect(found.returncode == 0, "the launcher window did not appear")
        window = found.stdout.strip()
        message, _ = listener.communicate(timeout=10)
        expect(message.strip() == 'remove: ID="hint test \\"quoted\\" id_TIME42"',
               f"startup notification: {message!r}")
        props = xprop(env, window, "WM_CLASS", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                      "_NET_STARTUP_ID")
        expect('WM_CLASS(STRING) = "Tapcel_es", "Tapcel_es"' in props, props)
        expect("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG" in props, props)
        expect(re.search(r"_NET_WM_STATE\(ATOM\) = .*_NET_WM_STATE_SKIP_TASKBAR", props), props)
        expect(re.search(r"_NET_WM_STATE\(ATOM\) = .*_NET_WM_STATE_SKIP_PAGER", props), props)
        expect(f'_NET_STARTUP_ID(UTF8_STRING) = "hint test \\"quoted\\" id_TIME42"' in props, props)
        # The icon is sent when the launcher first waits, after its first frame.
        icon = ""
        for _ in range(50):
            icon = xprop(env, window, "_NET_WM_ICON")
            if "Icon (" in icon:
                break
            subprocess.run(["sleep", "0.05"])
        sizes = sorted(set(re.findall(r"Icon \((\d+) x (\d+)\)", icon)))
        expect(("16", "16") in sizes and ("32", "32") in sizes or ("48", "48") in sizes,
               f"_NET_WM_ICON sizes {sizes}")
        print("hints read back:", sizes)
        return 0
    finally:
        for process in (listener, launcher):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
