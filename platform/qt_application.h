#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/application.h"

namespace platform {

// The program's application object on Qt. Made after the QApplication and
// before any window: it names the program for the desktop, makes Chinese
// (China) the default locale and loads Qt's own Chinese texts, so that
// standard buttons read 确定, 是 and 否 and the web pane's own pages speak
// Chinese, as on a Chinese system.
//
// The title is the caption of the default error handler's box. On Linux a
// taskbar lists each window under its own caption, so the title is not
// pushed onto the windows (applicationDisplayName would be appended to
// every caption); the program is grouped under its desktop file name.
class QtApplication : public Application {
 public:
  QtApplication();

  QString Title() const override { return title_; }
  void SetTitle(const QString& title) override { title_ = title; }
  MessageBoxAnswer MessageBox(const QString& text, const QString& caption,
                              MessageBoxKind kind) override;

  void SetMainWindow(QWidget* window) override { main_window_ = window; }

 private:
  QString title_;
  QPointer<QWidget> main_window_;
};

}  // namespace platform
