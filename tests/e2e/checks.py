"""What every end-to-end script checks with: a condition that fails the case with its message,
and a probe polled until it answers or its time is up."""
import time


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def wait_until(seconds, probe):
    """The probe's first true answer, else its last one once the time is up."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(0.05)
