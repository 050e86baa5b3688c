// What the sanitizers let pass in a process that hosts the web engine (the
// program and the X test programs), and why. Linked into those executables
// of a PLOVANE_SANITIZE build only, so that ctest, the end-to-end scripts and
// a program started by hand all run with the same; ASAN_OPTIONS from the
// environment still comes on top. The unit and window tests, which run every
// window of ours on the offscreen platform without the web engine, keep
// every check, leak checks included.
//
// The web engine's sub-processes (QtWebEngineProcess) are Chromium's own
// binary, not instrumented: no sanitizer runs in them, whatever is set here.
// Chromium's sandbox confines only those sub-processes and needs no setting
// either way: as an unprivileged user, with the sandbox on, the sanitized
// program runs and ends as cleanly as it does as root with the sandbox lifted.
#include <sanitizer/asan_interface.h>

extern "C" const char* __asan_default_options() {
  return
      // Chromium inside libQt6WebEngineCore deletes an object with a size
      // other than it was made with, when a page goes (under
      // QtWebEngineCore::WebContentsAdapter::~WebContentsAdapter). This
      // runtime can suppress a report by library only for its interceptors,
      // so the check is off in these processes.
      "new_delete_type_mismatch=0:"
      // No leak check at exit. LeakSanitizer has to stop every thread of the
      // process to look, and among Chromium's threads, which are ending just
      // then, it fails now and then ("LeakSanitizer has encountered a fatal
      // error", exit code 1: once in 12 runs of the windows test beside five
      // others), which would fail a correct program. What it did find here
      // lay in libraries that are not ours: Chromium's process-long objects,
      // its fonts, Qt's D-Bus connection, and Mesa's globals once libglvnd
      // had unloaded it. Our own code is leak-checked in the window tests.
      "detect_leaks=0";
}
