#include "app/web_engine_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QStringList>
#include <QSurfaceFormat>

#include "app/web_engine_module.h"
#include "platform/application.h"
#include "platform/program_folder.h"
#include "platform/stand_ins.h"

// Qt's own hook for the context that all OpenGL contexts of the process
// share, exported by Qt GUI for its modules (the web engine sets it up the
// same way when it is loaded before the application object exists).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace app {

namespace {

QOpenGLContext* shared_context = nullptr;

void DropSharedContext() {
  qt_gl_set_global_share_context(nullptr);
  delete shared_context;
  shared_context = nullptr;
}

// The web engine draws its pages with OpenGL in contexts that share with the
// windows'. Without a working OpenGL the engine draws in software, as it
// would have anyway, so a failure here is no error.
void ShareOpenGlContexts() {
  if (QOpenGLContext::globalShareContext() != nullptr) return;
  auto* context = new QOpenGLContext;
  context->setFormat(QSurfaceFormat::defaultFormat());
  if (!context->create()) {
    delete context;
    return;
  }
  shared_context = context;
  qt_gl_set_global_share_context(context);
  // After the last window, as the application object goes.
  qAddPostRoutine(DropSharedContext);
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
