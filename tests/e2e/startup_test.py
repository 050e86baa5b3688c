"""Start-up as a user sees it: the splash first, the main window no sooner
than one second later, user.ini beside the program (not in the current
folder), and a clean end through File, Exit with exit code 0.

Prints the time from start until the main window was on screen, less the one
second the splash is held, and the peak resident memory of the process.

usage: startup_test.py <program> <artifacts folder>
"""

import configparser
import os
import re
import subprocess
import sys
import threading
import time

from x11_driver import (run_test, MAIN_TITLE, POLL_SECONDS, MainWindowLayout, RunningProgram, Sandbox,
                        Window, WindowEvents, check, exit_through_menu, screenshot, start_screenshot,
                        visible_window_ids, waiting, xdotool)

SPLASH_SIZE = (420, 220)
SPLASH_HOLD_MS = 1000
START_TIMEOUT = 60  # s; a first start on a cold, busy machine is slow


class FirstAppearance:
    """Watches, in the background, for a file to appear, and bounds when it
    did: after the start of the last look that missed it, before the end of
    the first that saw it (time.monotonic)."""

    def __init__(self, path):
        self.bounds = None
        self._path = path
        self._stopped = threading.Event()
        self._thread = threading.Thread(target=self._watch, daemon=True)
        self._thread.start()

    def _watch(self):
        last_miss = time.monotonic()
        while not self._stopped.is_set():
            look = time.monotonic()
            if os.path.exists(self._path):
                self.bounds = (last_miss, time.monotonic())
                return
            last_miss = look
            time.sleep(0.001)

    def stop(self):
        self._stopped.set()
        self._thread.join()


def watch_start(program, artifacts):
    """Polls the program's windows from its start until the main window shows.

    Returns the splash window, the main window, and the times that bound
    the splash's appearance (after the start of the last poll that did not
    see it, before the end of the first that did)."""
    names = {}
    splash = main = None
    splash_seen = None
    previous_poll = program.started
    shot = None
    deadline = time.monotonic() + START_TIMEOUT
    with waiting(START_TIMEOUT, "the splash and the main window"):
        while main is None:
            check(program.process.poll() is None,
                  f"the program ended during start-up (rc {program.process.returncode})")
            check(time.monotonic() < deadline, f"no main window within {START_TIMEOUT} s")
            poll_start = time.monotonic()
            ids = visible_window_ids(program.pid)
            poll_end = time.monotonic()
            for wid in ids:
                if wid not in names:
                    names[wid] = Window(wid)
            windows = [names[w] for w in ids]
            splashes = [w for w in windows if (w.width, w.height) == SPLASH_SIZE]
            mains = [w for w in windows if w.name == MAIN_TITLE]
            if mains:
                main = mains[0]
                check(splash is not None, "the main window showed before any splash")
            elif splashes and splash is None:
                splash, splash_seen = splashes[0], (previous_poll, poll_end)
                splash.properties = window_properties(splash)
                shot = start_screenshot(os.path.join(artifacts, "startup-splash.png"))
            previous_poll = poll_start
            time.sleep(POLL_SECONDS)
    if shot:
        shot.wait()
    return splash, main, splash_seen


def check_splash_window(splash):
    """A frameless window kept above others, centred on the screen."""
    screen = [int(v) for v in xdotool("getdisplaygeometry").split()]
    centre = ((screen[0] - SPLASH_SIZE[0]) // 2, (screen[1] - SPLASH_SIZE[1]) // 2)
    check(abs(splash.x - centre[0]) <= 1 and abs(splash.y - centre[1]) <= 1,
          f"the splash stands at {splash.x},{splash.y}, not centred at {centre[0]},{centre[1]}")
    props = splash.properties
    frameless = ("Override Redirect State: yes" in props or "_NET_WM_WINDOW_TYPE_SPLASH" in props
                 or "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE" in props)
    check(frameless, f"the splash asks for a frame: {props}")
    on_top = "Override Redirect State: yes" in props or "_NET_WM_STATE_ABOVE" in props
    check(on_top, f"the splash is not kept above other windows: {props}")


def window_properties(window):
    """What a window manager would read of the window: type, state, override."""
    xprop = subprocess.run(["xprop", "-id", str(window.wid), "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE"],
                           capture_output=True, text=True).stdout
    xwininfo = subprocess.run(["xwininfo", "-id", str(window.wid)], capture_output=True, text=True).stdout
    override = [line.strip() for line in xwininfo.splitlines() if "Override Redirect" in line]
    return xprop + "\n".join(override)


def peak_rss_kb(time_report):
    with open(time_report) as f:
        match = re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read())
    check(match is not None, "no peak memory in /usr/bin/time's report")
    return int(match.group(1))


