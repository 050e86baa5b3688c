"""Drives the real program on an X display with xdotool, as a user would.

Stdlib only. Every wait polls with a deadline instead of sleeping a fixed
time, so a slow machine makes a test slower, not flaky. The deadlines of the
waits a test went through are added up: the time the test is given (its
CTest TIMEOUT) must cover them.

PLOVANE_E2E_STALL_SECONDS=<s> plays a slow machine: the program is stopped
for that long from just before each click and key press on, while the test
goes on. A test that takes a picture as its reference before the effect of
what it did has shown then fails.
"""

import contextlib
import os
import re
import shutil
import signal
import stat
import subprocess
import tempfile
import threading
import time

POLL_SECONDS = 0.02
STALL_SECONDS = float(os.environ.get("PLOVANE_E2E_STALL_SECONDS") or 0)
# What a test does between its waits (typing, clicking, starting programs)
# takes time of its own besides the waits' deadlines.
WORK_SECONDS = 60
MAIN_TITLE = "Plovane 2.20"
WEB_ENGINE_MODULE = "plovane-webengine.so"
# The main window's client area at its designed size; the menu bar sits on top.
CLIENT_HEIGHT = 552
HEADER_HEIGHT = 65
TOOLBAR_HEIGHT = 38
STATUS_BAR_HEIGHT = 19
HINT_PANEL_WIDTH = 200
PRECISION_PANEL_WIDTH = 120
NUMBER_FIELD_WIDTH = 169
TOOL_BUTTON_WIDTH = 49
# Toolbar buttons after the number field, left to right.
TOOL_BUTTONS = ["run", "clear", "save", "web", "feedback", "about"]


class TestFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def xdotool(*args):
    """Runs xdotool and gives its output; a search that finds nothing gives ""."""
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True).stdout


class _Waits:
    """The deadlines of the waits the test went through, added up, and the
    time they took; a wait inside another is the outer one's business.
    `current` says what the test waits for now."""
    total = 0
    spent = 0.0
    depth = 0
    current = None


@contextlib.contextmanager
def waiting(timeout, what):
    """Counts a wait of up to `timeout` s for `what` around the block, which
    keeps the deadline itself."""
    outermost = _Waits.depth == 0
    if outermost:
        _Waits.total += timeout
        _Waits.current = what
    _Waits.depth += 1
    started = time.monotonic()
    try:
        yield
    finally:
        _Waits.depth -= 1
        if outermost:
            _Waits.current = None
            _Waits.spent += time.monotonic() - started


def wait_until(probe, timeout, what):
    """Polls probe() until it returns something true; returns that."""
    with waiting(timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            value = probe()
            if value:
                return value
            if time.monotonic() > deadline:
                raise TestFailure(f"timed out after {timeout} s waiting for {what}")
            time.sleep(POLL_SECONDS)


class Window:
    def __init__(self, wid):
        self.wid = wid
        self.name = xdotool("getwindowname", wid).strip()
        geometry = xdotool("getwindowgeometry", "--shell", wid)
        values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        self.x, self.y = int(values.get("X", 0)), int(values.get("Y", 0))
        self.width, self.height = int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))

    def __repr__(self):
        return f"<{self.wid} '{self.name}' {self.width}x{self.height}+{self.x}+{self.y}>"


def visible_window_ids(pid):
    return [int(w) for w in xdotool("search", "--onlyvisible", "--pid", pid).split()]


def visible_windows(pid):
    return [Window(w) for w in visible_window_ids(pid)]


