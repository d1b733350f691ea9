#!/usr/bin/env python3
"""The gsgetfile plugin on a virtual X display (bare, or with openbox): a host loads the built
module as the settings editor would and calls its export; the desktop's file chooser it shows is
found by its title and driven by xdotool through its own keys. Each case checks the export's
result, the path in the record's buffer and that nothing was written where it must not be.

  chooser_x11.py --host gsgetfile_host --module gsgetfile.so --display bare|wm [--probe x_probe] CASE
  chooser_x11.py --host gsgetfile_host --module gsgetfile.so no_display
  chooser_x11.py --host ... --module ... --launcher Tapcel_es launcher_has_no_gtk
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

EDITOR_TITLE = "プログラムを選択する..."
# Japanese text in the folders crosses the UTF-8 to UTF-16 step. The names typed are ASCII:
# xdotool types other characters by changing the keyboard map under the chooser, which can lose
# a key.
CHOSEN_NAME = "chosen file.txt"
FOLDER_NAME = "選んだフォルダ"


class Host:
    """One call of the export in a host process; its report lines are read as they come."""

    def __init__(self, options, env, *arguments):
        self.display = env.get("DISPLAY", "")
        self.probe = options.probe
        self.process = subprocess.Popen([options.host, options.module, *arguments], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.lines = []
        self.said = None
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line.rstrip("\n"))

    def value(self, key, seconds=10):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            for line in list(self.lines):
                if line.startswith(key + " "):
                    return line[len(key) + 1:]
            if self.process.poll() is not None and not self.reader.is_alive():
                break
            time.sleep(0.02)
        raise AssertionError(f"the host never reported '{key}' (lines: {self.lines}, "
                             f"stderr: {self.stderr()})")

    def finish(self, seconds=10):
        try:
            self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            shot = self.screenshot()
            self.process.kill()
            raise AssertionError(f"the export did not return (the screen: {shot})")
        self.reader.join(5)
        return {line.split(" ", 1)[0]: line.split(" ", 1)[1] for line in self.lines if " " in line}

    def screenshot(self):
        if not self.probe or not self.display:
            return "not taken"
        shot = os.path.abspath(f"gsgetfile-failure-{self.process.pid}.png")
        subprocess.run([self.probe, "shot", shot], env=dict(os.environ, DISPLAY=self.display),
                       check=False, timeout=10)
        return shot

    def stderr(self):
        if self.process.poll() is None:
            return "(still running)"
        if self.said is None:
            self.said = self.process.stderr.read()
        return self.said

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Fixture:
    def __init__(self, options):
        self.options = options
        self.folder = tempfile.mkdtemp(prefix="tapcel-gsgetfile-")
        self.files = os.path.join(self.folder, FOLDER_NAME)
        os.makedirs(self.files)
        self.chosen = os.path.join(self.files, CHOSEN_NAME)
        with open(self.chosen, "w", encoding="utf-8") as f:
            f.write("x\n")
        home = os.path.join(self.folder, "ホーム")
        os.makedirs(home)
        self.in_home = os.path.join(home, CHOSEN_NAME)
        with open(self.in_home, "w", encoding="utf-8") as f:
            f.write("x\n")
        # GTK's own files (recent files, settings) go to the test's folder, and no desktop
        # portal, accessibility bus or settings daemon is looked for.
        self.env = dict(os.environ, DISPLAY=options.display, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                        HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                        XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_CACHE_HOME=os.path.join(home, "cache"), GTK_USE_PORTAL="0",
                        NO_AT_BRIDGE="1", GSETTINGS_BACKEND="memory")
        for variable in ("DBUS_SESSION_BUS_ADDRESS", "GTK_MODULES", "GTK3_MODULES"):
            self.env.pop(variable, None)
        self.hosts = []

    def call(self, *arguments, folder=True):
        if folder:
            arguments = ("--folder", self.files, *arguments)
        host = Host(self.options, self.env, *arguments)
        self.hosts.append(host)
        return host

    def run(self, *command, check=True):
        return subprocess.run(list(command), env=self.env, check=check, timeout=10,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def wait_chooser(self, host, title=EDITOR_TITLE, seconds=15, other_than=None):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = self.run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$",
                             check=False)
            ids = [i for i in found.stdout.split() if i != other_than]
            if ids:
                return ids[0]
            if host.process.poll() is not None:
                break
            time.sleep(0.05)
        raise AssertionError(f"no chooser titled {title!r} appeared (host: {host.lines}, "
                             f"stderr: {host.stderr()})")

    def focus(self, window):
        # Without a window manager nothing gives a new window the focus; xdotool does.
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            self.run("xdotool", "windowfocus", "--sync", window, check=False)
            if self.run("xdotool", "getwindowfocus", check=False).stdout.strip() == window:
                time.sleep(0.2)  # GTK hands the focus to its own widgets after the server does
                return
            time.sleep(0.05)
        raise AssertionError("the chooser never got the keyboard focus")

    def keys(self, *names):
        for name in names:
            self.run("xdotool", "key", "--clearmodifiers", name)

    def type(self, text):
        self.run("xdotool", "type", "--clearmodifiers", "--delay", "20", text)

    def property(self, window, name):
        return self.run("xprop", "-id", window, name, check=False).stdout.strip()

    def close(self):
        for host in self.hosts:
            host.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


def choose_by_typed_path(f, host, path, other_than=None):
    window = f.wait_chooser(host, other_than=other_than)
    f.focus(window)
    f.keys("ctrl+l")
    time.sleep(0.3)
    f.type(path)
    time.sleep(0.3)
    f.keys("Return")


def case_title_and_owner(f):
    host = f.call("--owner")
    owner = int(host.value("owner"), 16)
    window = f.wait_chooser(host)
    transient = f.property(window, "WM_TRANSIENT_FOR")
    assert transient.endswith(f"0x{owner:x}"), f"not transient for the owner: {transient}"
    state = f.property(window, "_NET_WM_STATE")
    assert "_NET_WM_STATE_MODAL" in state, f"not modal: {state}"
    f.focus(window)
    f.keys("Escape")
    report = host.finish()
    assert report.get("result") != "1", report


def case_typed_path(f):
    # A name without a folder is taken in the chooser's first folder, the record's.
    host = f.call("--owner")
    choose_by_typed_path(f, host, CHOSEN_NAME)
    report = host.finish()
    assert report.get("result") == "1", report
    assert report.get("path") == f.chosen, report
    assert report.get("buffer") == "intact", report
    assert report.get("locale") == "kept", report
    # The test's environment leaves GTK nothing to complain about; a warning means a piece of its
    # run time is missing or misused.
    complaints = [line for line in host.stderr().splitlines()
                  if "WARNING" in line or "CRITICAL" in line]
    assert not complaints, complaints


def case_home_folder(f):
    # With an empty initial folder, as the editor passes, the chooser starts in the home folder.
    host = f.call(folder=False)
    choose_by_typed_path(f, host, CHOSEN_NAME)
    report = host.finish()
    assert report.get("result") == "1", report
    assert report.get("path") == f.in_home, report


def case_escape(f):
    host = f.call()
    window = f.wait_chooser(host)
    f.focus(window)
    f.keys("Escape")
    report = host.finish()
    assert report.get("result") != "1", report
    assert report.get("buffer") == "intact", report


def case_too_long(f):
    # The path is chosen, but the buffer holds fewer characters than the path and its zero.
    size = len(f.chosen)
    host = f.call("--max", str(size))
    choose_by_typed_path(f, host, CHOSEN_NAME)
    report = host.finish()
    assert report.get("result") == "0", report
    assert report.get("buffer") == "intact", report


def case_missing_file(f):
    # The editor asks for an existing file: a typed name that is not there is refused with a
    # message over the owner, and the chooser comes back for another choice.
    host = f.call("--owner")
    owner = int(host.value("owner"), 16)
    chooser = f.wait_chooser(host)
    choose_by_typed_path(f, host, "no such file.txt")
    message = f.wait_chooser(host, other_than=chooser)
    transient = f.property(message, "WM_TRANSIENT_FOR")
    assert transient.endswith(f"0x{owner:x}"), f"message not over the owner: {transient}"
    assert not any(line.startswith("result") for line in host.lines), host.lines
    f.focus(message)
    f.keys("Return")
    choose_by_typed_path(f, host, CHOSEN_NAME, other_than=message)
    report = host.finish()
    assert report.get("result") == "1", report
    assert report.get("path") == f.chosen, report


def case_second_browse(f):
    # The editor loads and releases the library on every browse, in one process.
    host = f.call("--owner", "--calls", "2")
    window = f.wait_chooser(host)
    f.focus(window)
    f.keys("Escape")
    assert host.value("result") == "0", host.lines
    choose_by_typed_path(f, host, CHOSEN_NAME)
    report = host.finish()
    assert [line for line in host.lines if line.startswith("result")] == ["result 0", "result 1"]
    assert report.get("path") == f.chosen, report


def dead_display():
    n = 1999
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return f":{n}"


def case_no_display(options):
    for display in (None, "", dead_display()):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        if display is not None:
            env["DISPLAY"] = display
        env.update(GTK_USE_PORTAL="0", NO_AT_BRIDGE="1")
        host = Host(options, env)
        report = host.finish(seconds=10)
        assert report.get("result") == "0", f"DISPLAY={display}: {report}"
        assert report.get("buffer") == "intact", f"DISPLAY={display}: {report}"
        said = host.stderr()
        assert said == "", f"DISPLAY={display}: not silent: {said}"


def case_launcher_has_no_gtk(options):
    linked = subprocess.run(["ldd", options.launcher], check=True, capture_output=True,
                            text=True).stdout
    toolkit = [line.strip() for line in linked.splitlines() if "libgtk" in line or "libgdk-" in line]
    assert not toolkit, f"the launcher links the toolkit: {toolkit}"


DISPLAY_CASES = {
    "title_and_owner": case_title_and_owner,
    "typed_path": case_typed_path,
    "home_folder": case_home_folder,
    "escape": case_escape,
    "too_long": case_too_long,
    "second_browse": case_second_browse,
    "missing_file": case_missing_file,
}
PLAIN_CASES = {"no_display": case_no_display, "launcher_has_no_gtk": case_launcher_has_no_gtk}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--module", required=True)
    parser.add_argument("--display", choices=["bare", "wm"])
    parser.add_argument("--launcher")
    parser.add_argument("--probe", help="x_probe, to keep the screen of a failed case")
    parser.add_argument("case", choices=sorted([*DISPLAY_CASES, *PLAIN_CASES]))
    options = parser.parse_args()
    if options.case in PLAIN_CASES:
        PLAIN_CASES[options.case](options)
        print(f"{options.case}: ok")
        return 0
    variable = "TAPCEL_DISPLAY_BARE" if options.display == "bare" else "TAPCEL_DISPLAY_WM"
    options.display = os.environ.get(variable, "")
    if not options.display:
        print(f"SKIP: {variable} is not set (scripts/test starts the virtual displays)")
        return 0
    fixture = Fixture(options)
    try:
        DISPLAY_CASES[options.case](fixture)
    finally:
        fixture.close()
    print(f"{options.case}: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
