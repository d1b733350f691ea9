"""A virtual X display of a test's own, for the cases that need a server nobody else uses (a
window manager of their own, a server they stop)."""
import os
import random
import signal
import subprocess
import time


def free_display():
    for _ in range(100):
        n = random.randint(500, 899)
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    raise RuntimeError("no free display number")


def lock_owner(n):
    try:
        with open(f"/tmp/.X{n}-lock", encoding="ascii") as lock:
            return int(lock.read().strip() or 0)
    except (OSError, ValueError):
        return 0


def start_xvfb(screen="1024x768x24"):
    """A private Xvfb, once it answers; another script may take the same free number at the same
    moment, so the server that answers must be the one whose lock names this process."""
    for _ in range(5):
        n = free_display()
        server = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", screen, "-nolisten",
                                   "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if server.poll() is not None:
                break
            answered = subprocess.run(["xdpyinfo"], env=dict(os.environ, DISPLAY=f":{n}"),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if answered.returncode == 0 and lock_owner(n) == server.pid:
                return server, f":{n}"
            time.sleep(0.05)
        stop(server)
    raise RuntimeError("Xvfb did not start")


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
