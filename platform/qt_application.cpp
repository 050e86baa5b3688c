#include "platform/qt_application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/message_box.h"

namespace platform {
namespace {

// The program runs as on the Chinese (PRC) system it was made for, whatever
// the user's locale. The web engine takes the language of its own pages
// (such as the one for a site that cannot be reached) from this default
// when it starts, so it must be set before the first web view is made.
void UseChineseLocale() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

// Qt's translation of its standard buttons and dialogs, from the
// qt6-translations-l10n package; without it they stay in English.
void LoadQtChineseTexts() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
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
  UseChineseLocale();
  LoadQtChineseTexts();
}

MessageBoxAnswer QtApplication::MessageBox(const QString& text, const QString& caption,
                                           MessageBoxKind kind) {
  return ShowMessageBox(text, caption, kind, main_window_);
}

}  // namespace platform
