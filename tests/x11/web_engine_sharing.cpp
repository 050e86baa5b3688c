#include "tests/x11/web_engine_sharing.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "app/web_pane.h"
#include "tests/x11/x11_start.h"

namespace plovane_test {

namespace {

constexpr int kWaitMs = 20000;

constexpr const char* kSharingWarnings[] = {
    "Qt WebEngine seems to be initialized from a plugin",
    "WebEngineContext used before QtWebEngineCore::initialize()",
    "AA_ShareOpenGLContexts must be set before QCoreApplication is created",
};

}  // namespace

QStringList SharingWarnings() {
  QStringList found;
  for (const QString& message : QtMessages()) {
    for (const char* warning : kSharingWarnings) {
      if (message.contains(QLatin1String(warning))) found << message;
    }
  }
  return found;
}

void ShowWebPaneUntilItsSurfaceShows() {
  const std::unique_ptr<app::WebPane> pane = app::MakeWebPane();
  const std::unique_ptr<QWidget> view(pane->Widget());  // nobody places it here
  view->resize(320, 240);
  view->show();
  // The page's surface is a QQuickWidget inside the view, drawn with OpenGL.
  const auto surface_shown = [&view] {
    for (QWidget* widget : view->findChildren<QWidget*>()) {
      if (widget->inherits("QQuickWidget") && widget->isVisible()) return true;
    }
    return false;
  };
  EXPECT_TRUE(QTest::qWaitFor(surface_shown, kWaitMs)) << "the web view made no surface";
}

}  // namespace plovane_test
