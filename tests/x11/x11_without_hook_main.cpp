// GoogleTest entry point for the tests on a real X server as on a Qt GUI
// that lacks the hook for the shared OpenGL context: the look-up finds
// nothing.
#include "tests/x11/x11_start.h"

int main(int argc, char** argv) {
  return plovane_test::RunX11Tests(argc, argv, [](const char*) -> void* { return nullptr; });
}
