// The OpenGL contexts shared through Qt GUI's hook, behind the splash.
#include <QCoreApplication>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include "tests/x11/web_engine_sharing.h"
#include "tests/x11/x11_start.h"

namespace {

TEST(OpenGlSharingOnX11, IsSetUpWhenTheModuleLoadsAndTheEngineFindsIt) {
  ASSERT_FALSE(plovane_test::WebEngineLoadedAtStart()) << "the test program links the web engine";
  // Nothing holds back the splash: the application object made no context.
  EXPECT_FALSE(plovane_test::SharedContextWithApplication());

  plovane_test::ShowWebPaneUntilItsSurfaceShows();

  const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(shared->isValid());
  // Set as the web engine's own set-up sets it, for the classes that read it.
  EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
  EXPECT_EQ(plovane_test::SharingWarnings(), QStringList());
}

}  // namespace
