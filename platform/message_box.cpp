#include "platform/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include "platform/modal_dialog.h"

namespace platform {
namespace {

QMessageBox::Icon IconFor(MessageBoxKind kind) {
  return kind == MessageBoxKind::kQuestion ? QMessageBox::Question : QMessageBox::Critical;
}

// The box belongs to the active window. With none active it belongs to a
// window kept on top, if one is shown, so that the box is not hidden beneath
// it (at start-up only the splash is up, and a splash takes no focus); else
// to the main window, once shown. X leaves no window active for a while
// after a dialog has closed (a failed save's box comes up just then), and a
// box without an owner would stand apart from the program and leave the
// keyboard with no window once closed.
QWidget* OwnerWindow(QWidget* main_window) {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
      return window;
  }
  if (main_window && main_window->isVisible()) return main_window;
  return nullptr;
}

}  // namespace

MessageBoxDialog::MessageBoxDialog(const QString& text, const QString& caption, MessageBoxKind kind,
                                   QWidget* parent)
    : QMessageBox(IconFor(kind), caption, text, QMessageBox::NoButton, parent) {
  if (kind == MessageBoxKind::kQuestion) {
    setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    setDefaultButton(QMessageBox::Yes);
  } else {
    setStandardButtons(QMessageBox::Ok);
    setDefaultButton(QMessageBox::Ok);
  }
}

MessageBoxAnswer MessageBoxDialog::Answer() {
  switch (RunModal(*this)) {
    case QMessageBox::Ok:
      return MessageBoxAnswer::kOk;
    case QMessageBox::Yes:
      return MessageBoxAnswer::kYes;
    case QMessageBox::No:
      return MessageBoxAnswer::kNo;
    default:
      return MessageBoxAnswer::kClosed;
  }
}

bool MessageBoxDialog::MustAnswer() const { return button(QMessageBox::Yes) != nullptr; }

void MessageBoxDialog::keyPressEvent(QKeyEvent* event) {
  // Qt would take No as the way out; Windows does not.
  if (MustAnswer() && event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QMessageBox::keyPressEvent(event);
}

void MessageBoxDialog::closeEvent(QCloseEvent* event) {
  if (MustAnswer()) {
    event->ignore();
    return;
  }
  QMessageBox::closeEvent(event);
}

MessageBoxAnswer ShowMessageBox(const QString& text, const QString& caption, MessageBoxKind kind,
                                QWidget* main_window) {
  MessageBoxDialog box(text, caption, kind, OwnerWindow(main_window));
  return box.Answer();
}

}  // namespace platform
