#include "app/about_box.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "app/window_fonts.h"
#include "platform/modal_dialog.h"
#include "ui_aboutbox.h"

namespace app {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TAboutBox>()) {
  setFont(app::SongFont(12));  // before the components, so that they inherit it
  ui_->setupUi(this);
  // A fixed dialog frame: title bar with the close box only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  ui_->Label1->setFont(app::SongFont(14, true));
  for (QLabel* label : {ui_->Label1, ui_->Label28, ui_->Label3}) label->adjustSize();
  setFixedSize(size());
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::ShowModalBox() {
  if (!placed_) {
    // Centred once; afterwards the box keeps the place where it was left.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->geometry();
      // Made now, the window knows its frame where the platform tells it at
      // creation. create(), not winId(): a dialog that asks for its native
      // window makes Qt give every child of its parent, the main window, a
      // native window too, and the main window, which paints through OpenGL
      // for its web pane, can then no longer paint its bars.
      create();
      const QSize outer = frameGeometry().size();
      move(area.left() + (area.width() - outer.width()) / 2,
           area.top() + (area.height() - outer.height()) / 2);
    }
    placed_ = true;
  }
  // The close button is the box's only control that takes the focus.
  ui_->OKButton->setFocus(Qt::OtherFocusReason);
  platform::RunModal(*this);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  // No button of the box is a cancel button: Esc leaves it open. The close
  // box still ends it through closeEvent.
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace app
