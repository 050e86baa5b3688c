"""Every window and box of the program once, on a real X server with real
input, and then the main window as the user sees it. What only a real X
server shows: native child windows that the main window (which paints
through OpenGL for its web pane) cannot paint, the keyboard focus after a
modal box, repainting after a box and after a resize, a toolbar that keeps
its controls together at any width, and a main window that keeps its X
window from its first showing on, also when user.ini cannot be written.

Each check compares screen grabs of one area of the main window; the grabs
stay in the artifacts folder. A grab kept as a reference is taken once the
effect of what came before it shows (a lookup's heading in the pane, a panel
that differs from what it was), never merely once the screen is quiet: a slow
machine is quiet before it has done anything.

usage: windows_test.py <program> <artifacts folder>
"""

import os
import sys

from x11_driver import (run_test, MAIN_TITLE, CreatedWindows, MainWindowLayout, RunningProgram, Sandbox, TestFailure,
                        Window, check, child_window_count, click, exit_and_expect_success, focused_window_id,
                        grab_screen, install_fake_opener, key, listing, move_pointer, open_window_with, region_colours,
                        region_pixels, screenshot, type_text, visible_window_ids, wait_for_new_window, is_popup,
                        wait_for_region, wait_for_window, wait_until, wait_until_hidden, xdotool)

FOUND_AT_6 = "01012345678"  # Beijing: fixed-line keys end at six digits
FOUND_AT_7 = "13912345678"  # a mobile prefix of seven digits
WIDE = (1000, 700)
REPAINT_SECONDS = 10
GL_FAILURE = "non-opengl surface"
CARET_PIXELS = 30  # a text caret is one pixel wide and a line high
# An empty status panel shows its background and frame, a few colours;
# antialiased text brings dozens.
BLANK_PANEL_COLOURS = 8
INK = 128  # a channel darker than this is the pane's text, not its white
# Where every line of the results pane starts, left of the boxes that stand
# centred over the window.
PANE_STRIP_WIDTH = 40
PANE_FRAME = 4
PANE_SCROLL_BAR = 20


def pixels_differing(one, other):
    """How many pixels two RGB grabs of one area differ in."""
    return sum(one[i:i + 3] != other[i:i + 3] for i in range(0, min(len(one), len(other)), 3))


def pixels_not_white(pixels):
    return sum(pixels[i:i + 3] != b"\xff\xff\xff" for i in range(0, len(pixels), 3))


def colour_count(pixels):
    return len({pixels[i:i + 3] for i in range(0, len(pixels), 3)})


def blank(pixels):
    """Whether a status panel's grab shows no text."""
    return colour_count(pixels) <= BLANK_PANEL_COLOURS


def has_text(pixels):
    return not blank(pixels)


