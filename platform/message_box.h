#pragma once

#include <QMessageBox>

class QWidget;

namespace platform {

// A modal message box set up from Windows MB_* flags: MB_ICONERROR and
// MB_ICONQUESTION pick the icon, MB_OK and MB_YESNO the buttons, and the
// first button is the default. As on Windows, a Yes/No box has no way out
// but its buttons: Esc and the window's close button leave it open.
class MessageBoxDialog : public QMessageBox {
  Q_OBJECT

 public:
  MessageBoxDialog(const QString& text, const QString& caption, unsigned flags, QWidget* parent = nullptr);

  // Shows the box and waits for the answer: IDOK, IDYES or IDNO.
  int Answer();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool MustAnswer() const;
};

// Shows a box over the active window (or a window kept on top) and returns
// the answer.
int ShowMessageBox(const QString& text, const QString& caption, unsigned flags);

}  // namespace platform
