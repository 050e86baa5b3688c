// The program: the application object set up, then the start-up sequence
// (app/run_program.h).
#include <QApplication>

#include <memory>

#include "app/form2.h"
#include "app/run_program.h"
#include "app/web_engine_loader.h"
#include "platform/application.h"
#include "platform/qt_application.h"
#include "platform/stand_ins.h"

int main(int argc, char** argv) {
  // Decided before the application object exists, which makes the shared
  // OpenGL context itself on a Qt that leaves no other way.
  app::ChooseOpenGlSharing();
  // A widget that asks for its native window must not give its siblings one
  // too: the main window paints through OpenGL for its web pane and cannot
  // paint native children made for plain drawing.
  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
  QApplication qt(argc, argv);
  platform::QtApplication application;
  const platform::Installed<platform::Application> installed(application);

  std::unique_ptr<app::TForm2> splash;
  return app::RunProgram(qt, splash);
}
