#pragma once

// The start of a test program on a real X server, made as the program
// makes its own, and what it saw there.

#include <QStringList>

#include "app/web_engine_loader.h"

namespace plovane_test {

// Records Qt's messages, chooses how the OpenGL contexts are shared with
// `find_symbol` standing in for the program's look-up, makes the application
// object as the program does and runs the tests. Not set here is the
// program's guard against native sibling windows: the window tests look for
// the widget that would need it.
int RunX11Tests(int argc, char** argv, app::SymbolFinder find_symbol);

// Whether the web engine was in the process when the tests began, as it is
// in one that links it.
bool WebEngineLoadedAtStart();

// Whether the application object came with a shared OpenGL context.
bool SharedContextWithApplication();

// Every message that Qt and its modules gave since the test program started.
QStringList QtMessages();

}  // namespace plovane_test
