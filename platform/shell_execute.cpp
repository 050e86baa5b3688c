#include "platform/shell_execute.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/gbk_text.h"
#include "platform/mailto_url.h"
#include "platform/stand_ins.h"

namespace platform {
namespace {

// The file's absolute path as the file system's bytes: the current folder
// may have a name that is not UTF-8, which Qt's strings cannot hold.
QByteArray AbsolutePath(const QByteArray& name) {
  if (name.startsWith('/')) return name;
  char folder[PATH_MAX];
  if (::getcwd(folder, sizeof folder) == nullptr) return name;
  return QByteArray(folder) + '/' + name;
}

// A file: address that carries every byte of the path, percent-encoded.
QUrl FileUrl(const QByteArray& path) {
  return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

bool IsProgramFile(const QByteArray& name) {
  struct stat entry {};
  return ::stat(name.constData(), &entry) == 0 && S_ISREG(entry.st_mode) &&
         ::access(name.constData(), X_OK) == 0;
}

// Starts a program file directly, in the current folder; hands any other
// file to the program the desktop associates with it. A relative name stays
// relative ("./" keeps it from a search of PATH), so the kernel resolves it
// against the current folder, whatever that folder's name.
void OpenFile(const QString& name) {
  const QByteArray native = QFile::encodeName(name);
  if (IsProgramFile(native)) {
    const QString program = name.startsWith(u'/') ? name : QStringLiteral("./") + name;
    QProcess::startDetached(program, {});
  } else {
    QDesktopServices::openUrl(FileUrl(AbsolutePath(native)));
  }
}

}  // namespace

bool HasUrlScheme(const QString& text) {
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return scheme.match(text).hasMatch();
}

void DesktopShell::Execute(QWidget* /*owner*/, const QByteArray& file_or_link,
                           ShowCommand /*show*/) {
  // The owner and the show command have no meaning for another process's
  // window on Linux; the desktop places the browser or mail window itself.
  const QString text = FromGbk(std::string_view(file_or_link.constData(), file_or_link.size()));
  if (text.startsWith(QLatin1StringView("mailto:"), Qt::CaseInsensitive)) {
    QDesktopServices::openUrl(MailtoUrl(text));
  } else if (HasUrlScheme(text)) {
    QDesktopServices::openUrl(QUrl(text, QUrl::TolerantMode));
  } else {
    OpenFile(text);
  }
}

Shell& CurrentShell() {
  if (Shell* installed = Installed<Shell>::Current()) return *installed;
  static DesktopShell desktop;
  return desktop;
}

void ShellExecute(QWidget* owner, const QByteArray& file_or_link, ShowCommand show) {
  CurrentShell().Execute(owner, file_or_link, show);
}

}  // namespace platform
