#pragma once

// The real files that a save must fail on, as cases for the tests of the
// text file writer and of the main window's save command: each case makes
// its file in a folder and names the message the save must raise. The saves
// run inside an UnprivilegedScope (root may write anywhere), and the cases
// of a text that cannot fit also inside a FileSizeLimitScope.

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/unprivileged.h"

#include <sys/resource.h>

namespace plovane_test {

// While alive, no file of this process may grow past `bytes`: a write
// beyond it takes only what fits, as on a full disk. The soft limit only is
// lowered, so it can be raised again by any user.
class FileSizeLimitScope {
 public:
  explicit FileSizeLimitScope(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimitScope() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimitScope(const FileSizeLimitScope&) = delete;
  FileSizeLimitScope& operator=(const FileSizeLimitScope&) = delete;

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = SIG_DFL;
};

inline QString SystemDescription(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The old content every case starts from, and a text longer than the file
// size limit of the cases that need one.
inline const QByteArray kOldBytes = "old results\r\n";
inline constexpr rlim_t kFileSizeLimit = 64;
inline QByteArray LongText() { return QByteArray(4096, 'x'); }

// A name of 250 bytes: the longest a temporary file beside it could have,
// were its name made from the saved one.
inline QString LongName() { return QString(246, u'n') + ".txt"; }

struct SaveFailure {
  std::string name;
  // Prepares the folder `dir` (writable by everyone) and returns the path
  // to save to; an existing file there holds kOldBytes.
  std::function<QString(const QString& dir)> prepare;
  // The message the save must raise for that path.
  std::function<QString(const QString& path)> message;
  bool size_limited = false;  // needs FileSizeLimitScope around the save
};

inline QString CannotCreate(const QString& path, int error) {
  return QStringLiteral("Cannot create file \"%1\". %2").arg(path, SystemDescription(error));
}

inline QString StreamWriteError(const QString&) { return QStringLiteral("Stream write error"); }

// The saving user's own file holding kOldBytes.
inline QString OwnOldFile(const QString& path) {
  WriteAll(path, kOldBytes);
  GiveToSavingUser(path);
  Chmod(path, 0644);
  return path;
}

inline std::vector<SaveFailure> SaveFailures() {
  return {
      // The user's own file, in a folder the user may write: renaming a
      // new file over it would work, but the file says no.
      {"ReadOnlyFile",
       [](const QString& dir) {
         const QString path = OwnOldFile(dir + "/results.txt");
         Chmod(path, 0444);
         return path;
       },
       [](const QString& path) { return CannotCreate(path, EACCES); }},
      {"NewFileInReadOnlyFolder",
       [](const QString& dir) {
         Chmod(dir, 0555);
         return dir + "/results.txt";
       },
       [](const QString& path) { return CannotCreate(path, EACCES); }},
      // The text is longer than the file-size limit, so it can fit nowhere:
      // whichever way the file would be written, every old byte stays.
      {"OwnFileOverSizeLimit", [](const QString& dir) { return OwnOldFile(dir + "/results.txt"); },
       StreamWriteError, true},
      {"LongNameOverSizeLimit",
       [](const QString& dir) { return OwnOldFile(dir + '/' + LongName()); }, StreamWriteError,
       true},
      {"OwnFileInReadOnlyFolderOverSizeLimit",
       [](const QString& dir) {
         const QString path = OwnOldFile(dir + "/results.txt");
         Chmod(dir, 0555);
         return path;
       },
       StreamWriteError, true},
      {"SecondHardLinkOverSizeLimit",
       [](const QString& dir) {
         const QString path = OwnOldFile(dir + "/results.txt");
         MakeHardLink(dir + "/copy.txt", path);
         return path;
       },
       StreamWriteError, true},
      // The file the link names is made by the save, and goes again.
      {"LinkToNothingOverSizeLimit",
       [](const QString& dir) {
         MakeLink(dir + "/results.txt", "made.txt");
         return dir + "/results.txt";
       },
       StreamWriteError, true},
  };
}

inline void PrintTo(const SaveFailure& failure, std::ostream* out) { *out << failure.name; }

inline std::string SaveFailureName(const ::testing::TestParamInfo<SaveFailure>& info) {
  return info.param.name;
}

}  // namespace plovane_test
