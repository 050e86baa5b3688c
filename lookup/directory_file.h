#pragma once

#include <filesystem>
#include <string>

#include "lookup/directory_list.h"

namespace lookup {

// The whole content of a file, bytes unchanged. Throws DirectoryLoadError
// naming the file when it cannot be read.
std::string ReadDirectoryFile(const std::filesystem::path& path);

// Reads a UTF-8 directory file and builds the list from it, as
// LoadDirectoryFromUtf8 does.
DirectoryList LoadDirectoryFile(const std::filesystem::path& path);

}  // namespace lookup
