#include "platform/qt_application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/message_box.h"

namespace platform {
namespace {

// Qt's translation of its standard buttons and dialogs, from the
// qt6-translations-l10n package; without it they stay in English.
void LoadQtChineseTexts() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace

QtApplication::QtApplication() {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::setApplicationName(QStringLiteral("Plovane"));
  QGuiApplication::setDesktopFileName(QStringLiteral("plovane"));
  LoadQtChineseTexts();
}

int QtApplication::MessageBox(const QString& text, const QString& caption, unsigned flags) {
  return ShowMessageBox(text, caption, flags);
}

}  // namespace platform
