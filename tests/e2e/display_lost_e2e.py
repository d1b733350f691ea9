#!/usr/bin/env python3
"""The launcher when its X server ends under it: at any moment of its start and after its first
frame it ends with code 1, not by a signal, without a sanitizer's report, and does not hang.
Each moment has an Xvfb of its own on a free display, which the case ends itself.

  display_lost_e2e.py --exe Tapcel_es --probe x_probe
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from private_xvfb import start_xvfb, stop

TITLE = "Tapcel[es]"
# When the server ends: seconds after the launcher's exec, or None for once its window shows.
MOMENTS = [("at exec", 0.0), ("50 ms after exec", 0.05), ("200 ms after exec", 0.2),
           ("after the first frame", None)]


def lose_display(options, folder, exe, moment):
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    launcher = None
    try:
        launcher = subprocess.Popen([exe], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE)
        if moment is None:
            shown = subprocess.run([options.probe, "wait", TITLE, "8000"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if shown.returncode != 0:
                return "the window never appeared"
        else:
            time.sleep(moment)
        stop(server)
        try:
            # A hang guard, not a time bound: the launcher ends as soon as it reads the loss.
            _, errors = launcher.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            return "still running after its server ended"
        text = errors.decode(errors="replace")
        if launcher.returncode != 1:
            return f"ended with {launcher.returncode}, not 1: {text!r}"
        if "Sanitizer" in text or "runtime error:" in text:
            return f"a sanitizer reported a fault:\n{text}"
        return None
    finally:
        if launcher is not None and launcher.poll() is None:
            launcher.kill()
            launcher.wait()
        stop(server)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    options = parser.parse_args()
    if shutil.which("Xvfb") is None:
        print("SKIP: Xvfb is not installed")
        return 0
    failures = []
    with tempfile.TemporaryDirectory(prefix="tapcel-lost-") as folder:
        exe = os.path.join(folder, "Tapcel_es")
        shutil.copy2(options.exe, exe)
        with open(os.path.join(folder, "tapcel.ini"), "w", encoding="utf-8") as ini:
            ini.write("[prog]\nname=true\npath=/bin/true\nparam=\n")
        for name, moment in MOMENTS:
            failure = lose_display(options, folder, exe, moment)
            if failure:
                failures.append(f"server ended {name}: {failure}")
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("ok: the launcher ended with code 1 at every moment")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
