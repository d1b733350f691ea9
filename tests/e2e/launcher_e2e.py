#!/usr/bin/env python3
"""End-to-end cases of the launcher: the built Tapcel_es copied alone into a temporary folder
with a tapcel.ini whose entries are copies of a recording program, run on a virtual X display
(bare, or with openbox), driven by xdotool. Each case checks what was started, with which
arguments, and whether the launcher ended or stayed.

  launcher_e2e.py --exe Tapcel_es --record record_start --probe x_probe --display bare CASE
"""
import argparse
import re
import os
import shutil
import subprocess
import sys
import tempfile
import time

from checks import expect

TITLE = "Tapcel[es]"
LAUNCHER_STARTUP_ID = "the-launchers-own-start_TIME1"
ENTRY_COUNT = 10  # page 0 is full, page 1 holds one entry
MISSING_ENTRY = 6  # its path names no file


def entry_args(n):
    # Blanks, quotes, a backslash, shell metacharacters and Japanese text, split by the shell
    # service's rules and never by a shell.
    return {
        5: ('alpha "two words" \'$HOME;|&\' back\\ slash 日本語', ["alpha", "two words", "$HOME;|&", "back slash", "日本語"]),
        2: ("", []),
    }.get(n, (f"entry{n}", [f"entry{n}"]))


