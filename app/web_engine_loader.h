#pragma once

#include <memory>

#include "app/web_pane.h"

namespace app {

// The real web pane, from the web engine module (plovane-webengine.so).
//
// The program does not link the web engine: a process that does pays for
// loading it and for its OpenGL set-up (a context that its views share with
// the windows) before the first window can show, which would hold back the
// splash. Here that happens when the main window is built, behind the splash:
// the shared context is made first, then the module is loaded.
//
// Throws platform::Error when the module cannot be found or loaded.
std::unique_ptr<WebPane> LoadWebEnginePane();

// Finds a symbol of the running process by its linker name; null if none.
using SymbolFinder = void* (*)(const char* name);
void* FindProcessSymbol(const char* name);

// Decides, before the application object is made, how the OpenGL contexts
// come to be shared. The shared context is made behind the splash through
// Qt GUI's hook for it, which `find_symbol` looks up; on a Qt GUI without the
// hook the application object makes it (Qt::AA_ShareOpenGLContexts), which
// holds back the splash but leaves the engine nothing to miss. Tests pass a
// finder that finds nothing.
void ChooseOpenGlSharing(SymbolFinder find_symbol = FindProcessSymbol);

}  // namespace app
