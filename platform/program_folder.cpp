#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QFile>

#include <climits>

#include <unistd.h>

namespace platform {

QByteArray ProgramFolder() {
  // The kernel's link names the executable whatever the current directory or
  // argv[0]. Qt's own answer, which cannot hold every name, serves only where
  // /proc is not mounted.
  char exe[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe);
  QByteArray folder;
  if (length > 0 && static_cast<size_t>(length) < sizeof exe) {
    folder = QByteArray(exe, length);
    folder.truncate(folder.lastIndexOf('/') + 1);
  } else {
    folder = QFile::encodeName(QCoreApplication::applicationDirPath());
  }
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

}  // namespace platform