class Fixture:
    def __init__(self, options):
        self.options = options
        self.folder = tempfile.mkdtemp(prefix="tapcel-e2e-")
        self.exe = os.path.join(self.folder, "Tapcel_es")
        shutil.copy2(options.exe, self.exe)
        lines = []
        for n in range(1, ENTRY_COUNT + 1):
            target = os.path.join(self.folder, f"rec{n}")
            if n == MISSING_ENTRY:
                target = os.path.join(self.folder, "no-such-folder", "ツール")
            else:
                shutil.copy2(options.record, target)
            param, _ = entry_args(n)
            lines += ["[prog]", f"name=エントリー {n}", f"path={target}", f"param={param}"]
        with open(os.path.join(self.folder, "tapcel.ini"), "w", encoding="utf-8") as ini:
            ini.write("\n".join(lines) + "\n")
        self.env = dict(os.environ, DISPLAY=options.display, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                        DESKTOP_STARTUP_ID=LAUNCHER_STARTUP_ID)
        self.launchers = []
        self.errors = {}

    def start(self):
        process = subprocess.Popen([self.exe], cwd=self.folder, env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.launchers.append(process)
        return process

    def run(self, *command, check=True, timeout=10):
        return subprocess.run(list(command), env=self.env, check=check, timeout=timeout,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def wait_window(self):
        found = self.run(self.options.probe, "wait", TITLE, "8000", check=False)
        if found.returncode != 0:
            states = [p.poll() for p in self.launchers]
            raise AssertionError(f"the launcher window did not appear (exit codes: {states})")
        return found.stdout.strip()

    def wait_focused(self, title=TITLE, seconds=5):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.run(self.options.probe, "focused").stdout.strip() == title:
                return
            time.sleep(0.02)
        raise AssertionError(f"{title} never got the keyboard focus")

    def keys(self, *names):
        for name in names:
            self.run("xdotool", "key", "--clearmodifiers", name)

    def started(self):
        """Entry numbers whose program was started, with their records."""
        records = {}
        for n in range(1, ENTRY_COUNT + 1):
            log = os.path.join(self.folder, f"rec{n}.log")
            if os.path.exists(log):
                with open(log, encoding="utf-8") as f:
                    records[n] = f.read().splitlines()
        return records

    def wait_started(self, seconds=5):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            records = self.started()
            if records:
                return records
            time.sleep(0.02)
        return {}

    def stderr_of(self, process):
        """What an ended launcher wrote on standard error. Read without waiting for the end of
        the stream: a program it started may still hold the stream open."""
        if process not in self.errors:
            chunks = []
            os.set_blocking(process.stderr.fileno(), False)
            try:
                while chunk := os.read(process.stderr.fileno(), 65536):
                    chunks.append(chunk)
            except BlockingIOError:
                pass
            self.errors[process] = b"".join(chunks).decode(errors="replace")
        return self.errors[process]

    def expect_no_sanitizer_reports(self):
        """In the ASan and UBSan build a fault ends the launcher with a report on standard
        error; not every case looks at how the launcher ended."""
        for process in self.launchers:
            if process.poll() is not None:
                text = self.stderr_of(process)
                expect("Sanitizer" not in text and "runtime error:" not in text,
                       f"a sanitizer reported a fault:\n{text}")

    def close(self):
        for process in self.launchers:
            if process.poll() is None:
                process.kill()
            process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def ended(process, seconds=5):
    try:
        process.wait(timeout=seconds)
        return True
    except subprocess.TimeoutExpired:
        return False


def expect_launch(fixture, process, keys, entry):
    fixture.keys(*keys)
    records = fixture.wait_started()
    expect(list(records) == [entry], f"keys {keys}: expected entry {entry} started, got {sorted(records)}")
    record = records[entry]
    _, args = entry_args(entry)
    got = [line[4:] for line in record if line.startswith("arg=")]
    expect(got == args, f"entry {entry} arguments {got}, expected {args}")
    expect("own_session=1" in record, "the started program is not detached into its own session")
    expect("fds=0,1,2" in record, f"the started program inherited descriptors: {record}")
    # Its own startup id, stamped with the key press (never the launcher's own, nor time 0).
    startup = [line[len("startup_id="):] for line in record if line.startswith("startup_id=")]
    expect(len(startup) == 1 and re.fullmatch(r"[\w.-]+_TIME[1-9]\d*", startup[0]) is not None
           and LAUNCHER_STARTUP_ID not in startup[0], f"the started program's startup id: {startup}")
    expect(f"activation_token={startup[0]}" in record, f"no matching activation token: {record}")
    expect(ended(process), "the launcher did not end after starting an entry")
    expect(process.returncode == 0, f"the launcher exited with {process.returncode}")


def expect_stays(fixture, process, keys):
    fixture.keys(*keys)
    time.sleep(0.4)
    expect(not fixture.started(), f"keys {keys} started {sorted(fixture.started())}")
    expect(process.poll() is None, f"keys {keys} ended the launcher")


def expect_ends_quietly(fixture, process, keys):
    fixture.keys(*keys)
    expect(ended(process), f"keys {keys} did not end the launcher")
    expect(process.returncode == 0, f"the launcher exited with {process.returncode}")
    expect(not fixture.started(), "something was started")


CASES = {
    "enter": lambda f, p: expect_launch(f, p, ["Return"], 5),
    "digit": lambda f, p: expect_launch(f, p, ["3"], 3),
    "empty_params": lambda f, p: expect_launch(f, p, ["2"], 2),
    "kana_prefix": lambda f, p: expect_launch(f, p, ["Hiragana_Katakana", "t"], 2),
    "kana_prefix_digit": lambda f, p: expect_launch(f, p, ["Hiragana_Katakana", "7"], 8),
    "arrows": lambda f, p: expect_launch(f, p, ["Right", "Down", "Return"], 9),
    "arrow_wraps": lambda f, p: expect_launch(f, p, ["Up", "Up", "Left", "Left", "Left", "Return"], 8),
    "next_page": lambda f, p: expect_launch(f, p, ["F2", "1"], 10),
    "previous_page_wraps": lambda f, p: expect_launch(f, p, ["F1", "Return", "F1", "1"], 1),
    "empty_cell_stays": lambda f, p: expect_stays(f, p, ["F2", "5", "Return", "t"]),
    "key_zero": lambda f, p: expect_ends_quietly(f, p, ["0"]),
    "escape": lambda f, p: expect_ends_quietly(f, p, ["Escape"]),
}


def focus_moved(fixture, process):
    thief = subprocess.Popen([fixture.options.probe, "thief", "3000"], env=fixture.env)
    try:
        if fixture.options.display_kind == "wm":
            fixture.wait_focused("thief")
        expect(ended(process), "the launcher stayed after another window took the focus")
        expect(process.returncode == 0, f"the launcher exited with {process.returncode}")
        expect(not fixture.started(), "something was started")
    finally:
        thief.kill()
        thief.wait()


def second_start(fixture, first):
    second = fixture.start()
    expect(ended(second, 15), "the second start did not end")
    expect(first.poll() is None, "the first launcher ended when the second started")
    fixture.wait_focused()
    expect_launch(fixture, first, ["4"], 4)


def missing_file(fixture, process):
    """A failed start is told in the shell's message box, which waits for the user."""
    fixture.keys(str(MISSING_ENTRY))
    box = fixture.run(fixture.options.probe, "wait", "ツール", "5000", check=False)
    expect(box.returncode == 0, "no message box named the missing file")
    fixture.wait_focused("ツール")
    expect(process.poll() is None, "the launcher ended before the box was dismissed")
    fixture.keys("Return")
    expect(ended(process), "the launcher stayed after the box was dismissed")
    expect(not fixture.started(), "something was started")


def write_list(fixture, entries):
    lines = []
    for name, path, param in entries:
        lines += ["[prog]", f"name={name}", f"path={path}", f"param={param}"]
    with open(os.path.join(fixture.folder, "tapcel.ini"), "w", encoding="utf-8") as ini:
        ini.write("\n".join(lines) + "\n")


def logs(fixture):
    return sorted(name for name in os.listdir(fixture.folder) if name.endswith(".log"))


def cut_path_list(fixture):
    """P, a program whose path is 99 units long, and P-the-real-program, another one; the list
    names the second, which a cut to the 99-unit field would turn into the first."""
    short = os.path.join(fixture.folder, "p" * (98 - len(fixture.folder)))
    assert len(short) == 99
    for program in (short, short + "-the-real-program"):
        shutil.copy2(fixture.options.record, program)
    write_list(fixture, [("長いパス", short + "-the-real-program", "")])
    return os.path.basename(short)


def cut_params_list(fixture):
    write_list(fixture, [("長い引数", os.path.join(fixture.folder, "rec1"), "A" * 200)])
    return "rec1"


def fifo_entry_list(fixture):
    fifo = os.path.join(fixture.folder, "x.desktop")
    os.mkfifo(fifo)
    write_list(fixture, [("FIFO", fifo, "")])
    return "x.desktop"


def hostile_desktop_list(fixture):
    """A desktop whose files the launcher reads at its start are FIFOs: a desktop entry in the
    applications folder, an entry's icon, and the user's MIME database."""
    data = os.path.join(fixture.folder, "data")
    for sub in ("applications", "mime", "pics"):
        os.makedirs(os.path.join(data, sub))
    os.mkfifo(os.path.join(data, "applications", "fifo.desktop"))
    os.mkfifo(os.path.join(data, "mime", "globs2"))
    os.mkfifo(os.path.join(data, "pics", "icon.png"))
    entry = os.path.join(fixture.folder, "icon.desktop")
    with open(entry, "w", encoding="utf-8") as f:
        f.write(f"[Desktop Entry]\nType=Application\nIcon={data}/pics/icon.png\nExec=true\n")
    notes = os.path.join(fixture.folder, "notes.txt")
    with open(notes, "w", encoding="utf-8") as f:
        f.write("words\n")
    write_list(fixture, [("rec", os.path.join(fixture.folder, "rec1"), "entry1"),
                         ("icon", entry, ""), ("notes", notes, "")])
    fixture.env["XDG_DATA_HOME"] = data


def refused_with_box(close_key):
    """The entry is not started: key 1 brings the shell's message box, named after the (cut)
    file, and the launcher ends once it is dismissed, having started nothing."""
    def case(fixture, process):
        caption = fixture.box_caption
        fixture.keys("1")
        box = fixture.run(fixture.options.probe, "wait", caption, "5000", check=False)
        expect(box.returncode == 0, f"no message box named {caption}")
        fixture.wait_focused(caption)
        expect(process.poll() is None, "the launcher ended before the box was dismissed")
        fixture.keys(close_key)
        expect(ended(process), "the launcher stayed after the box was dismissed")
        time.sleep(0.3)
        expect(not logs(fixture), f"something was started: {logs(fixture)}")
    return case


def special_list(kind):
    def make(fixture):
        ini = os.path.join(fixture.folder, "tapcel.ini")
        os.remove(ini)
        if kind == "fifo":
            os.mkfifo(ini)
        else:
            os.symlink("/dev/zero", ini)
    return make


def special_list_case(fixture, first):
    """A list that is a FIFO or endless reads as a missing one: the window came up (with an
    empty grid: keys start nothing), a second start finds it and ends, and Escape closes it."""
    second = fixture.start()
    expect(ended(second, 15), "the second start did not end")
    expect(first.poll() is None, "the first launcher ended when the second started")
    fixture.wait_focused()
    expect_stays(fixture, first, ["1", "Return"])
    expect_ends_quietly(fixture, first, ["Escape"])


# Cases whose list is made for them before the launcher starts; a maker may give the caption
# of the message box its case waits for.
SETUPS = {
    "cut_path": cut_path_list,
    "cut_params": cut_params_list,
    "fifo_entry": fifo_entry_list,
    "fifo_list": special_list("fifo"),
    "zero_list": special_list("zero"),
    "hostile_desktop": hostile_desktop_list,
}
CASES["hostile_desktop"] = lambda f, p: expect_launch(f, p, ["1"], 1)
CASES["cut_path"] = refused_with_box("Return")
CASES["cut_params"] = refused_with_box("Return")
CASES["fifo_entry"] = refused_with_box("Escape")
CASES["fifo_list"] = special_list_case
CASES["zero_list"] = special_list_case


def second_start_over_box(fixture, first):
    """While the first launcher shows its failure box, its window has gone; a second start
    brings the box to the front instead of searching for the window that is no more."""
    fixture.keys(str(MISSING_ENTRY))
    box = fixture.run(fixture.options.probe, "wait", "ツール", "5000", check=False)
    expect(box.returncode == 0, "no message box named the missing file")
    thief = subprocess.Popen([fixture.options.probe, "thief", "10000"], env=fixture.env)
    try:
        fixture.wait_focused("thief")
        second = fixture.start()
        # A hang guard: the search for a window that never comes would take ten seconds.
        expect(ended(second, 5), "the second start did not end while the box was shown")
        expect(second.returncode == 0, f"the second start exited with {second.returncode}")
        fixture.wait_focused("ツール")
    finally:
        thief.kill()
        thief.wait()
    expect(first.poll() is None, "the first launcher ended before the box was dismissed")
    fixture.keys("Return")
    expect(ended(first), "the launcher stayed after the box was dismissed")
    expect(not fixture.started(), "something was started")


def synthetic_escape(fixture, first):
    """xdotool's key to a window that its press closes leaves the key down in the server: the
    release goes to a window that is gone and fails. Later starts must not take the stuck key's
    auto-repeat for a press."""
    window = fixture.wait_window()
    fixture.run("xdotool", "key", "--window", window, "Escape", check=False)
    try:
        expect(ended(first), "the synthetic Escape did not end the launcher")
        for start in range(2):
            process = fixture.start()
            fixture.wait_window()
            fixture.wait_focused()
            # The stuck key repeats once the server's auto-repeat delay has passed since the
            # focus came; the settle is well past the default delay.
            time.sleep(1.5)
            expect(process.poll() is None, f"start {start + 1} after the synthetic Escape ended by itself")
            fixture.wait_focused()
            # The first closes with another key; for the second the stuck key is released, and
            # pressed again it is the launcher's.
            closing = ["0"] if start == 0 else ["Escape"]
            if start == 1:
                fixture.run("xdotool", "keyup", "Escape")
            fixture.keys(*closing)
            expect(ended(process), f"start {start + 1} did not end on {closing}")
            expect(process.returncode == 0, f"the launcher exited with {process.returncode}")
        expect(not fixture.started(), "something was started")
    finally:
        # The display is shared with the cases that follow.
        fixture.run("xdotool", "keyup", "Escape", check=False)


CASES["focus_moved"] = focus_moved
CASES["missing_file"] = missing_file
CASES["second_start"] = second_start
CASES["synthetic_escape"] = synthetic_escape
CASES["second_start_over_box"] = second_start_over_box


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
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
    fixture = Fixture(options)
    try:
        if options.case in SETUPS:
            fixture.box_caption = SETUPS[options.case](fixture)
        process = fixture.start()
        fixture.wait_window()
        fixture.wait_focused()
        CASES[options.case](fixture, process)
        fixture.expect_no_sanitizer_reports()
    except AssertionError as error:
        print(f"FAIL {options.case} on {options.display_kind}: {error}")
        for process in fixture.launchers:
            if process.poll() is not None and process.stderr:
                sys.stdout.write(fixture.stderr_of(process))
        return 1
    finally:
        fixture.close()
    print(f"ok {options.case} on {options.display_kind}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
