#pragma once

#include <QByteArray>

namespace platform {

// The folder that holds the running program's executable file, with a
// trailing "/". The current directory plays no part. These are the file
// system's own bytes, kept as they are up to the system call: a folder
// unpacked from a Windows archive may have a name that is not UTF-8, which
// Qt's strings cannot hold.
QByteArray ProgramFolder();

}  // namespace platform
