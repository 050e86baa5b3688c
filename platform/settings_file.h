#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes one value into an INI file the way the Windows profile API does:
// the file, the section and the key are made as needed, an existing key's
// value is replaced, and every other byte stays as it was (WithIniValue
// says how the file is read and which line changes). Names and value are
// written as GBK bytes, unchanged. The file is written by WriteWholeFile's
// rule, so a link stays a link and owner and mode stay; a file that already
// holds the value is left alone. Raises Error "Unable to write to <path>"
// when the file cannot be read or written (a read-only or unreadable file,
// a new file in a folder the user may not write in, a full disk); a file
// that may not be written is left as it was.
// `ini_path` is the file system's own bytes, which need not be UTF-8.
void WriteProfileString(const QByteArray& ini_path, const QString& section, const QString& key,
                        const QString& value);

// Where the program keeps its settings: user.ini in the program's folder,
// or another file in tests (stand_ins.h).
class UserSettings {
 public:
  virtual ~UserSettings() = default;

  // Writes one value, as WriteProfileString does.
  virtual void Write(const QString& section, const QString& key, const QString& value) = 0;
};

// Writes one value into the installed UserSettings, or else with
// WriteProfileString into user.ini in the program's folder.
void WriteUserSetting(const QString& section, const QString& key, const QString& value);

}  // namespace platform