def process_peak_rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        match = re.search(r"^VmHWM:\s+(\d+) kB", f.read(), re.M)
    check(match is not None, "no VmHWM for the program")
    return int(match.group(1))


def main(program_path, artifacts):
    sandbox = Sandbox(program_path)
    time_report = os.path.join(artifacts, "startup-time.txt")
    ini = os.path.join(sandbox.bin, "user.ini")
    events = WindowEvents()
    ini_watch = FirstAppearance(ini)
    program = RunningProgram(sandbox, artifacts, "startup",
                             wrapper=("/usr/bin/time", "-v", "-o", time_report))
    try:
        splash, main_window, splash_seen = watch_start(program, artifacts)
        screenshot(os.path.join(artifacts, "startup-main-window.png"), main_window)
        splash_gone = events.first("UnmapNotify", splash.wid)
        main_shown = events.first("MapNotify", main_window.wid)
        ini_watch.stop()
        ini_seen = ini_watch.bounds

        check_splash_window(splash)
        check(splash_gone <= main_shown, "the main window showed before the splash went")
        # The windows are built behind the splash, which then stays up for the
        # hold time. user.ini is written from inside the main window's
        # construction, so the splash goes no sooner than the hold time after
        # it appeared. Both bounds are taken so that a correct program cannot
        # fail the check: the file's earliest moment, the splash's latest.
        check(ini_seen is not None, "no user.ini beside the program before the main window showed")
        check(splash_seen[0] < ini_seen[1], "the main window was built before the splash showed")
        latest_gap_ms = (splash_gone - ini_seen[0]) * 1000
        check(latest_gap_ms >= SPLASH_HOLD_MS,
              f"the splash went {latest_gap_ms:.0f} ms after the main window was built, "
              f"less than {SPLASH_HOLD_MS} ms")

        settings = configparser.ConfigParser(strict=False, interpolation=None)
        with open(ini, encoding="latin-1") as f:
            settings.read_file(f)
        check(settings.get("softinfo", "ver", fallback=None) == "220",
              f"user.ini lacks [softinfo] ver=220: {open(ini, 'rb').read()!r}")
        check(not os.path.exists(os.path.join(sandbox.start, "user.ini")),
              "user.ini was written into the current folder")

        own_peak_kb = process_peak_rss_kb(program.pid)
        exit_through_menu(program.pid, MainWindowLayout(main_window))
        rc = program.wait()
        check(rc == 0, f"exit code {rc} after File, Exit")

        def after_start(t):
            return (t - program.started) * 1000

        print(f"splash on screen {after_start(splash_seen[0]):.0f}..{after_start(splash_seen[1]):.0f} ms after start")
        print(f"user.ini written {after_start(ini_seen[0]):.0f}..{after_start(ini_seen[1]):.0f} ms after start")
        print(f"splash gone, main window shown by {after_start(splash_gone):.0f} and "
              f"{after_start(main_shown):.0f} ms after start")
        print(f"start-up time without the splash hold: {after_start(main_shown) - SPLASH_HOLD_MS:.0f} ms")
        # /usr/bin/time reports the largest of the program and the web
        # engine's helper processes; VmHWM is the program's own.
        print(f"peak resident memory: {peak_rss_kb(time_report) / 1024:.1f} MiB "
              f"(the program's own process: {own_peak_kb / 1024:.1f} MiB)")
    finally:
        ini_watch.stop()
        events.stop()
        program.stop()
        sandbox.cleanup()


if __name__ == "__main__":
    run_test(main, sys.argv[1:3], sys.argv[2])
