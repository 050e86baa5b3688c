#pragma once

#include <QString>

class QWidget;

#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

// The program's two kinds of message box. An error shows the error icon and
// an OK button. A question shows the question icon and the buttons Yes and
// No, Yes the default, and has no way out but its buttons.
enum class MessageBoxKind { kError, kQuestion };

// What closed a box: one of its buttons, or nothing (kClosed: the box was
// shut without an answer, which the program treats as any answer but Yes).
enum class MessageBoxAnswer { kOk, kYes, kNo, kClosed };

// An error the program raises on purpose; the message is UTF-8.
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The application object: its title, its modal message box and its default
// error handler. One instance serves the program (stand_ins.h).
class Application {
 public:
  virtual ~Application() = default;

  virtual QString Title() const = 0;
  virtual void SetTitle(const QString& title) = 0;

  // Modal box with a text and a caption; returns when the user has answered.
  virtual MessageBoxAnswer MessageBox(const QString& text, const QString& caption,
                                      MessageBoxKind kind) = 0;

  // The program's main window, the first one built: a box belongs to it
  // when no window is active.
  virtual void SetMainWindow(QWidget* window) = 0;

  // The default error handler: shows the message under the title in an
  // error box, adding "." when its last character sorts after ".".
  virtual void HandleException(const QString& message);
};

// The program-wide application object: the one installed with
// Installed<Application>, or else a QtApplication made on first use.
Application& App();

// Appends "." when the message's last character sorts after ".".
QString WithFinalStop(const QString& message);

// Runs an event handler, or the start-up sequence; any error escaping it
// goes to App().HandleException, so that no exception ever crosses into
// Qt's event loop and every error the program does not check is shown alike.
void RunHandler(const std::function<void()>& handler);

}  // namespace platform
