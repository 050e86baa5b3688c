#include "platform/settings_file.h"

#include <QFile>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/application.h"
#include "platform/gbk_text.h"
#include "platform/ini_update.h"
#include "platform/program_folder.h"
#include "platform/stand_ins.h"
#include "platform/whole_file_writer.h"

namespace platform {
namespace {

[[noreturn]] void ThrowUnableToWrite(const QByteArray& path) {
  // Shown to the user: a name that is not UTF-8 shows its bytes as best it can.
  throw Error(QStringLiteral("Unable to write to %1").arg(QFile::decodeName(path)));
}

// False when the file exists but cannot be read; `content` stays empty when
// there is no file (a link to nothing included). Only a regular file is
// read: a pipe could block the program.
bool ReadExisting(const QByteArray& path, std::optional<QByteArray>& content) {
  const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  QFile file;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  content = file.readAll();
  return file.error() == QFileDevice::NoError;
}

}  // namespace

void WriteProfileString(const QByteArray& ini_path, const QString& section, const QString& key,
                        const QString& value) {
  std::optional<QByteArray> old;
  if (!ReadExisting(ini_path, old)) ThrowUnableToWrite(ini_path);
  const QByteArray updated = WithIniValue(old.value_or(QByteArray()), ToGbkBytes(section),
                                          ToGbkBytes(key), ToGbkBytes(value));
  // Nothing to change: the file is left alone, but one that could not take
  // the value still fails, as it would with any other value.
  if (old && updated == *old) {
    if (::faccessat(AT_FDCWD, ini_path.constData(), W_OK, AT_EACCESS) != 0)
      ThrowUnableToWrite(ini_path);
    return;
  }
  try {
    WriteWholeFile(ini_path, updated);
  } catch (const FileWriteError&) {
    ThrowUnableToWrite(ini_path);
  }
}

void WriteUserSetting(const QString& section, const QString& key, const QString& value) {
  if (UserSettings* installed = Installed<UserSettings>::Current()) {
    installed->Write(section, key, value);
    return;
  }
  WriteProfileString(ProgramFolder() + "user.ini", section, key, value);
}

}  // namespace platform
