#include "app/directory_store.h"

#include <utility>

namespace app {
namespace {
std::unique_ptr<LoadedDirectory> current_directory;
}  // namespace

LoadedDirectory::LoadedDirectory(lookup::DirectoryList lines)
    : list(std::move(lines)), index(list) {}

void BuildDirectory(std::string_view utf8_directory) {
  current_directory.reset();
  current_directory = std::make_unique<LoadedDirectory>(lookup::LoadDirectoryFromUtf8(utf8_directory));
}

const LoadedDirectory* CurrentDirectory() { return current_directory.get(); }

void ReleaseDirectory() { current_directory.reset(); }

}  // namespace app
