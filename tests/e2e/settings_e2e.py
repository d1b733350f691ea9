#!/usr/bin/env python3
"""End-to-end cases of the settings editor: the built TapcelSetting (and, for the whole cycle,
Tapcel_es) copied alone into a temporary folder with a tapcel.ini, run on a virtual X display
(bare, or with openbox), driven by xdotool. Each case checks the file the editor leaves and
whether it ended or stayed.

  settings_e2e.py --exe TapcelSetting --launcher Tapcel_es --record record_start \
      --probe x_probe --display bare CASE
"""
import argparse
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

from checks import expect

TITLE = "TapcelSetting"
DIALOG = "個別設定"
WARNING = "警告"
SAVE_FAILED = "保存できません"
# Tab order of the main window: the list, then the buttons as they were made.
TABS_TO = {"up": 1, "down": 2, "end": 3, "add": 4, "edit": 5, "delete": 6}


def groups(entries):
    return "".join(f"[prog]\nname={n}\npath={p}\nparam={a}\n" for n, p, a in entries)


ABC = [("A", "/opt/a", ""), ("B", "/opt/b", "-b"), ("C", "/opt/c", "")]


class Fixture:
    def __init__(self, options, entries=ABC, text=None):
        self.options = options
        self.folder = tempfile.mkdtemp(prefix="tapcel-settings-e2e-")
        os.chmod(self.folder, 0o755)
        self.exe = os.path.join(self.folder, "TapcelSetting")
        shutil.copy2(options.exe, self.exe)
        self.list = os.path.join(self.folder, "tapcel.ini")
        self.original = text if text is not None else groups(entries)
        with open(self.list, "w", encoding="utf-8", newline="\n") as ini:
            ini.write(self.original)
        self.env = dict(os.environ, DISPLAY=options.display, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.processes = []

    def start(self, user=None):
        command = [self.exe]
        if user is not None:
            command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups"] + command
        process = subprocess.Popen(command, cwd=self.folder, env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.processes.append(process)
        return process

    def run(self, *command, check=True, timeout=10):
        return subprocess.run(list(command), env=self.env, check=check, timeout=timeout,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def wait_window(self, title=TITLE, ms=8000):
        found = self.run(self.options.probe, "wait", title, str(ms), check=False)
        expect(found.returncode == 0, f"no window titled {title} appeared")

    def gone(self, title, seconds=3):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.run(self.options.probe, "wait", title, "1", check=False).returncode != 0:
                return True
            time.sleep(0.05)
        return False

    def focused(self):
        return self.run(self.options.probe, "focused").stdout.strip()

    def wait_focused(self, title=TITLE, seconds=5):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.focused() == title:
                return
            time.sleep(0.02)
        raise AssertionError(f"{title} never got the keyboard focus (it is on {self.focused()!r})")

    def keys(self, *names):
        for name in names:
            self.run("xdotool", "key", "--clearmodifiers", name)

    def type(self, text):
        if not text.isascii():
            # xdotool types a character the keyboard lacks by changing the keyboard map first,
            # and the first key after a client's first such change can be read with the old map
            # and lost. A primer character, then BackSpace, leaves the field as it was whether
            # the primer arrived or not.
            self.run("xdotool", "type", "--delay", "30", "--clearmodifiers", "--", "ア")
            self.keys("BackSpace")
        self.run("xdotool", "type", "--delay", "30", "--clearmodifiers", "--", text)

    def press(self, button):
        """Tabs from the list to a main-window button, Space presses it, and Shift+Tab goes back
        to the list; a button that opens the entry dialog leaves the keys to the dialog."""
        self.keys(*(["Tab"] * TABS_TO[button]), "space")
        if button not in ("add", "edit"):
            self.keys(*(["shift+Tab"] * TABS_TO[button]))

    def read(self):
        with open(self.list, encoding="utf-8", newline="") as f:
            return f.read()

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
            process.wait()
        subprocess.run(["chmod", "-R", "u+rwX", self.folder], check=False)
        shutil.rmtree(self.folder, ignore_errors=True)


def ended(process, seconds=5):
    try:
        process.wait(timeout=seconds)
        return True
    except subprocess.TimeoutExpired:
        return False


def expect_saved(fixture, process, entries):
    fixture.keys("F1")
    expect(ended(process), "the editor stayed after OK")
    expect(process.returncode == 0, f"the editor exited with {process.returncode}")
    got = fixture.read()
    expect(got == groups(entries), f"the file reads\n{got}")


def moves(fixture, process):
    # C moved up twice shows C, A, B; B then moved to the end and back down changes nothing.
    fixture.keys("Down", "Down", "Down")
    fixture.press("up")
    fixture.keys("Up")  # the moved row stays selected: one up is C again
    fixture.keys("Down")
    fixture.press("up")
    fixture.press("up")
    expect_saved(fixture, process, [ABC[2], ABC[0], ABC[1]])


def move_to_end_and_delete(fixture, process):
    fixture.keys("Down")  # A
    fixture.press("end")
    fixture.keys("Down")  # the selection is gone: the first Down selects B, the new top row
    fixture.press("delete")
    expect_saved(fixture, process, [ABC[2], ABC[0]])


def fill_dialog(fixture, name, path, param):
    fixture.wait_window(DIALOG)
    fixture.wait_focused(DIALOG)
    fixture.type(name)
    fixture.keys("Tab")
    fixture.type(path)
    fixture.keys("Tab", "Tab")
    fixture.type(param)


def add_ascii(fixture, process):
    fixture.keys("Down")
    fixture.press("add")
    fill_dialog(fixture, "Terminal", "/usr/bin/xterm", "-e top")
    fixture.keys("Return")
    expect(fixture.gone(DIALOG), "the dialog stayed after Enter")
    expect_saved(fixture, process, ABC + [("Terminal", "/usr/bin/xterm", "-e top")])


def add_japanese(fixture, process):
    fixture.press("add")
    fill_dialog(fixture, "メモ帳", "/usr/bin/メモ", "日本語 テキスト")
    fixture.keys("Return")
    expect(fixture.gone(DIALOG), "the dialog stayed after Enter")
    expect_saved(fixture, process, ABC + [("メモ帳", "/usr/bin/メモ", "日本語 テキスト")])


def edit(fixture, process):
    fixture.keys("Down", "Down")  # B
    fixture.press("edit")
    fixture.wait_window(DIALOG)
    fixture.wait_focused(DIALOG)
    fixture.keys("End", "BackSpace")
    fixture.type("ee")
    fixture.keys("Tab", "End")
    fixture.type("/bin")
    fixture.keys("Return")
    expect(fixture.gone(DIALOG), "the dialog stayed after Enter")
    expect_saved(fixture, process, [ABC[0], ("ee", "/opt/b/bin", "-b"), ABC[2]])


def duplicate(fixture, process):
    fixture.press("add")
    fill_dialog(fixture, "B", "/typed", "")
    fixture.keys("Return")
    fixture.wait_window(WARNING)
    fixture.wait_focused(WARNING)
    fixture.keys("Return")
    expect(fixture.gone(WARNING), "the warning stayed")
    fixture.wait_window(DIALOG, 500)
    fixture.wait_focused(DIALOG)
    fixture.keys("Escape")
    expect(fixture.gone(DIALOG), "Escape left the dialog open")
    cancel_leaves_file(fixture, process)


def cancel_leaves_file(fixture, process):
    fixture.keys("F2")
    expect(ended(process), "the editor stayed after CANCEL")
    expect(fixture.read() == fixture.original, "CANCEL changed the file")


def delete_then_cancel(fixture, process):
    fixture.keys("Down")
    fixture.press("delete")
    cancel_leaves_file(fixture, process)


def second_start(fixture, first):
    fixture.press("add")
    fixture.wait_window(DIALOG)
    fixture.wait_focused(DIALOG)
    fixture.type("unsaved")
    second = fixture.start()
    expect(ended(second, 15), "the second start did not end")
    expect(second.returncode == 0, f"the second start exited with {second.returncode}")
    expect(first.poll() is None, "the first editor ended when the second started")
    fixture.wait_focused(DIALOG)
    fixture.keys("Return")
    expect(fixture.gone(DIALOG), "the dialog stayed after Enter")
    expect_saved(fixture, first, ABC + [("unsaved", "", "")])


def as_plain_user():
    return 65534 if os.geteuid() == 0 else None  # nobody


def unwritable(fixture, process):
    """Neither the folder nor the file may be written: the save is told, the editor stays."""
    fixture.keys("Down")
    fixture.press("delete")
    fixture.keys("F1")
    fixture.wait_window(SAVE_FAILED)
    expect(process.poll() is None, "the editor ended after a failed save")
    fixture.wait_focused(SAVE_FAILED)
    fixture.keys("Return")
    expect(fixture.gone(SAVE_FAILED), "the message stayed")
    expect(fixture.read() == fixture.original, "a failed save changed the file")
    fixture.wait_focused(TITLE)
    cancel_leaves_file(fixture, process)


def writable_file_only(fixture, process):
    """The folder may not be written, the file may: it is rewritten in place."""
    fixture.keys("Down")
    fixture.press("delete")
    expect_saved(fixture, process, ABC[1:])


def many_entries(fixture, process):
    fixture.keys("Down")
    fixture.press("down")
    fixture.keys("F1")
    expect(ended(process), "the editor stayed after OK")
    lines = fixture.original.split("[prog]\n")
    expected = "".join("[prog]\n" + g for g in [lines[2], lines[1]] + lines[3:])
    expect(fixture.read() == expected, "the entries after the 36th were not kept")


def whole_cycle(fixture, process):
    """C moved to the top and saved is what the launcher starts with the key 1."""
    fixture.keys("End")
    fixture.press("up")
    fixture.press("up")
    fixture.keys("F1")
    expect(ended(process), "the editor stayed after OK")
    launcher = subprocess.Popen([fixture.launcher], cwd=fixture.folder, env=fixture.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    fixture.processes.append(launcher)
    fixture.wait_window("Tapcel[es]")
    fixture.wait_focused("Tapcel[es]")
    fixture.keys("1")
    log = os.path.join(fixture.folder, "recC.log")
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline and not os.path.exists(log):
        time.sleep(0.02)
    expect(os.path.exists(log), "the launcher did not start the entry saved first")
    started = [f for f in os.listdir(fixture.folder) if f.endswith(".log")]
    expect(started == ["recC.log"], f"started {started}")


def many_text():
    return groups([(f"e{i}", f"/p{i}", "") for i in range(1, 41)])


CASES = {
    "moves": (moves, {}),
    "move_to_end_and_delete": (move_to_end_and_delete, {}),
    "add_ascii": (add_ascii, {}),
    "add_japanese": (add_japanese, {}),
    "edit": (edit, {}),
    "duplicate": (duplicate, {}),
    "delete_then_cancel": (delete_then_cancel, {}),
    "second_start": (second_start, {}),
    "unwritable": (unwritable, {"folder": 0o555, "file": 0o444}),
    "writable_file_only": (writable_file_only, {"folder": 0o555, "file": 0o666}),
    "many_entries": (many_entries, {"text": many_text()}),
    "whole_cycle": (whole_cycle, {"cycle": True}),
}


def prepare(fixture, setup, options):
    if setup.get("cycle"):
        lines = []
        for name in ("A", "B", "C"):
            target = os.path.join(fixture.folder, f"rec{name}")
            shutil.copy2(options.record, target)
            lines.append((name, target, ""))
        fixture.original = groups(lines)
        with open(fixture.list, "w", encoding="utf-8") as ini:
            ini.write(fixture.original)
        fixture.launcher = os.path.join(fixture.folder, "Tapcel_es")
        shutil.copy2(options.launcher, fixture.launcher)
    user = None
    if "folder" in setup:
        user = as_plain_user()
        os.chmod(fixture.list, setup["file"])
        os.chmod(fixture.folder, setup["folder"])
        fixture.env["XDG_CACHE_HOME"] = ""  # the plain user's caches: none
    return user


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--launcher", required=True)
    parser.add_argument("--record", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--display", required=True, choices=["bare", "wm"])
    parser.add_argument("case", choices=sorted(CASES))
    options = parser.parse_args()
    options.display_kind = options.display
    variable = "TAPCEL_DISPLAY_BARE" if options.display == "bare" else "TAPCEL_DISPLAY_WM"
    options.display = os.environ.get(variable, "")
    if not options.display:
        print(f"SKIP: {variable} is not set (scripts/test starts the virtual displays)")
        return 0
    case, setup = CASES[options.case]
    fixture = Fixture(options, text=setup.get("text"))
    try:
        user = prepare(fixture, setup, options)
        process = fixture.start(user)
        fixture.wait_window()
        fixture.wait_focused()
        case(fixture, process)
    except AssertionError as error:
        print(f"FAIL {options.case} on {options.display_kind}: {error}")
        for process in fixture.processes:
            if process.poll() is not None and process.stderr:
                sys.stdout.write(process.stderr.read().decode(errors="replace"))
        return 1
    finally:
        fixture.close()
    print(f"ok {options.case} on {options.display_kind}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
