#include "tests/x11/x11_start.h"

#include <dlfcn.h>

#include <QApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include "platform/qt_application.h"
#include "platform/stand_ins.h"

namespace plovane_test {

namespace {

bool web_engine_loaded_at_start = false;
bool shared_context_with_application = false;

// Messages may come from the web engine's own threads.
QMutex messages_lock;
QStringList messages;
QtMessageHandler shown_by = nullptr;

void Record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  {
    const QMutexLocker locker(&messages_lock);
    messages << message;
  }
  shown_by(type, context, message);
}

}  // namespace

int RunX11Tests(int argc, char** argv, app::SymbolFinder find_symbol) {
  shown_by = qInstallMessageHandler(Record);
  app::ChooseOpenGlSharing(find_symbol);
  QApplication app(argc, argv);
  shared_context_with_application = QOpenGLContext::globalShareContext() != nullptr;
  web_engine_loaded_at_start =
      dlopen("libQt6WebEngineCore.so.6", RTLD_LAZY | RTLD_NOLOAD) != nullptr;
  platform::QtApplication program;
  const platform::Installed<platform::Application> installed(program);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

bool WebEngineLoadedAtStart() { return web_engine_loaded_at_start; }

bool SharedContextWithApplication() { return shared_context_with_application; }

QStringList QtMessages() {
  const QMutexLocker locker(&messages_lock);
  return messages;
}

}  // namespace plovane_test
