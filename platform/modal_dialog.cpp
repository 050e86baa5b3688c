#include "platform/modal_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace platform {

int RunModal(QDialog& dialog) {
  QPointer<QWidget> back = QApplication::activeWindow();
  if (!back && dialog.parentWidget()) back = dialog.parentWidget()->window();
  const int result = dialog.exec();
  if (back && back != &dialog && back->isVisible()) back->activateWindow();
  return result;
}

}  // namespace platform
