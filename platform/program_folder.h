#pragma once

#include <QString>

namespace platform {

// The folder that holds the running program's executable file, with a
// trailing "/". The current directory plays no part.
QString ProgramFolder();

}  // namespace platform
