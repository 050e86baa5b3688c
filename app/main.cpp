// The program: the application object set up, then the start-up sequence
// (app/run_program.h).
#include <QApplication>

#include <memory>

#include "app/form2.h"
#include "app/run_program.h"
#include "platform/application.h"
#include "platform/qt_application.h"
#include "platform/stand_ins.h"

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
  return app::RunProgram(qt, splash);
}
