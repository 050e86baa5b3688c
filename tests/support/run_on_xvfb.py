"""Runs a command on an X server of its own and stops the server however the
command ends.

Xvfb picks a free display itself and reports it (-displayfd): two runs on one
machine never meet on one display, and no lock file is taken. The server is
kept by a small process outside the command's process tree, because CTest
ends a test that overruns its TIMEOUT by killing the test's whole tree with
SIGKILL, and a server killed so leaves its socket behind. The keeper stops
the server (SIGTERM, on which it removes its socket) as soon as this launcher
has gone, whichever way it went; the server in turn ends with its keeper.

Given a deadline, which CMake sets a little under the test's TIMEOUT, the
launcher stops the command itself when it runs over: SIGTERM first, which the
end-to-end scripts turn into a failure with their own message and a picture
of the screen, then SIGKILL for the command's whole process group. The
command sees the deadline as PLOVANE_TEST_SECONDS.

The command's TMPDIR is a folder that the keeper removes at the end, so that
a test killed before it could clean up leaves no temporary files either.

usage: run_on_xvfb.py [--deadline SECONDS] command [argument...]
"""

import argparse
import contextlib
import ctypes
import fcntl
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN = "1280x1024x24"
START_SECONDS = 30  # for the server to report its display
COMMAND_STOP_SECONDS = 10  # for the command to end after SIGTERM
SERVER_STOP_SECONDS = 5  # for the server to end after SIGTERM
LOG_TAIL = 3000
PR_SET_PDEATHSIG = 1
FAMILY_WILD = 0xFFFF  # an Xauthority entry for any address
COOKIE_NAME = b"MIT-MAGIC-COOKIE-1"
# Held while a server of ours starts or stops; see servers_still().
LOCK_PATH = os.path.join(tempfile.gettempdir(), "plovane-xvfb.lock")


class Stopped(Exception):
    """This launcher was asked to stop (SIGTERM, SIGINT, SIGHUP)."""

    def __init__(self, signum):
        super().__init__(signal.Signals(signum).name)
        self.signum = signum


def write_authority(path, number, cookie):
    """An Xauthority file with one cookie for display `number` (bytes). The
    server reads only the cookie; clients look the display up."""
    def field(data):
        return len(data).to_bytes(2, "big") + data

    entry = FAMILY_WILD.to_bytes(2, "big") + field(b"") + field(number) + field(COOKIE_NAME) + field(cookie)
    partial = path + ".new"
    with open(partial, "wb") as f:
        f.write(entry)
    os.replace(partial, path)


def read_line(fd, timeout):
    """One line from fd, without its end; b"" if the writer went first or the time ran out."""
    deadline = time.monotonic() + timeout
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            return b""
        chunk = os.read(fd, 64)
        if not chunk:
            return b""
        data += chunk
    return data.strip()


@contextlib.contextmanager
def servers_still():
    """While held, no other launcher's server starts or stops. A server that
    picks its display while another one starts or goes can take a display
    whose socket the other is still making or removing, and lose its socket
    file to it: Xvfb's -displayfd takes no lock file, unlike a display named
    by its number. Starting and stopping one at a time costs a fraction of a
    second."""
    fd = os.open(LOCK_PATH, os.O_RDONLY | os.O_CREAT, 0o666)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX)
        yield
    finally:
        os.close(fd)


def dies_with(parent):
    """For the server's process before exec: SIGTERM once `parent` ends."""
    def arrange():
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
        if os.getppid() != parent:  # it ended before the request took hold
            os._exit(1)
    return arrange


def keep_server(folder, ready_w, life_r):
    """The keeper: starts the server, writes its display number to ready_w
    (nothing if it does not start), and once life_r reads end of file, the
    launcher having ended, stops it and removes `folder`."""
    try:
        with open(os.path.join(folder, "xvfb.log"), "ab", buffering=0) as log:
            display_r, display_w = os.pipe()
            with servers_still():
                server = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(display_w), "-screen", "0", SCREEN, "-nolisten",
                     "tcp", "-auth", os.path.join(folder, "Xauthority")],
                    pass_fds=(display_w,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                    preexec_fn=dies_with(os.getpid()))
                os.close(display_w)
                number = read_line(display_r, START_SECONDS)
            try:
                os.write(ready_w, number + b"\n" if number else b"")
            except BrokenPipeError:
                pass
            os.close(ready_w)
            wait_for_end_of_file(life_r, server)
            with servers_still():
                stop_server(server, number, log)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def wait_for_end_of_file(life_r, server):
    """Returns once life_r reads end of file; reaps the server if it ends first."""
    ended = os.pidfd_open(server.pid)
    waiting = [life_r, ended]
    while life_r in waiting:
        for fd in select.select(waiting, [], [])[0]:
            if fd == life_r and not os.read(life_r, 64):
                waiting.remove(life_r)
            elif fd == ended:
                waiting.remove(ended)
                server.wait()
    os.close(ended)


