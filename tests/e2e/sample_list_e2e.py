#!/usr/bin/env python3
"""End-to-end case of the sample list that scripts/run writes: scripts/start-launcher with a
built launcher copied into a temporary folder that has no tapcel.ini, and a home folder of
made-up installed applications, on the bare virtual X display. Checks the list it wrote and
that the launcher it started opens with it.

  sample_list_e2e.py --exe Tapcel_es --probe x_probe --start-launcher scripts/start-launcher
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

TITLE = "Tapcel[es]"
LONG_NAME = "長" * 97 + "\U0001F600" + "z"  # 100 units: the last character does not fit


def write_desktop(folder, file_name, lines):
    with open(os.path.join(folder, file_name), "w", encoding="utf-8") as f:
        f.write("[Desktop Entry]\nType=Application\nExec=true\n" + "\n".join(lines) + "\n")


def make_home(home):
    """Applications in the user's folder, named a to h so that they sort before the system's."""
    applications = os.path.join(home, ".local", "share", "applications")
    icons = os.path.join(home, ".local", "share", "icons", "hicolor", "48x48", "apps")
    os.makedirs(applications)
    os.makedirs(icons)
    own_png = os.path.join(icons, "mine.png")  # the sample list only looks for its name
    open(own_png, "wb").close()
    write_desktop(applications, "a.desktop", ["Name=Alpha", "Name[ja] = アルファ", "Icon=mine",
                                              "[Desktop Action other]", "Name=Not this"])
    write_desktop(applications, "b.desktop", ["Name=" + LONG_NAME, "Icon=" + own_png])
    write_desktop(applications, "c.desktop", ["Name=Hidden from menus", "Icon=mine", "NoDisplay=true"])
    write_desktop(applications, "d.desktop", ["Name=Deleted", "Icon=mine", "Hidden=true"])
    write_desktop(applications, "e.desktop", ["Name=No such icon", "Icon=no-such-icon-anywhere"])
    write_desktop(applications, "f.desktop", ["Name=Not installed", "Icon=mine",
                                              "TryExec=no-such-program-anywhere"])
    for n in range(1, 6):
        write_desktop(applications, f"g{n}.desktop", [f"Name=Gamma {n}", "Icon=mine"])
    return applications


def read_list(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line == "[prog]":
                entries.append({})
            else:
                key, _, value = line.partition("=")
                entries[-1][key] = value
    return entries


def wait_focused(options, env, seconds=5):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        focused = subprocess.run([options.probe, "focused"], env=env, stdout=subprocess.PIPE,
                                 text=True)
        if focused.stdout.strip() == TITLE:
            return True
        time.sleep(0.02)
    return False


def check(options, folder, home):
    applications = make_home(home)
    exe = os.path.join(folder, "Tapcel_es")
    shutil.copy2(options.exe, exe)
    env = dict(os.environ, HOME=home, DISPLAY=options.display, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    launcher = subprocess.Popen([options.start_launcher, exe], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT)
    try:
        found = subprocess.run([options.probe, "wait", TITLE, "8000"], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if found.returncode != 0:
            return "the launcher window did not appear"
        entries = read_list(os.path.join(folder, "tapcel.ini"))
        names = [e.get("name") for e in entries]
        expected = ["アルファ", LONG_NAME[:-1], "Gamma 1", "Gamma 2", "Gamma 3", "Gamma 4",
                    "ホーム フォルダー"]
        if names[:7] != expected or len(entries) != 9:
            return f"names {names}, expected {expected} and a document and a web address"
        paths = [e.get("path") for e in entries]
        if paths[:2] != [os.path.join(applications, "a.desktop"),
                         os.path.join(applications, "b.desktop")] or paths[6] != home:
            return f"paths {paths}"
        if not os.path.exists(paths[7]) or not paths[8].startswith("https://"):
            return f"the document or the web address: {paths[7:]}"
        if any(set(e) != {"name", "path", "param"} or e["param"] for e in entries):
            return f"an entry is not name, path and empty parameters: {entries}"
        if not wait_focused(options, env):
            return "the launcher never got the keyboard focus"
        subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], env=env, timeout=10)
        launcher.wait(timeout=5)
        return None
    except subprocess.TimeoutExpired:
        return "the launcher did not end on Escape"
    finally:
        if launcher.poll() is None:
            launcher.kill()
        launcher.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--start-launcher", required=True)
    options = parser.parse_args()
    options.display = os.environ.get("TAPCEL_DISPLAY_BARE", "")
    if not options.display:
        print("SKIP: TAPCEL_DISPLAY_BARE is not set (scripts/test starts the virtual displays)")
        return 0
    folder = tempfile.mkdtemp(prefix="tapcel-sample-")
    try:
        failure = check(options, folder, os.path.join(folder, "home"))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if failure:
        print(f"FAIL sample list: {failure}")
        return 1
    print("ok sample list")
    return 0


if __name__ == "__main__":
    sys.exit(main())
