"""Text that code page 936 cannot hold, entered with real X input: typed
with xdotool, pasted from the clipboard with Ctrl+V and from the primary
selection with the middle button (xclip owning both selections), one paste
undone with Ctrl+Z. The results pane must show "?" for each such character
at once, and the saved file must hold exactly what the pane showed, in GBK
with CR LF. Then a number with a zero-width space inside is typed into the
number field: the wrong-number box must come, not a lookup.

usage: pane_text_test.py <program> <artifacts folder>
"""

import os
import subprocess
import sys

from session_test import save_results
from x11_driver import (MAIN_TITLE, MainWindowLayout, RunningProgram, Sandbox, check, click,
                        exit_and_expect_success, key, open_window_with, run_test, screenshot,
                        type_text, wait_for_window, wait_until, wait_until_hidden, xdotool)

ZWSP = "\u200b"
TYPED = "note 한ß😀é€ 备注" + ZWSP + "x"
CLIPBOARD = "pasted 국어" + ZWSP + "€ 中文\n第二行 Straße"
PRIMARY = " primary 😀ä"


def gbk(text):
    """GBK bytes of text that code page 936 holds; Python's table lacks the euro sign."""
    return b"\x80".join(part.encode("gbk") for part in text.split("€"))


SHOWN = "note ???é€ 备注?x\npasted ???€ 中文\n第二行 Stra?e"
SHOWN_WITH_PRIMARY = SHOWN + " primary ??"
# On the clipboard until the pane's copy replaces it.
NOT_COPIED = "nothing copied yet"


def type_each(text):
    """Types one character at a time. A character the keyboard lacks first
    gets a key of its own for the rest of the session: xdotool's own way, a
    key mapped for one stroke and unmapped right after, now and then loses the
    stroke when the program reads it after the unmapping."""
    for character in text:
        if " " <= character <= "~":
            type_text(character)
        else:
            xdotool("key", "--delay", 40, own_key(character))


_own_keys = {}


def own_key(character):
    """The keysym name of a key that types `character`, mapped on first use
    to one of the highest key codes, which the X server leaves unused."""
    if character not in _own_keys:
        keycode = 255 - len(_own_keys)
        keysym = f"U{ord(character):04X}"
        subprocess.run(["xmodmap", "-e", f"keycode {keycode} = {keysym}"], check=True)
        _own_keys[character] = keysym
    return _own_keys[character]


def selection_text(selection):
    result = subprocess.run(["xclip", "-o", "-selection", selection], capture_output=True)
    return result.stdout.decode("utf-8", "replace")


def pane_point(layout, below):
    """A point in the results pane below its few lines of text. Points differ
    from one use to the next: a synchronous move to where the pointer already
    is waits for a motion that never comes."""
    x, y = layout.results_pane
    return x, y + below


def shown_text(layout, before):
    """The pane's whole text as the pane itself hands it out: select all,
    copy. `before` is what the clipboard holds until the copy reaches it."""
    click(*pane_point(layout, 10))
    key("ctrl+a", "ctrl+c")

    def copied():
        text = selection_text("clipboard")
        return text if text and text != before else None

    text = wait_until(copied, 10, "the pane's text to replace the clipboard's")
    click(*pane_point(layout, 20))  # the selection goes, the caret stays at the end
    return text


class SelectionOwner:
    """xclip holding `text` as the X selection `selection` until stopped."""

    def __init__(self, selection, text):
        self.selection = selection
        self.process = subprocess.Popen(["xclip", "-quiet", "-selection", selection],
                                        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.process.stdin.write(text.encode("utf-8"))
        self.process.stdin.close()
        wait_until(lambda: self._offered() == text, 10, f"xclip to own the {selection} selection")

    def _offered(self):
        return selection_text(self.selection)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def main(program_path, artifacts):
    sandbox = Sandbox(program_path)
    program = RunningProgram(sandbox, artifacts, "pane-text")
    owners = []
    shown = {}
    saved = {}
    try:
        main_window = wait_for_window(program.pid, MAIN_TITLE)
        layout = MainWindowLayout(main_window)

        click(*layout.results_pane)
        type_each(TYPED)
        key("Return")
        owners.append(SelectionOwner("clipboard", CLIPBOARD))
        key("ctrl+v")
        owners.append(SelectionOwner("primary", PRIMARY))
        # Below the last line: the selection lands at the end of the text.
        xdotool("mousemove", "--sync", *pane_point(layout, 30))
        xdotool("click", 2)
        screenshot(os.path.join(artifacts, "pane-text.png"), main_window)
        clipboard = CLIPBOARD  # the program has pasted it before it copies
        for name in ("with-primary", "after-undo"):
            shown[name] = shown_text(layout, clipboard)
            path = os.path.join(sandbox.save, f"{name}.txt")
            save_results(program.pid, layout, path)
            with open(path, "rb") as f:
                saved[name] = f.read()
            if name == "with-primary":
                click(*layout.results_pane)
                key("ctrl+z")
                owners.append(SelectionOwner("clipboard", NOT_COPIED))
                clipboard = NOT_COPIED

        click(*layout.number_field)
        key("ctrl+a", "BackSpace")
        type_each("0101234567" + ZWSP + "8")
        box = open_window_with(program.pid, lambda: click(*layout.button("run")), "the wrong-number box")
        check(box.name == "输入错误", f"the box after a number with a zero-width space is '{box.name}'")
        screenshot(os.path.join(artifacts, "pane-text-wrong-number.png"), box)
        key("Return")
        wait_until_hidden(program.pid, box)

        exit_and_expect_success(program, layout)
    finally:
        for owner in owners:
            owner.stop()
        program.stop()
        sandbox.cleanup()

    for name, expected in (("with-primary", SHOWN_WITH_PRIMARY), ("after-undo", SHOWN)):
        check(shown[name] == expected, f"{name}: the pane showed {shown[name]!r}, expected {expected!r}")
        check(saved[name] == gbk(expected).replace(b"\n", b"\r\n"),
              f"{name}: saved {saved[name]!r}, not the shown text {expected!r} in GBK with CR LF")
    print(f"the pane showed, and a save wrote, {SHOWN_WITH_PRIMARY!r}, and after Ctrl+Z {SHOWN!r}")


if __name__ == "__main__":
    run_test(main, sys.argv[1:3], sys.argv[2])
