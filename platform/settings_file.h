#pragma once

#include <QString>

namespace platform {

// Writes one value into an INI file the way the Windows profile API does:
// the file, the section and the key are made as needed, an existing key's
// value is replaced, and every other line stays as it was, byte for byte.
// Names and value are written as GBK bytes, unchanged. Raises Error
// "Unable to write to <path>" when the file cannot be written: a read-only
// file, a folder the user may not write in, or a file whose lines the
// writer could not carry over unchanged.
void WriteProfileString(const QString& iniPath, const QString& section, const QString& key,
                        const QString& value);

// WriteProfileString on user.ini in the program's folder.
void WriteUserSetting(const QString& section, const QString& key, const QString& value);

}  // namespace platform
