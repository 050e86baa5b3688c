#include "platform/startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// A window that the server never exposes (none is listening, or it is
// unmapped at once) is painted all the same after this long.
constexpr int kExposeWaitMs = 2000;
constexpr int kPollMs = 5;

bool IsExposed(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle && handle->isExposed();
}

}  // namespace

void PaintNow(QWidget* window) {
  window->show();
  QDeadlineTimer deadline(kExposeWaitMs);
  while (!IsExposed(window) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!IsExposed(window)) QThread::msleep(kPollMs);
  }
  window->repaint();
}

void Sleep(unsigned milliseconds) { QThread::msleep(milliseconds); }

}  // namespace platform
