#pragma once

#include <QByteArray>
#include <QString>
#include <QtGui/qwindowdefs.h>

namespace platform {

// Show commands, with their Windows values. Recorded for the caller's intent;
// a Linux browser or mail program decides its own window state.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;

// Hands a web address, a mail link or a program file to the user's desktop,
// as the Windows shell's default action does. Nothing is reported back:
// a link that cannot be opened or a program that fails to start is silent.
class Shell {
 public:
  virtual ~Shell() = default;

  // `fileOrLink` is GBK text: an address with a scheme ("http://...",
  // "mailto:...") or a file name, relative names taken against the current
  // folder at the moment of the call.
  virtual void Execute(WId owner, const QByteArray& fileOrLink, int showCommand) = 0;
};

// The desktop's shell: addresses go to QDesktopServices, never through a
// command line; an executable file is started detached in the current folder
// with no arguments, any other file goes to the desktop's default program.
class DesktopShell : public Shell {
 public:
  void Execute(WId owner, const QByteArray& fileOrLink, int showCommand) override;
};

// The program-wide shell. InstallShell replaces it (tests); nullptr puts the
// desktop shell back.
Shell& CurrentShell();
void InstallShell(Shell* shell);

// The program's one way to open an address or start a program.
void ShellExecute(WId owner, const QByteArray& fileOrLink, int showCommand);

// True when `text` starts with a URL scheme of two or more characters and a
// colon ("http:", "mailto:"), so it names an address rather than a file.
bool HasUrlScheme(const QString& text);

}  // namespace platform
