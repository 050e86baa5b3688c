#pragma once

#include <QMessageBox>

#include "platform/application.h"

class QWidget;

namespace platform {

// A modal message box of one of the program's two kinds: an error box with
// an OK button, or a question with Yes and No; the first button is the
// default. A question has no way out but its buttons: Esc and the window's
// close button leave it open, as on Windows.
class MessageBoxDialog : public QMessageBox {
  Q_OBJECT

 public:
  MessageBoxDialog(const QString& text, const QString& caption, MessageBoxKind kind,
                   QWidget* parent = nullptr);

  // Shows the box and waits for the answer.
  MessageBoxAnswer Answer();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool MustAnswer() const;
};

// Shows a box over the active window (or a window kept on top, or else the
// main window) and returns the answer.
MessageBoxAnswer ShowMessageBox(const QString& text, const QString& caption, MessageBoxKind kind,
                                QWidget* main_window = nullptr);

}  // namespace platform
