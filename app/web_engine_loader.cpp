#include "app/web_engine_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QStringList>
#include <QSurfaceFormat>

#include <optional>

#include "app/web_engine_module.h"
#include "platform/application.h"
#include "platform/program_folder.h"
#include "platform/stand_ins.h"

namespace app {

namespace {

// The web engine's views draw with OpenGL in contexts that share with the
// windows', through one context that all contexts of the process share.
//
// The documented way to have it is Qt::AA_ShareOpenGLContexts, set before
// the application object, which then makes that context at once: the
// OpenGL driver is loaded before the splash can show (some 0.3 s more under
// Xvfb with Mesa). A program that links the web engine gets the context
// from the engine instead, which makes it as the application object is made,
// through Qt GUI's qt_gl_set_global_share_context, a hook that Qt GUI
// exports for Qt's own modules but does not document. The loader does the
// engine's set-up itself, behind the splash and before loading the module,
// step by step as the engine does it: a context in the default format, made
// even if it cannot be created (the engine then draws in software), set as
// the shared one, dropped after the last window; then the attribute, which
// classes such as QOpenGLWidget and QQuickWidget read. The engine, once
// loaded, finds the context and has nothing to set up; without it, it would
// warn that it "seems to be initialized from a plugin". Checked on Qt 6.4.2
// (Debian 12: qt6-base 6.4.2+dfsg, qt6-webengine 6.4.2).
//
// The hook is looked up when the program runs, by its C++ linker name: on a
// Qt GUI without it (or built in a namespace, which names it otherwise) the
// program takes the documented way instead of failing to start.
using SetGlobalShareContext = void(QOpenGLContext* context);
constexpr char kSetGlobalShareContext[] = "_Z30qt_gl_set_global_share_contextP14QOpenGLContext";

SetGlobalShareContext* LookUpHook(SymbolFinder find_symbol) {
  return reinterpret_cast<SetGlobalShareContext*>(find_symbol(kSetGlobalShareContext));
}

// The hook as ChooseOpenGlSharing found it; looked up on first use in a
// process that did not choose (test programs).
std::optional<SetGlobalShareContext*> chosen_hook;

SetGlobalShareContext* Hook() {
  if (!chosen_hook) chosen_hook = LookUpHook(FindProcessSymbol);
  return *chosen_hook;
}

QOpenGLContext* shared_context = nullptr;

// Qt warns that the attribute "must be set before QCoreApplication is
// created": the rule of the documented way, in which the application object
// makes the shared context because of it. Here the context is made and
// shared already, and nothing has read the attribute yet (the web pane is
// the program's first OpenGL widget), the state in which the engine's own
// set-up leaves it. That one warning is held back while it is set.
QtMessageHandler handler_before_attribute = nullptr;

void WithoutLateAttributeWarning(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
  if (type == QtWarningMsg && message.contains(QLatin1StringView("AA_ShareOpenGLContexts")) &&
      message.contains(QLatin1StringView("must be set before QCoreApplication is created"))) {
    return;
  }
  handler_before_attribute(type, context, message);
}

void SetShareAttributeAfterTheContext() {
  handler_before_attribute = qInstallMessageHandler(WithoutLateAttributeWarning);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  qInstallMessageHandler(handler_before_attribute);
}

void DropSharedContext() {
  if (QOpenGLContext::globalShareContext() == shared_context) Hook()(nullptr);
  delete shared_context;
  shared_context = nullptr;
}

void ShareOpenGlContexts() {
  // Made with the application object (the documented way), or here before.
  if (QOpenGLContext::globalShareContext() != nullptr) return;
  SetGlobalShareContext* const set_global_share_context = Hook();
  // Only in a process that did not choose before its application object was
  // made, on a Qt GUI without the hook: the engine warns, and on Qt 6.4.2
  // it then crashes when its view is first shown.
  if (set_global_share_context == nullptr) return;
  shared_context = new QOpenGLContext;
  shared_context->setFormat(QSurfaceFormat::defaultFormat());
  shared_context->create();
  // After the last window, as the application object goes.
  qAddPostRoutine(DropSharedContext);
  set_global_share_context(shared_context);
  SetShareAttributeAfterTheContext();
}

// Beside the program in the build tree; in its library folder once installed.
// The path stays in the file system's bytes: the program's folder may have a
// name that is not UTF-8.
QByteArray ModulePath() {
  const QByteArray folder = platform::ProgramFolder();
  const QByteArray candidates[] = {folder + kWebEngineModule,
                                   folder + PLOVANE_MODULE_DIR_FROM_PROGRAM "/" + kWebEngineModule};
  QStringList tried;
  for (const QByteArray& path : candidates) {
    if (::access(path.constData(), F_OK) == 0) return path;
    tried << QFile::decodeName(path);
  }
  throw platform::Error(QStringLiteral("Cannot find the web engine module: ") +
                        tried.join(QStringLiteral(", ")));
}

[[noreturn]] void ThrowLoadError() {
  throw platform::Error(QStringLiteral("Cannot load the web engine module: ") +
                        QString::fromLocal8Bit(dlerror()));
}

}  // namespace

void* FindProcessSymbol(const char* name) { return dlsym(RTLD_DEFAULT, name); }

void ChooseOpenGlSharing(SymbolFinder find_symbol) {
  Q_ASSERT(QCoreApplication::instance() == nullptr);
  chosen_hook = LookUpHook(find_symbol);
  if (*chosen_hook == nullptr) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

std::unique_ptr<WebPane> LoadWebEnginePane() {
  const QByteArray path = ModulePath();
  ShareOpenGlContexts();
  // Never unloaded: the engine's threads run until the process ends.
  void* module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) ThrowLoadError();
  const auto create =
      reinterpret_cast<CreateWebEnginePaneFunction*>(dlsym(module, kCreateWebEnginePane));
  if (create == nullptr) ThrowLoadError();
  return std::unique_ptr<WebPane>(create());
}

std::unique_ptr<WebPane> MakeWebPane() {
  if (WebPaneMaker* installed = platform::Installed<WebPaneMaker>::Current())
    return installed->Make();
  return LoadWebEnginePane();
}

}  // namespace app
