// The start-up sequence: splash up and painted, the main window and the
// about box built behind it, one more second, then the message loop.
#include <QApplication>
#include <QIcon>

#include <exception>
#include <memory>

#include "app/about_box.h"
#include "app/app_resources.h"
#include "app/form1.h"
#include "app/form2.h"
#include "platform/application.h"
#include "platform/qt_application.h"
#include "platform/stand_ins.h"
#include "platform/startup.h"

namespace {

constexpr int kSplashExtraMs = 1000;

// `splash` belongs to the caller, so that after a failed start the splash
// stays up while the error is shown.
int RunProgram(QApplication& qt, platform::QtApplication& application,
               std::unique_ptr<app::TForm2>& splash) {
  platform::App().SetTitle(QStringLiteral("Okrimo - Plovane"));
  app::EnsureAppResources();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/plovane.png")));

  splash = std::make_unique<app::TForm2>();
  splash->show();
  platform::PaintNow(splash.get());

  // FormCreate runs inside; its errors are shown and the window completed.
  app::TForm1 form1;
  application.SetMainWindow(&form1);
  app::TAboutBox about_box(
      &form1);  // the main window's dialog: kept above it, no taskbar entry of its own
  app::AboutBox = &about_box;

  platform::Sleep(kSplashExtraMs);
  splash.reset();

  form1.show();
  // In front with the keyboard focus, as a program's main window opens; X
  // without a window manager would leave the focus where it was.
  form1.activateWindow();
  const int exit_code = qt.exec();
  app::AboutBox = nullptr;
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  // A widget that asks for its native window must not give its siblings one
  // too: the main window paints through OpenGL for its web pane and cannot
  // paint native children made for plain drawing. (The OpenGL contexts are
  // shared once the web engine is loaded, behind the splash.)
  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
  QApplication qt(argc, argv);
  platform::QtApplication application;
  const platform::Installed<platform::Application> installed(application);

  std::unique_ptr<app::TForm2> splash;
  try {
    return RunProgram(qt, application, splash);
  } catch (const std::exception& error) {
    // Building the windows failed outside FormCreate: the program cannot run.
    application.MessageBox(QString::fromUtf8(error.what()), application.Title(),
                           platform::MessageBoxKind::kError);
  } catch (...) {
    application.MessageBox(QStringLiteral("Unknown error"), application.Title(),
                           platform::MessageBoxKind::kError);
  }
  return 1;
}