def stop_server(server, number, log):
    """SIGTERM, on which the server removes its socket; SIGKILL if it will not go."""
    if server.poll() is not None:
        return
    server.terminate()
    try:
        server.wait(SERVER_STOP_SECONDS)
        return
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()
    log.write(b"run_on_xvfb: the server did not end on SIGTERM; killed it\n")
    if number:  # a killed server cannot remove its own socket
        try:
            os.remove(f"/tmp/.X11-unix/X{number.decode()}")
        except FileNotFoundError:
            pass


def start_keeper(folder, ready_w, life_r, launcher_ends):
    """Starts keep_server in a grandchild that init adopts, so that nothing
    which kills this launcher's process tree reaches it. `launcher_ends` are
    this launcher's own pipe ends, which the keeper must not hold."""
    child = os.fork()
    if child:
        os.waitpid(child, 0)
        return
    status = 1
    try:
        os.setsid()
        if os.fork() == 0:
            for fd in launcher_ends:
                os.close(fd)
            # Let go of CTest's output pipes: it waits for them to close.
            null = os.open(os.devnull, os.O_RDWR)
            for fd in (0, 1, 2):
                os.dup2(null, fd)
            for signum in (signal.SIGTERM, signal.SIGHUP):
                signal.signal(signum, signal.SIG_DFL)  # the server then goes with us
            signal.signal(signal.SIGINT, signal.SIG_IGN)  # a terminal's Ctrl+C is for the launcher
            keep_server(folder, ready_w, life_r)
        status = 0
    finally:
        os._exit(status)


def print_log_tail(path, title):
    try:
        with open(path, errors="replace") as f:
            tail = f.read()[-LOG_TAIL:]
    except FileNotFoundError:
        return
    if tail.strip():
        print(f"--- {title} (end) ---\n{tail}", flush=True)


def end_group(process):
    """Kills what is left of the command's process group."""
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass


def stop_command(process):
    """SIGTERM to the command, which may clean up; then its group goes."""
    try:
        process.send_signal(signal.SIGTERM)
        process.wait(COMMAND_STOP_SECONDS)
    except subprocess.TimeoutExpired:
        pass
    except Stopped:
        pass
    end_group(process)
    process.wait()


def run_command(command, env, deadline):
    """Runs command in a process group of its own; gives its exit status."""
    process = subprocess.Popen(command, env=env, start_new_session=True)
    try:
        status = process.wait(deadline)
    except subprocess.TimeoutExpired:
        name = " ".join(os.path.basename(part) for part in command[:2])
        print(f"FAILED: {name} still running after {deadline:g} s, the time the test is given; "
              "stopping it", flush=True)
        stop_command(process)
        return 1
    except Stopped as stopped:
        print(f"run_on_xvfb: {stopped}; stopping the command", flush=True)
        stop_command(process)
        raise
    end_group(process)  # anything it left running
    return status if status >= 0 else 128 - status


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--deadline", type=float, help="seconds the command may run")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if not args.command:
        parser.error("no command")

    def stop(signum, frame):
        raise Stopped(signum)

    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, stop)

    folder = tempfile.mkdtemp(prefix="plovane-xvfb-")
    authority = os.path.join(folder, "Xauthority")
    cookie = os.urandom(16)
    write_authority(authority, b"", cookie)
    ready_r, ready_w = os.pipe()
    life_r, life_w = os.pipe()  # end of file for the keeper once this process is gone
    done_r, done_w = os.pipe()  # end of file for us once the keeper is gone
    start_keeper(folder, ready_w, life_r, (ready_r, life_w, done_r))
    for fd in (ready_w, life_r, done_w):
        os.close(fd)

    try:
        number = read_line(ready_r, START_SECONDS)
        if not number:
            print(f"FAILED: Xvfb reported no display within {START_SECONDS} s", flush=True)
            print_log_tail(os.path.join(folder, "xvfb.log"), "Xvfb log")
            return 1
        write_authority(authority, number, cookie)
        temporary = os.path.join(folder, "tmp")
        os.mkdir(temporary)
        env = dict(os.environ, DISPLAY=f":{number.decode()}", XAUTHORITY=authority, TMPDIR=temporary)
        if args.deadline:
            env["PLOVANE_TEST_SECONDS"] = f"{args.deadline:g}"
        status = run_command(args.command, env, args.deadline)
        if status != 0:
            print_log_tail(os.path.join(folder, "xvfb.log"), "Xvfb log")
        return status
    except Stopped as stopped:
        return 128 + stopped.signum
    finally:
        # The server goes before this launcher does, so that a test that
        # ends leaves no server behind it.
        for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(signum, signal.SIG_IGN)
        os.close(life_w)
        read_line(done_r, SERVER_STOP_SECONDS + 5)


if __name__ == "__main__":
    sys.exit(main())
