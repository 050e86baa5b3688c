"""A failed save, with real X input: the error box belongs to the main
window, and once it is closed with Enter the keyboard alone reaches the main
window again. No click comes between: X leaves the focus with no window
right after the save dialog has closed, and only the program can give it
back.

Two saves fail: one into a folder that does not exist ("Cannot create
file"), one onto a device that takes no byte ("Stream write error"). After
the second, File, Exit is chosen from the keyboard and the program must end.

usage: failed_save_test.py <program> <artifacts folder>
"""

import os
import subprocess
import sys

from session_test import look_up
from x11_driver import (MAIN_TITLE, MainWindowLayout, RunningProgram, Sandbox, check, click, key,
                        open_window_with, run_test, screenshot, type_text, wait_for_new_window,
                        wait_for_window, wait_until, wait_until_hidden, focused_window_id,
                        visible_window_ids, move_pointer)

ERROR_BOX_TITLE = "Okrimo - Plovane"
FAILING_PATHS = ["/nonexistent/x.txt", "/dev/full"]


def transient_for(wid):
    """The window that X says `wid` belongs to, or None."""
    output = subprocess.run(["xprop", "-id", str(wid), "WM_TRANSIENT_FOR"], capture_output=True,
                            text=True).stdout
    words = output.split()
    return int(words[-1], 16) if words and words[-1].startswith("0x") else None


def fail_a_save(pid, layout, main_window, path, shot):
    """Saves to `path` through the real dialog; the error box comes up, is
    checked and closed with Enter; the keyboard must go back to the main window."""
    dialog = open_window_with(pid, lambda: click(*layout.button("save")), "the save dialog")
    # Off the save button, whose tooltip would otherwise come up once the
    # dialog has gone, and pass for the file menu later.
    move_pointer(5, 5)
    key("ctrl+a")
    type_text(path)
    before = set(visible_window_ids(pid)) - {dialog.wid}
    key("Return")
    box = wait_for_new_window(pid, before | {dialog.wid}, what=f"the error box for {path}", popups=False)
    check(box.name == ERROR_BOX_TITLE, f"a window titled '{box.name}' came up instead of the error box")
    check(transient_for(box.wid) == main_window.wid,
          f"the error box belongs to {transient_for(box.wid)}, not to the main window {main_window.wid}")
    wait_until(lambda: focused_window_id() == box.wid, 10, "the error box to take the focus")
    screenshot(shot, box)
    key("Return")
    wait_until_hidden(pid, box)
    wait_until(lambda: focused_window_id() == main_window.wid, 10,
               f"the keyboard focus to come back to the main window (it is on {focused_window_id()})")


def main(program_path, artifacts):
    sandbox = Sandbox(program_path)
    program = RunningProgram(sandbox, artifacts, "failed-save")
    try:
        main_window = wait_for_window(program.pid, MAIN_TITLE)
        layout = MainWindowLayout(main_window)
        look_up(layout, "13800138000")
        for index, path in enumerate(FAILING_PATHS):
            fail_a_save(program.pid, layout, main_window, path,
                        os.path.join(artifacts, f"failed-save-box-{index + 1}.png"))
        # File, Exit from the keyboard alone.
        before = set(visible_window_ids(program.pid))
        key("alt+f")
        wait_for_new_window(program.pid, before, 10, "the file menu to open from the keyboard")
        key("x")
        rc = program.wait()
        check(rc == 0, f"exit code {rc} after File, Exit")
        check(not os.path.exists("/nonexistent"), "a folder /nonexistent was made")
        print(f"{len(FAILING_PATHS)} failed saves: each box belonged to the main window, "
              f"which had the keyboard back after it; File, Exit from the keyboard ended the program")
    finally:
        program.stop()
        sandbox.cleanup()


if __name__ == "__main__":
    run_test(main, sys.argv[1:3], sys.argv[2])
