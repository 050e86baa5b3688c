#include "app/form2.h"

#include <QScreen>
#include <QShowEvent>

#include "app/window_fonts.h"
#include "platform/application.h"
#include "ui_form2.h"

namespace app {

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TForm2>()) {
  ui_->setupUi(this);
  // Form data holds neither pixel sizes nor fallback faces; the label's size
  // follows its text.
  ui_->Label1->setFont(app::SongFont(12, true));
  ui_->Label1->adjustSize();
  // The window fits its contents: the picture's size.
  setFixedSize(ui_->Image1->size());
  // Not drawn without a frame; it names the window to the desktop.
  setWindowTitle(platform::App().Title());
}

TForm2::~TForm2() = default;

void TForm2::showEvent(QShowEvent* event) {
  // Placed before the window reaches the screen.
  if (!event->spontaneous()) {
    const QRect screenArea = screen()->geometry();
    move(screenArea.x() + (screenArea.width() - width()) / 2,
         screenArea.y() + (screenArea.height() - height()) / 2);
  }
  QWidget::showEvent(event);
}

}  // namespace app
