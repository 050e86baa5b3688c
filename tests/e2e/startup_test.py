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
import time

from x11_driver import (run_test, MAIN_TITLE, POLL_SECONDS, MainWindowLayout, RunningProgram, Sandbox,
                        Window, check, exit_through_menu, screenshot, start_screenshot,
                        visible_window_ids, xdotool)

SPLASH_SIZE = (420, 220)
SPLASH_HOLD_MS = 1000
START_TIMEOUT = 60  # s; a first start on a cold, busy machine is slow


def watch_start(program, artifacts):
    """Polls the program's windows from its start until the main window shows.

    Returns the splash window, the main window, and the times (ms after
    start) that bound the appearance of each and of user.ini, which the main
    window writes while it is being built: each appeared after the start of
    the last poll that did not see it and before the end of the first poll
    that did."""
    names = {}
    splash = main = None
    seen_lo = seen_hi = main_lo = main_hi = None
    ini = os.path.join(os.path.dirname(program.program), "user.ini")
    ini_seen = None
    previous_poll = 0.0
    shot = None
    deadline = time.monotonic() + START_TIMEOUT
    while main is None:
        check(program.process.poll() is None, f"the program ended during start-up (rc {program.process.returncode})")
        check(time.monotonic() < deadline, f"no main window within {START_TIMEOUT} s")
        poll_start = (time.monotonic() - program.started) * 1000
        ids = visible_window_ids(program.pid)
        ini_written = os.path.exists(ini)
        poll_end = (time.monotonic() - program.started) * 1000
        if ini_written and ini_seen is None:
            ini_seen = (previous_poll, poll_end)
        for wid in ids:
            if wid not in names:
                names[wid] = Window(wid)
        windows = [names[w] for w in ids]
        splashes = [w for w in windows if (w.width, w.height) == SPLASH_SIZE]
        mains = [w for w in windows if w.name == MAIN_TITLE]
        if mains:
            main, main_lo, main_hi = mains[0], previous_poll, poll_end
            check(splash is not None, "the main window showed before any splash")
            check(not splashes, "the splash was still on screen when the main window showed")
        elif splashes and splash is None:
            splash, seen_lo, seen_hi = splashes[0], previous_poll, poll_end
            splash.properties = window_properties(splash)
            shot = start_screenshot(os.path.join(artifacts, "startup-splash.png"))
        previous_poll = poll_start
        time.sleep(POLL_SECONDS)
    if shot:
        shot.wait()
    return splash, main, (seen_lo, seen_hi), (main_lo, main_hi), ini_seen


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
    program = RunningProgram(sandbox, artifacts, "startup",
                             wrapper=("/usr/bin/time", "-v", "-o", time_report))
    try:
        splash, main_window, splash_seen, main_seen, ini_seen = watch_start(program, artifacts)
        screenshot(os.path.join(artifacts, "startup-main-window.png"), main_window)

        check_splash_window(splash)
        # The windows are built behind the splash, which then stays up for the
        # hold time: the main window shows no sooner than that after user.ini
        # was written from inside its construction.
        check(ini_seen is not None, "no user.ini beside the program before the main window showed")
        check(splash_seen[0] < ini_seen[1], "the main window was built before the splash showed")
        earliest_gap = main_seen[0] - ini_seen[1]
        check(earliest_gap >= SPLASH_HOLD_MS,
              f"the main window showed {earliest_gap:.0f} ms after it was built, less than {SPLASH_HOLD_MS} ms")

        ini = os.path.join(sandbox.bin, "user.ini")
        check(os.path.isfile(ini), "no user.ini beside the program")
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

        shown_ms = (main_seen[0] + main_seen[1]) / 2
        print(f"splash on screen {splash_seen[0]:.0f}..{splash_seen[1]:.0f} ms after start")
        print(f"user.ini written {ini_seen[0]:.0f}..{ini_seen[1]:.0f} ms after start")
        print(f"main window on screen {main_seen[0]:.0f}..{main_seen[1]:.0f} ms after start")
        print(f"start-up time without the splash hold: {shown_ms - SPLASH_HOLD_MS:.0f} ms")
        # /usr/bin/time reports the largest of the program and the web
        # engine's helper processes; VmHWM is the program's own.
        print(f"peak resident memory: {peak_rss_kb(time_report) / 1024:.1f} MiB "
              f"(the program's own process: {own_peak_kb / 1024:.1f} MiB)")
    finally:
        program.stop()
        sandbox.cleanup()


if __name__ == "__main__":
    run_test(main, sys.argv[1:3], sys.argv[2])
