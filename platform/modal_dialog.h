#pragma once

class QDialog;

namespace platform {

// Runs `dialog` modally and returns its result. When it has closed, the
// window that was active when it opened (with none active, the dialog's
// owner) gets the keyboard focus back, as Windows gives it back to the
// owner of a closed modal window. X leaves the
// focus with no window once the focused dialog is gone (always without a
// window manager, with some managers too), so keys typed next would reach
// the main window only while the pointer happened to rest on it.
int RunModal(QDialog& dialog);

}  // namespace platform
