#!/usr/bin/env python3
"""The installed programs: `cmake --install` into a temporary prefix gives the layout, the
links, valid menu entries, readable icons and manual pages; the installed launcher, started
through its link in bin, reads the list the rule names (beside the programs when the user may
write their folder, else the user's own, with the one beside as a default until it exists).

  install_e2e.py --build BUILD --record record_start --probe x_probe
"""
import argparse
import gzip
import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import time

from checks import expect

TITLE = "Tapcel[es]"
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    expect(head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def check_layout(prefix):
    for program in ("Tapcel_es", "TapcelSetting"):
        real = os.path.join(prefix, "lib/tapcel", program)
        link = os.path.join(prefix, "bin", program)
        expect(os.access(real, os.X_OK), f"{real} is not an executable")
        expect(os.path.islink(link), f"{link} is not a link")
        expect(os.readlink(link) == f"../lib/tapcel/{program}", f"{link} -> {os.readlink(link)}")
        expect(os.path.samefile(link, real), f"{link} does not reach {real}")
        with gzip.open(os.path.join(prefix, "share/man/man1", program + ".1.gz"), "rt") as page:
            expect(page.read().startswith(".TH"), f"the manual page of {program} is not roff")
    expect(os.path.exists(os.path.join(prefix, "lib/tapcel/gsgetfile.so")), "no picker plugin")
    for entry, program in (("tapcel-es", "Tapcel_es"), ("tapcel-setting", "TapcelSetting")):
        path = os.path.join(prefix, "share/applications", entry + ".desktop")
        checked = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
        expect(checked.returncode == 0 and not checked.stdout.strip(),
               f"{entry}: {checked.stdout}{checked.stderr}")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        expect(f"Exec={prefix}/bin/{program}" in text, f"{entry} does not run the installed link")
        expect(f"Icon={entry}" in text, f"{entry} does not name its icon")
        for size in ICON_SIZES:
            icon = os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/{entry}.png")
            expect(png_size(icon) == (size, size), f"{icon} is not {size} x {size}")


class Runner:
    """Runs the installed launcher as a user who may not write the install folder: as root,
    that is the user nobody; otherwise the folder's write permission is taken away."""

    def __init__(self, prefix, display, work):
        self.prefix, self.display, self.work = prefix, display, work
        self.as_root = os.geteuid() == 0
        self.folder = os.path.join(prefix, "lib/tapcel")

    def set_folder_writable(self, writable):
        mode = 0o777 if writable else 0o755
        if not self.as_root:
            mode = 0o755 if writable else 0o555
        os.chmod(self.folder, mode)

    def start(self, config_home):
        env = {"PATH": "/usr/bin:/bin", "DISPLAY": self.display, "LANG": "C.UTF-8",
               "LC_ALL": "C.UTF-8", "HOME": os.path.join(self.work, "home"),
               "XDG_CONFIG_HOME": config_home, "XDG_CACHE_HOME": os.path.join(self.work, "cache")}
        command = [os.path.join(self.prefix, "bin/Tapcel_es")]
        if self.as_root:
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + command
        return subprocess.Popen(command, cwd=self.work, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)


def write_list(path, recorder, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"[prog]\nname=one\npath={recorder}\nparam=\n")
    os.chmod(path, mode)


def started_by(runner, probe, config_home, recorders):
    """Which recorder key 1 started, or None when the launcher showed no entry there."""
    for path in recorders.values():
        if os.path.exists(path + ".log"):
            os.remove(path + ".log")
    env = dict(os.environ, DISPLAY=runner.display)
    process = runner.start(config_home)
    found = subprocess.run([probe, "wait", TITLE, "8000"], env=env, capture_output=True)
    if found.returncode != 0 and process.poll() == 0:
        # Closed by a focus change that an earlier test on the shared display left behind
        # before it could be seen: once more.
        process = runner.start(config_home)
        found = subprocess.run([probe, "wait", TITLE, "8000"], env=env, capture_output=True)
    try:
        expect(found.returncode == 0, f"the launcher did not appear: {process.poll()} "
                                      f"{process.stderr.read() if process.poll() is not None else ''}")
        subprocess.run(["xdotool", "key", "--clearmodifiers", "1"], env=env, check=True)
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            for name, path in recorders.items():
                if os.path.exists(path + ".log"):
                    return name
            time.sleep(0.05)
        return None
    finally:
        if process.poll() is None:
            process.kill()
        process.wait()


def check_list_rule(prefix, display, record, probe, work):
    runner = Runner(prefix, display, work)
    for sub in ("home", "cache", "rec"):
        os.makedirs(os.path.join(work, sub), exist_ok=True)
        os.chmod(os.path.join(work, sub), 0o777)
    recorders = {}
    for name in ("beside", "user"):
        recorders[name] = os.path.join(work, "rec", name)
        shutil.copy2(record, recorders[name])
        os.chmod(recorders[name], 0o755)
    beside = os.path.join(prefix, "lib/tapcel/tapcel.ini")
    cases = [
        # (what, folder writable, user file, list beside: None, "read-only" or "writable",
        #  the list read)
        ("writable folder: the list beside", True, True, "read-only", "beside"),
        ("read-only folder, a list beside the user may write: that list", False, True,
         "writable", "beside"),
        ("read-only folder with a user file: the user's", False, True, "read-only", "user"),
        ("read-only folder, no user file: the default beside", False, False, "read-only",
         "beside"),
        ("read-only folder, neither: no list", False, False, None, None),
    ]
    failures = []
    for n, (what, writable, user_file, default, expected) in enumerate(cases):
        config_home = os.path.join(work, f"config{n}")
        os.makedirs(config_home)
        os.chmod(config_home, 0o777)
        if user_file:
            write_list(os.path.join(config_home, "tapcel/tapcel.ini"), recorders["user"])
        if os.path.exists(beside):
            os.remove(beside)
        if default:
            # As root the launcher runs as nobody, who may write only a file open to all.
            writable_mode = 0o666 if runner.as_root else 0o644
            write_list(beside, recorders["beside"],
                       writable_mode if default == "writable" else 0o444 if not runner.as_root
                       else 0o644)
        runner.set_folder_writable(writable)
        got = started_by(runner, probe, config_home, recorders)
        if got != expected:
            failures.append(f"{what}: started {got}, expected {expected}")
    runner.set_folder_writable(True)
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--record", required=True)
    parser.add_argument("--probe", required=True)
    options = parser.parse_args()
    display = os.environ.get("TAPCEL_DISPLAY_BARE")
    if not display:
        print("SKIP: TAPCEL_DISPLAY_BARE is not set (scripts/test starts the virtual displays)")
        return 0
    work = tempfile.mkdtemp(prefix="tapcel-install-")
    os.chmod(work, 0o755)
    try:
        prefix = os.path.join(work, "prefix")
        installed = subprocess.run(["cmake", "--install", options.build, "--prefix", prefix],
                                   capture_output=True, text=True)
        expect(installed.returncode == 0, installed.stdout + installed.stderr)
        os.chmod(prefix, 0o755)
        check_layout(prefix)
        failures = check_list_rule(prefix, display, options.record, options.probe, work)
        for failure in failures:
            print("FAIL:", failure)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
