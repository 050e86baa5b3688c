#pragma once

class QWidget;

namespace platform {

// Shows a top-level window and paints it at once, before returning and
// without running the message loop for user input: on X11 a window can be
// drawn only once the server has mapped and exposed it, so the events that
// bring that about are handled, input events are left waiting.
void PaintNow(QWidget* window);

// Blocks the calling thread; no event is handled meanwhile.
void Sleep(unsigned milliseconds);

}  // namespace platform
