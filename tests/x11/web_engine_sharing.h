#pragma once

#include <QStringList>

namespace plovane_test {

// The web engine's complaints about the shared OpenGL context among Qt's
// messages so far: one that it was set up too late, after the application
// object, as from a plugin; one that the engine started without a usable
// one. (Without any, on a display that has OpenGL, the engine stops the
// process outright.)
QStringList SharingWarnings();

// Makes the web pane from its module, as the main window does, and shows it
// until the page's surface is on screen: the engine has started by then.
void ShowWebPaneUntilItsSurfaceShows();

}  // namespace plovane_test