def process_running(pid):
    """False once the process has ended, zombie or gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def wait_for_window(pid, title, timeout=60):
    """The visible window of the process whose title is exactly `title`.
    The first start on a cold machine loads the web engine from disk, hence
    the long deadline; a program that ends meanwhile fails the wait at once."""
    pattern = re.compile(re.escape(title) + r"\Z")
    seen = []

    def probe():
        windows = visible_windows(pid)
        seen[:] = windows
        for window in windows:
            if pattern.match(window.name):
                return window
        if not process_running(pid):
            raise TestFailure(f"the program ended before showing a window titled '{title}'")
        return None

    try:
        return wait_until(probe, timeout, f"a window titled '{title}'")
    except TestFailure as failure:
        raise TestFailure(f"{failure}; its visible windows: {seen or 'none'}") from None


def is_popup(wid):
    """True for a window that bypasses window management (a tooltip, a menu):
    it never takes the keyboard focus."""
    info = subprocess.run(["xwininfo", "-id", str(wid)], capture_output=True, text=True).stdout
    return "Override Redirect State: yes" in info


def wait_for_new_window(pid, before, timeout=20, what="a new window", popups=True):
    """The first visible window of the process that was not in `before` (ids).
    Without `popups`, tooltips and menus do not count: a button's tooltip can
    come up while a box that the button opens is on its way."""
    def probe():
        new = [w for w in visible_window_ids(pid) if w not in before and (popups or not is_popup(w))]
        return Window(new[0]) if new else None

    return wait_until(probe, timeout, what)


def focused_window_id():
    output = xdotool("getwindowfocus").strip()
    return int(output) if output.isdigit() else None


def open_window_with(pid, action, what):
    """Does `action` (a click or keys) and waits for the window it opens to be
    on screen with the keyboard focus, so that keys typed next reach it."""
    before = set(visible_window_ids(pid))
    action()
    window = wait_for_new_window(pid, before, what=what, popups=False)
    wait_until(lambda: focused_window_id() == window.wid, 10, f"{what} to take the focus")
    return window


def wait_until_hidden(pid, window, timeout=10):
    wait_until(lambda: window.wid not in visible_window_ids(pid), timeout, f"{window} to close")


def grab_screen(path):
    """Takes a picture of the whole screen now; returns its path."""
    subprocess.run(["import", "-window", "root", path], check=True, capture_output=True)
    return path


def screenshot(path, window=None, timeout=10):
    """Takes a picture of the whole screen. Given a window, waits until that
    window's area shows more than a flat fill: a window is mapped some time
    before its first paint reaches the screen."""
    if window is None:
        grab_screen(path)
        return

    def painted():
        grab_screen(path)
        crop = f"{window.width}x{window.height}+{window.x}+{window.y}"
        colours = subprocess.run(["convert", path, "-crop", crop, "+repage", "-format", "%k", "info:"],
                                 check=True, capture_output=True, text=True).stdout.strip()
        return int(colours or "0") > 16

    wait_until(painted, timeout, f"{window!r} to be painted")


def region_pixels(shot, rect):
    """The raw RGB bytes of rect (x, y, width, height) of a screenshot."""
    x, y, width, height = rect
    return subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "rgb:-"],
                          check=True, capture_output=True).stdout


def region_colours(shot, rect):
    """The distinct colours in rect of a screenshot, as ImageMagick names them."""
    x, y, width, height = rect
    histogram = subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                                "-format", "%c", "histogram:info:-"],
                               check=True, capture_output=True, text=True).stdout
    return {line.split()[-1] for line in histogram.splitlines() if line.strip()}


def wait_for_region(path, rect, accept, timeout, what):
    """Takes screenshots into `path` until accept(pixels of rect) holds:
    what the program draws reaches the screen some time after it changed.
    Returns the accepted pixels; the last picture stays at `path`."""
    def probe():
        pixels = region_pixels(grab_screen(path), rect)
        return pixels if accept(pixels) else None

    return wait_until(probe, timeout, what)


def child_window_count(wid):
    """How many X windows the window has inside it."""
    tree = subprocess.run(["xwininfo", "-children", "-id", str(wid)], check=True, capture_output=True,
                          text=True).stdout
    match = re.search(r"^\s*(\d+) child", tree, re.M)
    return int(match.group(1)) if match else 0


PROBE_WINDOW_SECONDS = 0.5


def _until_listening(heard):
    """Returns once heard() tells that xev, which says nothing once it
    listens, reported a window of ours. A window comes and goes every half
    second until then: xev cannot report one made before it listened."""
    probes = []

    def reported():
        if heard():
            return True
        if not probes or probes[-1][0] + PROBE_WINDOW_SECONDS < time.monotonic():
            if probes:
                probes[-1][1].kill()
            probes.append((time.monotonic(), subprocess.Popen(
                ["xmessage", "-geometry", "1x1+0+0", "watch"], stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL)))
        return False

    try:
        wait_until(reported, 10, "xev to listen")
    finally:
        for _, probe in probes:
            probe.kill()
            probe.wait()


class CreatedWindows:
    """Notes every window made on the screen from now on, with its place
    and size when made, however briefly it lived (xev on the root window)."""

    _CREATED = re.compile(r"CreateNotify.*\n\s*parent 0x[0-9a-f]+, window (0x[0-9a-f]+), "
                          r"\((-?\d+),(-?\d+)\), width (\d+), height (\d+)")

    def __init__(self, log_path):
        self._log_path = log_path
        with open(log_path, "w") as log:
            # Line buffered, so that the log shows each event as it comes.
            self._process = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                             stdout=log, stderr=subprocess.STDOUT)
        _until_listening(lambda: "Notify event" in self._log())

    def _log(self):
        with open(self._log_path, errors="replace") as log:
            return log.read()

    def stop(self):
        """Ends the watch; returns (id, x, y, width, height) of each window made."""
        if self._process.poll() is None:
            self._process.terminate()
            self._process.wait()
        return [(int(m[0], 16), *map(int, m[1:])) for m in self._CREATED.findall(self._log())]


class WindowEvents:
    """Notes, from now on, every window put on or taken off the screen, with
    the time (time.monotonic) its event reached us: no earlier than the
    event itself, and in the order the X server sent them."""

    # Each event is a header line, then its fields; the second line names the window.
    _HEADER = re.compile(r"(MapNotify|UnmapNotify|DestroyNotify) event")
    _WINDOW = re.compile(r"\s+event 0x[0-9a-f]+, window (0x[0-9a-f]+)")

    def __init__(self):
        self._events = []
        self._lock = threading.Lock()
        # xev buffers its output when it is not a terminal; line buffering
        # stamps each event as it comes.
        self._process = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        _until_listening(lambda: self._events)

    def _read(self):
        kind = None
        for line in self._process.stdout:
            arrived = time.monotonic()
            header = self._HEADER.match(line)
            window = self._WINDOW.match(line)
            if header:
                kind = header[1]
            elif kind and window:
                with self._lock:
                    self._events.append((arrived, kind, int(window[1], 16)))
                kind = None

    def stop(self):
        self._process.terminate()
        self._process.wait()
        self._reader.join(5)

    def first(self, kind, wid, timeout=10):
        """The arrival time of the first `kind` event ("MapNotify", ...) of window `wid`."""

        def probe():
            with self._lock:
                return next((t for t, k, w in self._events if k == kind and w == wid), None)

        return wait_until(probe, timeout, f"{kind} of window {wid:#x}")


def start_screenshot(path):
    """Takes the screenshot in the background; wait() on the result."""
    return subprocess.Popen(["import", "-window", "root", path], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


_programs = set()  # the pids of the programs under test that run now


class _Stall:
    lock = threading.Lock()
    until = 0.0  # time.monotonic() at which the programs go on


def _resume(pids):
    with _Stall.lock:
        if time.monotonic() < _Stall.until:
            return  # a later stall has its own timer
        for pid in pids:
            try:
                os.kill(pid, signal.SIGCONT)
            except ProcessLookupError:
                pass


def stall_programs():
    """Under PLOVANE_E2E_STALL_SECONDS, stops the programs under test for that
    long from now on (longer if stopped already), and returns at once."""
    if not STALL_SECONDS or not _programs:
        return
    pids = list(_programs)
    with _Stall.lock:
        _Stall.until = time.monotonic() + STALL_SECONDS
        for pid in pids:
            try:
                os.kill(pid, signal.SIGSTOP)
            except ProcessLookupError:
                pass
    timer = threading.Timer(STALL_SECONDS, _resume, (pids,))
    timer.daemon = True
    timer.start()


def pointer_position():
    values = dict(line.split("=", 1) for line in xdotool("getmouselocation", "--shell").split() if "=" in line)
    return int(values.get("X", -1)), int(values.get("Y", -1))


def move_pointer(x, y):
    """Moves the pointer and waits until it is there. Not when it is there
    already: xdotool would wait 15 s for a motion that never comes."""
    if pointer_position() != (x, y):
        xdotool("mousemove", "--sync", x, y)


def click(x, y):
    move_pointer(x, y)
    stall_programs()
    xdotool("click", 1)


def key(*keys):
    stall_programs()
    xdotool("key", "--delay", 40, *keys)


def type_text(text):
    stall_programs()
    xdotool("type", "--delay", 40, text)


class MainWindowLayout:
    """Screen points and areas of the main window's controls, from its fixed
    layout; areas are (x, y, width, height)."""

    def __init__(self, window, menu_bar=None):
        """A window not at its designed height needs its menu bar's height."""
        menu_bar = menu_bar or window.height - CLIENT_HEIGHT
        check(0 < menu_bar < 60, f"unexpected main window height {window.height}")
        self.menu_bar_height = menu_bar
        self.menu_bar = (window.x, window.y, window.width, menu_bar)
        self.toolbar_band = (window.x, window.y + menu_bar + HEADER_HEIGHT, window.width, TOOLBAR_HEIGHT)
        self.status_bar = (window.x, window.y + window.height - STATUS_BAR_HEIGHT, window.width,
                           STATUS_BAR_HEIGHT)
        status_y = self.status_bar[1]
        self.hint_panel = (window.x, status_y, HINT_PANEL_WIDTH, STATUS_BAR_HEIGHT)
        self.precision_panel = (window.x + HINT_PANEL_WIDTH, status_y, PRECISION_PANEL_WIDTH, STATUS_BAR_HEIGHT)
        work_top = window.y + menu_bar + HEADER_HEIGHT + TOOLBAR_HEIGHT
        self.work_area = (window.x, work_top, window.width, self.status_bar[1] - work_top)
        self.toolbar_y = window.y + menu_bar + HEADER_HEIGHT + TOOLBAR_HEIGHT // 2
        self.number_field = (window.x + NUMBER_FIELD_WIDTH // 2, self.toolbar_y)
        self.results_pane = (window.x + window.width // 2, window.y + menu_bar + HEADER_HEIGHT
                             + TOOLBAR_HEIGHT + (CLIENT_HEIGHT - HEADER_HEIGHT - TOOLBAR_HEIGHT) // 2)
        self._window = window

    def button(self, role):
        index = TOOL_BUTTONS.index(role)
        x = self._window.x + NUMBER_FIELD_WIDTH + index * TOOL_BUTTON_WIDTH + TOOL_BUTTON_WIDTH // 2
        return (x, self.toolbar_y)


def program_environment(home):
    """The environment a user's session would give, with HOME in a test folder
    so that Qt's and the web engine's caches land there and nowhere else."""
    env = dict(os.environ)
    env["HOME"] = home
    # A plain X session: no desktop of the machine's own to open links with.
    for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                 "QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                 "GNOME_DESKTOP_SESSION_ID"):
        env.pop(name, None)
    return env


class Sandbox:
    """A temporary tree: bin/ holds a copy of the program (so that user.ini is
    written there), lib/plovane/ its web engine module, start/ is the current
    folder it is started in, home/ its HOME, save/ a folder to save results
    into. Given `within` (a name, which may be bytes that are not UTF-8),
    bin/, lib/ and start/ lie in a folder of that name."""

    def __init__(self, program, within=None):
        self._dir = tempfile.TemporaryDirectory(prefix="plovane-e2e-")
        self.root = root = self._dir.name
        # Bytes that are not UTF-8 become a str that gives them back at every
        # system call (Python's surrogate escapes).
        installed = os.path.join(root, os.fsdecode(within)) if within else root
        self.bin = os.path.join(installed, "bin")
        self.start = os.path.join(installed, "start")
        self.home = os.path.join(root, "home")
        self.save = os.path.join(root, "save")
        for folder in (self.bin, self.start, self.home, self.save):
            os.makedirs(folder)
        self.program = os.path.join(self.bin, "plovane")
        shutil.copy2(program, self.program)
        # The web engine module where an installation puts it, in the
        # program's library folder rather than beside it.
        modules = os.path.join(installed, "lib", "plovane")
        os.makedirs(modules)
        shutil.copy2(os.path.join(os.path.dirname(program), WEB_ENGINE_MODULE), modules)

    def cleanup(self):
        self._dir.cleanup()


class RunningProgram:
    """The program started in the sandbox, optionally under another command
    (such as /usr/bin/time), of which it is then the only child."""

    def __init__(self, sandbox, artifacts, name, wrapper=(), extra_env=None):
        """Output goes to <artifacts>/<name>-program.log."""
        env = program_environment(sandbox.home)
        env.update(extra_env or {})
        self.program = sandbox.program
        self.failure_shot = os.path.join(artifacts, f"{name}-left-running.png")
        if os.path.exists(self.failure_shot):
            os.remove(self.failure_shot)
        with open(os.path.join(artifacts, f"{name}-program.log"), "wb") as log:
            self.started = time.monotonic()
            self.process = subprocess.Popen([*wrapper, sandbox.program], cwd=sandbox.start, env=env,
                                            stdout=log, stderr=subprocess.STDOUT)
        self.wrapped = bool(wrapper)
        self.pid = self._only_child(self.process.pid) if wrapper else self.process.pid
        _programs.add(self.pid)

    @staticmethod
    def _only_child(parent):
        path = f"/proc/{parent}/task/{parent}/children"

        def probe():
            try:
                with open(path) as f:
                    children = f.read().split()
            except FileNotFoundError:
                return None
            return int(children[0]) if children else None

        return wait_until(probe, 10, "the program to start")

    def wait(self, timeout=20):
        with waiting(timeout, "the program to end"):
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                raise TestFailure(f"the program did not end within {timeout} s")
        _programs.discard(self.pid)
        return self.process.returncode

    def stop(self):
        """Ends the program if a failed test left it running, after taking a
        picture of the screen to show where it stood."""
        _programs.discard(self.pid)
        if self.process.poll() is None:
            subprocess.run(["import", "-window", "root", self.failure_shot], capture_output=True)
            if self.wrapped:
                # The wrapper ends when its child does; killing it would orphan the program.
                try:
                    os.kill(self.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            else:
                self.process.kill()
            self.process.wait()


# Stands in for the desktop's opener, so that a link opens no real browser.
FAKE_OPENER = """#!/bin/sh
printf '%s\\n' "$@" >> "{log}"
"""


def install_fake_opener(sandbox):
    """Puts an xdg-open that only records what it was given first on PATH.
    Returns the environment to start the program with and the record's path."""
    folder = os.path.join(sandbox.root, "fake-bin")
    os.mkdir(folder)
    log = os.path.join(sandbox.root, "opened.txt")
    opener = os.path.join(folder, "xdg-open")
    with open(opener, "w") as f:
        f.write(FAKE_OPENER.format(log=log))
    os.chmod(opener, stat.S_IRWXU)
    return {"PATH": folder + os.pathsep + os.environ.get("PATH", "")}, log


def exit_through_menu(pid, layout):
    """File menu, Exit: Alt+F, then X."""
    # Keys go to the window that holds the focus; a click in the results pane
    # gives it to the main window without changing anything.
    click(*layout.results_pane)
    before = set(visible_window_ids(pid))
    key("alt+f")
    wait_for_new_window(pid, before, 10, "the file menu to open")
    key("x")


def exit_and_expect_success(program, layout):
    """File, Exit, and the program ends with exit code 0."""
    exit_through_menu(program.pid, layout)
    rc = program.wait()
    check(rc == 0, f"exit code {rc} after File, Exit")


def listing(folder):
    """Every file and folder below `folder`, as sorted relative paths."""
    entries = []
    for root, dirs, files in os.walk(folder):
        for name in files + dirs:
            entries.append(os.path.relpath(os.path.join(root, name), folder))
    return sorted(entries)


def _stopped_from_outside(signum, frame):
    """SIGTERM, from the X server's launcher when the test's time is up:
    fails the test where it stands, so that its clean-up runs."""
    signal.signal(signum, signal.SIG_DFL)
    where = f"waiting for {_Waits.current}" if _Waits.current else "between two waits"
    raise TestFailure(f"stopped by {signal.Signals(signum).name} (out of time?) while {where}")


def check_time_given(started):
    """The time the test is given (from the launcher) must cover the
    deadlines of its waits and the work between them."""
    given = os.environ.get("PLOVANE_TEST_SECONDS")
    needed = _Waits.total + WORK_SECONDS
    work = time.monotonic() - started - _Waits.spent
    print(f"waits: {_Waits.spent:.1f} s, their deadlines add up to {_Waits.total:g} s; "
          f"work between them: {work:.1f} s, {WORK_SECONDS} s allowed; "
          f"the test needs {needed:g} s and is given {given or 'no limit'}")
    check(given is None or float(given) >= needed,
          f"the test is given {given} s, less than the {needed:g} s its waits may take: "
          "raise its TIMEOUT")


def run_test(main, arguments, artifacts):
    """Runs a test's main() with its arguments; exits 1 with the reason on failure."""
    os.makedirs(artifacts, exist_ok=True)
    signal.signal(signal.SIGTERM, _stopped_from_outside)
    started = time.monotonic()
    try:
        main(*arguments)
        check_time_given(started)
    except TestFailure as failure:
        print(f"FAILED: {failure}")
        # CI keeps only the output: show what the program itself said.
        for name in sorted(os.listdir(artifacts)):
            if name.endswith("-program.log"):
                with open(os.path.join(artifacts, name), errors="replace") as log:
                    tail = log.read()[-3000:]
                print(f"--- {name} (end) ---\n{tail}")
        raise SystemExit(1)
    print("passed")
