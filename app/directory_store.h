#pragma once

#include <memory>
#include <string_view>

#include "lookup/directory_list.h"
#include "lookup/prefix_index.h"

// The program-wide working list of the number directory. The main window's
// creation handler builds it and its close handler releases it; no window
// owns it. Lookups read it through CurrentDirectory().
namespace app {

struct LoadedDirectory {
  explicit LoadedDirectory(lookup::DirectoryList lines);
  LoadedDirectory(const LoadedDirectory&) = delete;
  LoadedDirectory& operator=(const LoadedDirectory&) = delete;

  const lookup::DirectoryList list;
  const lookup::PrefixIndex index;  // built from `list`, which it refers to
};

// Builds the list (and its index) from the UTF-8 directory text and makes it
// the current one. Throws lookup::DirectoryLoadError and leaves no list when
// the text cannot be converted.
void BuildDirectory(std::string_view utf8_directory);

// The current list, or null before it is built and after it is released.
const LoadedDirectory* CurrentDirectory();

// Drops the current list; does nothing when there is none.
void ReleaseDirectory();

}  // namespace app
