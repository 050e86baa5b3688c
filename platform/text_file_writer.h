#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes `bytes` as the whole content of the file at `path`, creating it or
// replacing an existing one without a question, by WriteWholeFile's rule:
// through a temporary file where that loses nothing, in place otherwise,
// and never emptying a file that the new bytes would not fit. Raises
// platform::Error with
//   "Cannot create file "<path>". <system's description>"
// when the file may not be created or written (read-only file, new file in
// a folder without write access, a folder of that name); nothing is
// written then. Raises
//   "Stream write error"
// when the bytes do not fit (a full disk, a quota, the file-size limit),
// which leaves the old file as it was, or when the system fails the write.
void SaveTextFile(const QString& path, const QByteArray& bytes);

// The system's description of an error, without the trailing blanks, line
// breaks and full stops that would clash with the sentence around it.
QString TrimmedErrorDescription(const QString& description);

}  // namespace platform
