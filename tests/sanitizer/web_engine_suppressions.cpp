// What the sanitizers let pass in a process that hosts the web engine (the
// program and the X window tests), and why. Linked into those executables of
// a PLOVANE_SANITIZE build only, so that the program and ctest see the same,
// however they are started; the environment's ASAN_OPTIONS and LSAN_OPTIONS
// still come on top. The unit tests, which run every window of ours on the
// offscreen platform without the web engine, keep every check.
//
// The web engine's sub-processes (QtWebEngineProcess) are Chromium's own
// uninstrumented binary: no sanitizer runs in them, whatever these say.
// Chromium's sandbox confines only those sub-processes and needs nothing
// from the sanitizers; the tests lift it because CI runs as root.
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>

extern "C" const char* __asan_default_options() {
  // Chromium inside libQt6WebEngineCore deletes objects with a size other
  // than they were made with (a WebContentsAdapter's teardown, on every exit
  // after a page was shown). This runtime cannot suppress that report by
  // library, only switch the check off for the process.
  return "new_delete_type_mismatch=0";
}

extern "C" const char* __lsan_default_suppressions() {
  // A leak is let pass when any frame of where it was made lies in the
  // library named. Only the first frames are known: these libraries keep no
  // frame pointers.
  return
      // Chromium's process-long objects, which it never frees by design
      // (its browser context, profile and thread singletons).
      "leak:libQt6WebEngineCore.so\n"
      // Chromium's font configuration; the same windows on X without the
      // web engine leave none.
      "leak:libfontconfig.so\n"
      // A read buffer of the D-Bus connection that Qt's X platform keeps
      // open in its own thread until the process ends.
      "leak:libdbus-1.so\n";
}
