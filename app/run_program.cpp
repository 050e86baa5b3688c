#include "app/run_program.h"

#include <QApplication>
#include <QIcon>

#include "app/about_box.h"
#include "app/form1.h"
#include "app/form2.h"
#include "platform/application.h"
#include "platform/startup.h"

namespace app {

namespace {

constexpr int kSplashExtraMs = 1000;

int StartAndRun(QApplication& qt, std::unique_ptr<TForm2>& splash) {
  platform::App().SetTitle(QStringLiteral("Okrimo - Plovane"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/plovane.png")));

  splash = std::make_unique<TForm2>();
  splash->show();
  platform::PaintNow(splash.get());

  // FormCreate runs inside; its errors are shown and the window completed.
  TForm1 form1;
  platform::App().SetMainWindow(&form1);
  // The main window's dialog: kept above it, no taskbar entry of its own.
  TAboutBox about_box(&form1);
  AboutBox = &about_box;

  platform::Sleep(kSplashExtraMs);
  splash.reset();

  form1.show();
  // In front with the keyboard focus, as a program's main window opens; X
  // without a window manager would leave the focus where it was.
  form1.activateWindow();
  const int exit_code = qt.exec();
  AboutBox = nullptr;
  return exit_code;
}

}  // namespace

int RunProgram(QApplication& qt, std::unique_ptr<TForm2>& splash) {
  // An error that escapes building the windows (outside FormCreate) gets
  // the same box as any error the program does not check, caption and final
  // full stop alike, through the one error handler; only what follows
  // differs: without its windows the program cannot run, so it ends.
  int exit_code = 1;
  platform::RunHandler([&] { exit_code = StartAndRun(qt, splash); });
  return exit_code;
}

}  // namespace app
