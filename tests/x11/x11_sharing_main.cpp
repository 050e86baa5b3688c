// GoogleTest entry point for the program's start on a real X server, with
// the look-up of Qt GUI's hook for the shared OpenGL context that the
// program makes.
#include "app/web_engine_loader.h"
#include "tests/x11/x11_start.h"

int main(int argc, char** argv) {
  return plovane_test::RunX11Tests(argc, argv, app::FindProcessSymbol);
}
