#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes `bytes` as the whole content of the file at `path`, creating it or
// replacing an existing one without a question. A regular file is replaced
// only once every byte is on disk, so a failed save keeps the old file as it
// was. Raises platform::Error with
//   "Cannot create file "<path>". <system's description>"
// when the file may not be created or replaced (read-only file, folder
// without write access, a folder of that name), and
//   "Stream write error"
// when the system takes fewer bytes than given (a full disk).
void SaveTextFile(const QString& path, const QByteArray& bytes);

// The system's description of an error, without the trailing blanks, line
// breaks and full stops that would clash with the sentence around it.
QString TrimmedErrorDescription(const QString& description);

}  // namespace platform
