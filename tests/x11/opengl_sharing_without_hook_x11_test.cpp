// The OpenGL contexts shared on a Qt GUI without its hook for the shared
// context: the documented way, the attribute set before the application
// object, which makes the context.
#include <QCoreApplication>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include "tests/x11/web_engine_sharing.h"
#include "tests/x11/x11_start.h"

namespace {

TEST(OpenGlSharingWithoutQtsHookOnX11, ComesWithTheApplicationAndTheEngineFindsIt) {
  ASSERT_FALSE(plovane_test::WebEngineLoadedAtStart()) << "the test program links the web engine";
  ASSERT_TRUE(plovane_test::SharedContextWithApplication());
  EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
  const QOpenGLContext* made_with_application = QOpenGLContext::globalShareContext();

  plovane_test::ShowWebPaneUntilItsSurfaceShows();

  EXPECT_EQ(QOpenGLContext::globalShareContext(), made_with_application);
  ASSERT_NE(made_with_application, nullptr);
  EXPECT_TRUE(made_with_application->isValid());
  EXPECT_EQ(plovane_test::SharingWarnings(), QStringList());
}

}  // namespace
