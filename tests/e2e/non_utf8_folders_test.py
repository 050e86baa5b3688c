"""The program in folders whose names are not UTF-8, as a folder unpacked
from a Windows archive has them (the GBK bytes of 电话), with real X input.

The program and its web engine module lie in such a folder, and it is
started in another such folder: it must show its main window, write
user.ini beside itself, and the feedback button must run the feedback.exe
of its current folder, there, handing nothing to the desktop's opener. A
bare name typed into the save dialog is saved in that current folder.

usage: non_utf8_folders_test.py <program> <artifacts folder>
"""

import os
import stat
import sys

from session_test import look_up
from x11_driver import (MAIN_TITLE, MainWindowLayout, RunningProgram, Sandbox, check, click,
                        exit_and_expect_success, install_fake_opener, key, open_window_with,
                        run_test, screenshot, type_text, wait_for_window, wait_until,
                        wait_until_hidden)

GBK_NAME = b"\xb5\xe7\xbb\xb0"  # 电话
FEEDBACK = """#!/bin/sh
pwd -P >> "{log}"
"""


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def main(program_path, artifacts):
    sandbox = Sandbox(program_path, within=GBK_NAME)
    check(GBK_NAME in os.fsencode(sandbox.bin) and GBK_NAME in os.fsencode(sandbox.start),
          "the sandbox is not in a folder named in GBK")
    runs = os.path.join(sandbox.root, "feedback-runs.txt")
    feedback = os.path.join(sandbox.start, "feedback.exe")
    with open(feedback, "w") as f:
        f.write(FEEDBACK.format(log=runs))
    os.chmod(feedback, stat.S_IRWXU)
    opener_env, opened = install_fake_opener(sandbox)

    program = RunningProgram(sandbox, artifacts, "non-utf8-folders", extra_env=opener_env)
    try:
        main_window = wait_for_window(program.pid, MAIN_TITLE)
        screenshot(os.path.join(artifacts, "non-utf8-folders-main-window.png"), main_window)
        user_ini = os.path.join(sandbox.bin, "user.ini")
        check(read(user_ini) == b"[softinfo]\nver=220\n",
              f"user.ini beside the program holds {read(user_ini)!r}")

        layout = MainWindowLayout(main_window)
        click(*layout.button("feedback"))
        wait_until(lambda: read(runs), 20, "feedback.exe to run")
        expected = os.fsencode(os.path.realpath(sandbox.start)) + b"\n"
        check(read(runs) == expected, f"feedback.exe ran in {read(runs)!r}, not in {expected!r}")
        check(read(opened) is None, f"the desktop's opener was handed {read(opened)!r}")

        look_up(layout, "13800138000")
        dialog = open_window_with(program.pid, lambda: click(*layout.button("save")), "the save dialog")
        key("ctrl+a")
        type_text("results.txt")
        key("Return")
        wait_until_hidden(program.pid, dialog)
        saved = os.path.join(sandbox.start, "results.txt")
        wait_until(lambda: read(saved), 10, "the results to be saved in the current folder")
        heading = "您所查的号码是：13800138000".encode("gbk")
        check(heading in read(saved), f"the saved results are {read(saved)!r}")
        exit_and_expect_success(program, layout)
        print("started from a folder named in GBK: main window shown, user.ini written beside the "
              "program, feedback.exe run and results saved in the GBK-named current folder")
    finally:
        program.stop()
        sandbox.cleanup()


if __name__ == "__main__":
    run_test(main, sys.argv[1:3], sys.argv[2])
