#pragma once

#include <QString>

#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

// Message box flags and answers, with their Windows values.
inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_YESNO = 0x04;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// An error the program raises on purpose; the message is UTF-8.
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The application object: its title, its modal message box and its default
// error handler. One instance serves the program; tests install their own.
class Application {
 public:
  virtual ~Application() = default;

  virtual QString Title() const = 0;
  virtual void SetTitle(const QString& title) = 0;

  // Modal box with a text, a caption and MB_* flags; returns the IDxxx of
  // the button pressed.
  virtual int MessageBox(const QString& text, const QString& caption, unsigned flags) = 0;

  // The default error handler: shows the message under the title with
  // MB_OK | MB_ICONERROR, adding "." when its last character sorts after ".".
  virtual void HandleException(const QString& message);
};

// The program-wide application object. Install() replaces it (tests).
Application& App();
void InstallApplication(Application* app);

// Appends "." when the message's last character sorts after ".".
QString WithFinalStop(const QString& message);

// Runs an event handler; any error escaping it goes to App().HandleException
// so that no exception ever crosses into Qt's event loop.
void RunHandler(const std::function<void()>& handler);

}  // namespace platform
