#include "platform/file_exists.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

bool FileExists(const QString& name) {
  // Asked of the system as it stands: a relative name is resolved by the
  // kernel against the current folder, whose own name Qt's strings may not
  // be able to hold. stat() follows a symbolic link to what it names, as the
  // Windows test does.
  struct stat entry {};
  return ::stat(QFile::encodeName(name).constData(), &entry) == 0 && S_ISREG(entry.st_mode);
}

}  // namespace platform
