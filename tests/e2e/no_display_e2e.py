#!/usr/bin/env python3
"""The launcher with no usable X display: it says so in one line and ends with code 1, at once,
whether DISPLAY is unset, names a server that is not there, or cannot be read at all."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def dead_display():
    n = 1999
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return f":{n}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        exe = os.path.join(folder, "Tapcel_es")
        shutil.copy(args.exe, exe)
        with open(os.path.join(folder, "tapcel.ini"), "w", encoding="utf-8") as ini:
            ini.write("[prog]\nname=true\npath=/bin/true\nparam=\n")
        for display in (None, dead_display(), "foo:bar:baz"):
            env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
            if display is not None:
                env["DISPLAY"] = display
            try:
                done = subprocess.run([exe], env=env, cwd=folder, capture_output=True, text=True,
                                      timeout=10)
            except subprocess.TimeoutExpired:
                failures.append(f"DISPLAY={display}: still running after 10 s")
                continue
            lines = done.stderr.splitlines()
            if done.returncode != 1 or len(lines) != 1 or "cannot open the X display" not in lines[0]:
                failures.append(f"DISPLAY={display}: code {done.returncode}, stderr {done.stderr!r}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
