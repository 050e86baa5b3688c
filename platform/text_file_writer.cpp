#include "platform/text_file_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "platform/application.h"

namespace platform {
namespace {

[[noreturn]] void ThrowCreateError(const QString& path, const QString& description) {
  throw Error(QStringLiteral("Cannot create file \"%1\". %2")
                  .arg(path, TrimmedErrorDescription(description)));
}

[[noreturn]] void ThrowSystemError(const QString& path) {
  ThrowCreateError(path, QString::fromLocal8Bit(std::strerror(errno)));
}

[[noreturn]] void ThrowWriteError() { throw Error(QStringLiteral("Stream write error")); }

void WriteAll(QFileDevice& file, const QByteArray& bytes) {
  // Unbuffered, so a short write shows here and not at some later flush.
  if (!bytes.isEmpty() && file.write(bytes) != bytes.size()) ThrowWriteError();
}

// Asks the system whether the existing entry may be written, without
// changing it. The atomic replace below needs write access to the folder
// only, and would otherwise replace a read-only file.
void CheckExistingWritable(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) ThrowSystemError(path);
  ::close(fd);
}

// The replacement is made beside the file that `path` names, so that
// folder must take new files. Asked here so that a refusal comes with the
// system's own description.
void CheckFolderWritable(const QString& path, const QFileInfo& target) {
  const QString file = target.exists() ? target.canonicalFilePath() : target.absoluteFilePath();
  const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
  if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0) ThrowSystemError(path);
}

// Devices and pipes cannot be replaced by renaming a temporary file onto
// them (that would swap the node itself for a plain file): write into them.
void WriteInPlace(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) ThrowCreateError(path, file.errorString());
  WriteAll(file, bytes);
}

void ReplaceRegularFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) ThrowCreateError(path, file.errorString());
  WriteAll(file, bytes);  // an uncommitted QSaveFile discards its temporary file
  if (!file.commit()) {
    if (file.error() == QFileDevice::WriteError) ThrowWriteError();
    ThrowCreateError(path, file.errorString());
  }
}

}  // namespace

QString TrimmedErrorDescription(const QString& description) {
  qsizetype end = description.size();
  while (end > 0) {
    const QChar c = description[end - 1];
    if (c != u' ' && c != u'\r' && c != u'\n' && c != u'.') break;
    --end;
  }
  return description.left(end);
}

void SaveTextFile(const QString& path, const QByteArray& bytes) {
  const QFileInfo target(path);  // follows a symbolic link to what it names
  if (target.exists()) {
    CheckExistingWritable(path);
    if (!target.isFile()) {
      WriteInPlace(path, bytes);
      return;
    }
  }
  CheckFolderWritable(path, target);
  ReplaceRegularFile(path, bytes);
}

}  // namespace platform
