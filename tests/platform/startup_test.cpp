#include "platform/startup.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(PaintNow, ShowsTheWindowAndPaintsItBeforeReturning) {
  PaintCounter window;
  window.resize(120, 60);
  platform::PaintNow(&window);
  EXPECT_TRUE(window.isVisible());
  ASSERT_NE(window.windowHandle(), nullptr);
  EXPECT_TRUE(window.windowHandle()->isExposed());
  EXPECT_GE(window.paints, 1);
}

TEST(Sleep, BlocksForTheTimeWithoutHandlingEvents) {
  bool timerRan = false;
  QTimer::singleShot(0, [&] { timerRan = true; });
  QElapsedTimer clock;
  clock.start();
  platform::Sleep(30);
  EXPECT_GE(clock.elapsed(), 30);
  EXPECT_FALSE(timerRan);
}

}  // namespace
