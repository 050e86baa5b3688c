#pragma once

#include <memory>

class QApplication;

namespace app {

class TForm2;

// The start-up sequence: splash up and painted, the main window and the
// about box built behind it, one more second, then the message loop.
// Returns the exit code: the message loop's, or 1 when an error ends the
// start-up. `splash` belongs to the caller, so that after a failed start the
// splash stays up until the process ends.
int RunProgram(QApplication& qt, std::unique_ptr<TForm2>& splash);

}  // namespace app
