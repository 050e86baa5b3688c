// What the sanitizers let pass in a process that hosts the web engine (the
// program and the X window tests), and why. Linked into those executables of
// a PLOVANE_SANITIZE build only, so that ctest, the end-to-end scripts and a
// program started by hand all run with the same; ASAN_OPTIONS and
// LSAN_OPTIONS from the environment still come on top. The unit tests, which
// run every window of ours on the offscreen platform without the web engine,
// keep every check.
//
// The web engine's sub-processes (QtWebEngineProcess) are Chromium's own
// binary, not instrumented: no sanitizer runs in them, whatever is set here.
// Chromium's sandbox confines only those sub-processes and needs no setting
// either way: as an unprivileged user, with the sandbox on, the sanitized
// program runs and ends as cleanly as it does as root with the sandbox lifted.
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>

extern "C" const char* __asan_default_options() {
  // Chromium inside libQt6WebEngineCore deletes an object with a size other
  // than it was made with, when a page goes (under
  // QtWebEngineCore::WebContentsAdapter::~WebContentsAdapter). This runtime
  // can suppress a report by library only for its interceptors, so the
  // check is off in these processes.
  return "new_delete_type_mismatch=0";
}

extern "C" const char* __lsan_default_suppressions() {
  // A leak passes when a frame of the stack it was made on lies in the
  // library named. These libraries come stripped, so their frames carry no
  // function names to match, and the stack is often cut short after the first
  // frame in them. Mesa's allocations need no entry: see
  // keep_libraries_loaded.cpp.
  return
      // Chromium's process-long objects (browser context, profile, thread
      // singletons), which it never frees by design.
      "leak:libQt6WebEngineCore.so\n"
      // Chromium's font configuration: the same windows on X without the
      // web engine leave no such leak.
      "leak:libfontconfig.so\n"
      // Not the web engine's but Qt's: a read buffer of the D-Bus connection
      // that Qt's X platform keeps open in a thread of its own until the
      // process ends. Our window tests show it too when run on X, where no web
      // engine is loaded.
      "leak:libdbus-1.so\n";
}
