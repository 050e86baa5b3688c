#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdlib>

#include <unistd.h>

namespace plovane_test {

// Puts the process into a folder while alive, and back where it was after.
// Folders are the file system's bytes, so a name that is not UTF-8 serves.
class CurrentFolderScope {
 public:
  explicit CurrentFolderScope(const QByteArray& folder) : saved_(Current()) { Enter(folder); }
  explicit CurrentFolderScope(const QString& folder)
      : CurrentFolderScope(QFile::encodeName(folder)) {}
  ~CurrentFolderScope() { Enter(saved_); }
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

  static void Enter(const QByteArray& folder) {
    if (::chdir(folder.constData()) != 0) std::abort();
  }

 private:
  static QByteArray Current() {
    char* folder = ::getcwd(nullptr, 0);
    if (folder == nullptr) std::abort();
    QByteArray bytes(folder);
    std::free(folder);
    return bytes;
  }

  QByteArray saved_;
};

}  // namespace plovane_test
