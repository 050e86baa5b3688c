#include "platform/settings_file.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <minIni.h>
#include <unistd.h>

#include "platform/application.h"
#include "platform/gbk_text.h"
#include "platform/program_folder.h"

namespace platform {
namespace {

// minIni reads a file line by line into a buffer of INI_BUFFERSIZE bytes; a
// longer line reaches it in pieces, and a piece that looks like a section or
// a key would be taken for one (a key could be rewritten inside another
// value). A NUL byte ends its copy of a line early.
constexpr qsizetype kLongestCarriedLine = INI_BUFFERSIZE - 1;  // with its "\n"

bool LinesCarriedUnchanged(const QByteArray& content) {
  if (content.contains('\0')) return false;
  qsizetype start = 0;
  while (start < content.size()) {
    const qsizetype newline = content.indexOf('\n', start);
    const qsizetype end = newline < 0 ? content.size() : newline + 1;
    if (end - start > kLongestCarriedLine) return false;
    start = end;
  }
  return true;
}

bool HasAccess(const QString& path, int access) {
  return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), access, AT_EACCESS) == 0;
}

// minIni rewrites a value of the same length in place, and any other through
// a temporary file in the same folder that then replaces the original, even
// a read-only one. So that a write succeeds or fails the same way whatever
// the value, and never replaces a file that Windows would refuse to write,
// it needs a folder we may write in and, if the file exists, a regular file
// that we may read and write and whose lines survive the rewrite.
bool MayRewrite(const QString& path) {
  const QFileInfo info(path);
  if (!HasAccess(info.absolutePath(), W_OK | X_OK)) return false;
  if (!info.exists()) return true;
  if (!info.isFile() || !HasAccess(path, R_OK | W_OK)) return false;
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && LinesCarriedUnchanged(file.readAll());
}

}  // namespace

void WriteProfileString(const QString& iniPath, const QString& section, const QString& key,
                        const QString& value) {
  const bool existed = QFileInfo::exists(iniPath);
  const QFileDevice::Permissions permissions = QFile::permissions(iniPath);
  if (!MayRewrite(iniPath) || ini_puts(ToGbk(section).c_str(), ToGbk(key).c_str(), ToGbk(value).c_str(),
                                       QFile::encodeName(iniPath).constData()) == 0) {
    throw Error(QStringLiteral("Unable to write to %1").arg(iniPath));
  }
  // A file that minIni replaced keeps the permissions of the one before.
  if (existed) QFile::setPermissions(iniPath, permissions);
}

void WriteUserSetting(const QString& section, const QString& key, const QString& value) {
  WriteProfileString(ProgramFolder() + QStringLiteral("user.ini"), section, key, value);
}

}  // namespace platform
