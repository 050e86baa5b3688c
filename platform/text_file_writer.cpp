#include "platform/text_file_writer.h"

#include <QFile>

#include <cstring>

#include "platform/application.h"
#include "platform/whole_file_writer.h"

namespace platform {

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
  try {
    WriteWholeFile(QFile::encodeName(path), bytes);
  } catch (const FileWriteError& failure) {
    if (failure.kind() != FileWriteError::Kind::kRefused)
      throw Error(QStringLiteral("Stream write error"));
    const QString description = QString::fromLocal8Bit(std::strerror(failure.systemError()));
    throw Error(QStringLiteral("Cannot create file \"%1\". %2")
                    .arg(path, TrimmedErrorDescription(description)));
  }
}

}  // namespace platform