def text_bottom(pixels, width):
    """The lowest row of a grab `width` pixels wide that holds ink; -1 if none does."""
    row = width * 3
    for y in range(len(pixels) // row - 1, -1, -1):
        if min(pixels[y * row:(y + 1) * row]) < INK:
            return y
    return -1


def pane_interior(layout):
    """The results pane inside its frame, without its scroll bar."""
    x, y, width, height = layout.work_area
    return (x + PANE_FRAME, y + PANE_FRAME, width - 2 * PANE_FRAME - PANE_SCROLL_BAR, height - 2 * PANE_FRAME)


def pane_strip(layout):
    x, y, _, height = pane_interior(layout)
    return (x, y, PANE_STRIP_WIDTH, height)


class Screen:
    """Grabs of the screen into the artifacts folder, the pointer's resting
    place, off the main window, and how far down the results pane's text
    reaches, as last seen."""

    def __init__(self, artifacts):
        self.artifacts = artifacts
        self.rest = (5, 5)
        self.text_bottom = None

    def path(self, name):
        return os.path.join(self.artifacts, f"windows-{name}.png")

    def park_pointer(self):
        move_pointer(*self.rest)

    def reached(self, name, rect, accept, what, steady=True):
        """The pixels of rect once accept(pixels) holds, the effect awaited.
        Steady: and the grab before agrees, so that a reference is not taken
        halfway through a repaint."""
        previous = []

        def probe(pixels):
            accepted = accept(pixels) and (not steady or previous == [pixels])
            previous[:] = [pixels]
            return accepted

        return wait_for_region(self.path(name), rect, probe, REPAINT_SECONDS, what)

    def changed_from(self, name, rect, before, what):
        return self.reached(name, rect, lambda pixels: pixels != before, what)

    def equal_to(self, name, rect, expected, what):
        return wait_for_region(self.path(name), rect, lambda pixels: pixels == expected, REPAINT_SECONDS, what)

    def note_text_bottom(self, name, layout):
        """Notes how far the pane's text reaches in the grab `name`."""
        strip = pane_strip(layout)
        self.text_bottom = text_bottom(region_pixels(self.path(name), strip), strip[2])

    def heading_shown(self, name, layout, number):
        """Waits for a lookup's heading: pane text below all there was. The
        few lookups of this test fill the pane's upper part only, so it never
        scrolls."""
        strip = pane_strip(layout)
        self.reached(name, strip, lambda pixels: text_bottom(pixels, strip[2]) > self.text_bottom,
                     f"the heading of the lookup of {number} in the results pane")
        self.note_text_bottom(name, layout)


def answer_box(pid, action, caption, answer):
    box = open_window_with(pid, action, f"the box '{caption}'")
    check(box.name == caption, f"the box's caption is '{box.name}', expected '{caption}'")
    key(answer)
    wait_until_hidden(pid, box)


def look_up(layout, screen, name, number):
    """Looks `number` up; returns once its heading shows in the pane."""
    click(*layout.number_field)
    key("ctrl+a", "BackSpace")
    type_text(number)
    click(*layout.button("run"))
    screen.park_pointer()
    screen.heading_shown(name, layout, number)


def expect_focus_in_main_window(main_window, what):
    wait_until(lambda: focused_window_id() == main_window.wid, 10, f"the main window to have the keyboard focus {what}")


def use_every_box(program, main_window, layout, screen, opened_log, precision_at_start):
    """Each window and box once; checks the focus and the repaint after them.
    Returns the precision panel at the seven-digit level."""
    pid = program.pid
    answer_box(pid, lambda: click(*layout.button("about")), "关于 Plovane", "Return")

    def about_from_menu():
        click(*layout.results_pane)
        key("alt+h", "a")

    answer_box(pid, about_from_menu, "关于 Plovane", "Return")

    # The wrong-number box hands the focus to the number field: what is typed
    # next, with the pointer off the window, is the number that is run.
    def wrong_number():
        click(*layout.number_field)
        key("ctrl+a", "BackSpace")
        type_text("0101234")
        click(*layout.button("run"))

    box = open_window_with(pid, wrong_number, "the wrong-number box")
    check(box.name == "输入错误", f"the wrong-number box's caption is '{box.name}'")
    screen.park_pointer()
    key("Return")
    wait_until_hidden(pid, box)
    expect_focus_in_main_window(main_window, "after the wrong-number box")
    type_text(FOUND_AT_7)
    click(*layout.button("run"))
    screen.park_pointer()
    at_7 = screen.changed_from("precision-after-wrong-number", layout.precision_panel, precision_at_start,
                               "the precision panel to show the lookup of the number typed after the "
                               "wrong-number box (the number did not reach the field, or the panel is not "
                               "repainted)")
    screen.heading_shown("pane-after-wrong-number", layout, FOUND_AT_7)

    # No to the clear question changes nothing, and the pane comes back as it was.
    pane = screen.reached("pane-before-question", layout.work_area, lambda pixels: True, "the results pane")
    answer_box(pid, lambda: click(*layout.button("clear")), "Okrimo", "n")
    screen.park_pointer()
    screen.equal_to("pane-after-question", layout.work_area, pane,
                    "the results pane to be repainted as it was after No to the clear question")
    expect_focus_in_main_window(main_window, "after the clear question")

    def home_page_question():
        click(*layout.results_pane)
        key("alt+h", "Down", "Down", "Return")

    answer_box(pid, home_page_question, "Okrimo", "n")

    dialog = open_window_with(pid, lambda: click(*layout.button("save")), "the save dialog")
    key("Escape")
    wait_until_hidden(pid, dialog)
    expect_focus_in_main_window(main_window, "after the save dialog")

    answer_box(pid, lambda: click(*layout.button("feedback")), "Okrimo", "Return")

    def options_menu():
        before = set(visible_window_ids(pid))
        key("alt+o")
        return wait_for_new_window(pid, before, 10, "the options menu to open")

    menu = options_menu()
    key("Escape")
    wait_until_hidden(pid, menu)
    key("Escape")  # leaves the menu bar
    expect_focus_in_main_window(main_window, "after the options menu")

    # A link command hands the main window's X window to the desktop's
    # opener: its last item opens the home page.
    menu = options_menu()
    key("Up", "Return")
    wait_until_hidden(pid, menu)
    wait_until(lambda: os.path.exists(opened_log), 10, "the home page to be opened")
    return at_7


def check_still_behaves(main_window, screen, at_7):
    """`at_7`: the precision panel as the last lookup left it, at the seven-digit level."""
    layout = MainWindowLayout(main_window)
    check(child_window_count(main_window.wid) == 0,
          f"the main window holds {child_window_count(main_window.wid)} native child windows after the boxes")

    # The precision panel follows each lookup.
    look_up(layout, screen, "pane-6", FOUND_AT_6)
    at_6 = screen.changed_from("precision-6", layout.precision_panel, at_7,
                               "the precision panel to leave the seven-digit level for a six-digit match")
    look_up(layout, screen, "pane-7", FOUND_AT_7)
    screen.changed_from("precision-7", layout.precision_panel, at_6,
                        "the precision panel to change for a seven-digit match")
    look_up(layout, screen, "pane-6-again", FOUND_AT_6)
    screen.equal_to("precision-6-again", layout.precision_panel, at_6,
                    "the precision panel to show the six-digit level again")

    # The hint panel follows the pointer onto the toolbar's buttons.
    empty = screen.reached("hint-empty", layout.hint_panel, blank,
                           "the hint panel to empty with the pointer off the window")
    move_pointer(*layout.button("save"))
    save_hint = screen.reached("hint-save", layout.hint_panel, has_text, "the save button's hint")
    move_pointer(*layout.button("clear"))
    screen.reached("hint-clear", layout.hint_panel, lambda pixels: has_text(pixels) and pixels != save_hint,
                   "the clear button's hint")
    screen.park_pointer()
    screen.equal_to("hint-empty-again", layout.hint_panel, empty, "the hint panel to be emptied")


def check_resize(pid, main_window, screen):
    """Wider and higher: the bars are painted again, the toolbar unchanged."""
    xdotool("windowmove", "--sync", main_window.wid, 100, main_window.y)  # room for the wider window
    designed = MainWindowLayout(Window(main_window.wid))
    # No caret blinking in the number field, no button raised under the
    # pointer: the focus goes to the results pane, whose caret then shows
    # (the X server moved the window's pixels with it). The last button's
    # tooltip, which may still stand over the pane, has gone first.
    wait_until(lambda: not any(is_popup(w) for w in visible_window_ids(pid)), 10,
               "the last tooltip to go")
    interior = pane_interior(designed)
    unfocused = region_pixels(grab_screen(screen.path("pane-moved")), interior)
    click(*designed.results_pane)
    screen.park_pointer()
    screen.reached("pane-focused", interior, lambda pixels: 0 < pixels_differing(unfocused, pixels) <= CARET_PIXELS,
                   "the caret to show in the results pane after a click in it", steady=False)
    screen.reached("hint-off-pane", designed.hint_panel, blank, "the hint panel to empty with the pointer off")
    # Each bar: its area, and how much of it, from the left, stays the same.
    # The status bar's size grip moves with the right edge.
    bars = {"menu-bar": ("menu_bar", designed.menu_bar[2]),
            "toolbar": ("toolbar_band", designed.toolbar_band[2]),
            "status-bar": ("status_bar", 400)}
    before = {}
    for name, (area, kept) in bars.items():
        rect = getattr(designed, area)
        before[name] = screen.reached(f"{name}-809", (*rect[:2], kept, rect[3]), lambda pixels: True,
                                      f"the {name} at 809 px")

    xdotool("windowsize", "--sync", main_window.wid, *WIDE)
    wide = Window(main_window.wid)
    check((wide.width, wide.height) == WIDE, f"the window is {wide.width}x{wide.height} after the resize")
    layout = MainWindowLayout(wide, designed.menu_bar_height)
    for name, (area, kept) in bars.items():
        rect, old = getattr(layout, area), getattr(designed, area)
        # What the resize added shows nothing but the bar's background, as
        # found left of it before the resize (right of the status bar's text).
        background = region_colours(screen.path(f"{name}-809"), (old[0] + kept - 3, old[1] + old[3] // 2, 1, 1))
        added = (rect[0] + kept, rect[1] + 3, rect[2] - kept - 30, rect[3] - 6)
        shot = screen.path(f"{name}-1000")
        seen = {}

        def repainted():
            screenshot(shot)
            seen["kept"] = region_pixels(shot, (*rect[:2], kept, rect[3])) == before[name]
            seen["added"] = region_colours(shot, added)
            return seen["kept"] and seen["added"] == background

        try:
            wait_until(repainted, REPAINT_SECONDS, f"the {name} at 1000 px to show its left {kept} px as at 809 px "
                                                   f"and its added part in its background")
        except TestFailure as failure:
            raise TestFailure(f"{failure}: its left part {'unchanged' if seen['kept'] else 'changed'}, "
                              f"its added part in {sorted(seen['added'])}, not only {sorted(background)}") from None
    return layout


def program_log(program, artifacts, name):
    with open(os.path.join(artifacts, f"{name}-program.log"), errors="replace") as log:
        return log.read()


def every_window_once(program_path, artifacts):
    sandbox = Sandbox(program_path)
    opener_env, opened_log = install_fake_opener(sandbox)
    before = {folder: listing(folder) for folder in (sandbox.start, sandbox.save)}
    program = RunningProgram(sandbox, artifacts, "windows", extra_env=opener_env)
    screen = Screen(artifacts)
    try:
        main_window = wait_for_window(program.pid, MAIN_TITLE)
        layout = MainWindowLayout(main_window)
        check(child_window_count(main_window.wid) == 0, "the main window holds native child windows at start")
        # In front with the focus, which is in the results pane.
        expect_focus_in_main_window(main_window, "at start")
        screen.park_pointer()
        # The first paint: the panel shows its text, the pane no more than its caret.
        precision_at_start = screen.reached("precision-start", layout.precision_panel, has_text,
                                            "the precision panel's text at start")
        interior = pane_interior(layout)
        pane = screen.reached("pane-start", interior, lambda pixels: pixels_not_white(pixels) <= CARET_PIXELS,
                              "the results pane at start, empty", steady=False)
        type_text("abc")
        # More than the blinking caret changes.
        wait_for_region(screen.path("pane-typed"), interior,
                        lambda pixels: pixels_differing(pane, pixels) > CARET_PIXELS, REPAINT_SECONDS,
                        "keys typed at start to reach the results pane")
        screen.note_text_bottom("pane-typed", layout)

        at_7 = use_every_box(program, main_window, layout, screen, opened_log, precision_at_start)
        check_still_behaves(main_window, screen, at_7)
        layout = check_resize(program.pid, main_window, screen)

        check(Window(main_window.wid).name == MAIN_TITLE, "the main window's X window changed")
        exit_and_expect_success(program, layout)
    finally:
        program.stop()
    try:
        check(GL_FAILURE not in program_log(program, artifacts, "windows"),
              "the program could not paint through OpenGL (see windows-program.log)")
        with open(opened_log) as f:
            opened = f.read().split()
        check(len(opened) == 1, f"the home-page question answered No and the home-page item opened {opened}")
        for folder, entries in before.items():
            check(listing(folder) == entries, f"{folder} holds {listing(folder)} after the save dialog was cancelled")
    finally:
        sandbox.cleanup()


def unwritable_settings_start(program_path, artifacts):
    """The error box at start, then one main window, made once."""
    sandbox = Sandbox(program_path)
    os.mkdir(os.path.join(sandbox.bin, "user.ini"))  # unwritable, even for root
    created = CreatedWindows(os.path.join(artifacts, "windows-unwritable-created.log"))
    program = RunningProgram(sandbox, artifacts, "windows-unwritable")
    try:
        # The splash bears the application's title too; the box is the window
        # that takes the focus.
        box = wait_until(lambda: next((w for w in visible_window_ids(program.pid) if w == focused_window_id()), None),
                         60, "the box that reports user.ini to take the focus")
        check(Window(box).name == "Okrimo - Plovane", f"the box at start is titled '{Window(box).name}'")
        key("Return")
        main_window = wait_for_window(program.pid, MAIN_TITLE)
        expect_focus_in_main_window(main_window, "after the box at start")
        check(child_window_count(main_window.wid) == 0, "the main window holds native child windows")
        exit_and_expect_success(program, MainWindowLayout(main_window))
    finally:
        made = created.stop()
        program.stop()
        sandbox.cleanup()
    # A main window rebuilt for its web view's surface is made twice in one place.
    place = (main_window.x, main_window.y, main_window.width, main_window.height)
    made_there = [hex(wid) for wid, *geometry in made if tuple(geometry) == place]
    check(made_there == [hex(main_window.wid)],
          f"windows made where the main window stands: {made_there}, the main window is {hex(main_window.wid)}")
    check(GL_FAILURE not in program_log(program, artifacts, "windows-unwritable"),
          "the program could not paint through OpenGL (see windows-unwritable-program.log)")


def main(program_path, artifacts):
    every_window_once(program_path, artifacts)
    unwritable_settings_start(program_path, artifacts)


if __name__ == "__main__":
    run_test(main, sys.argv[1:3], sys.argv[2])
