#include "lookup/directory_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace lookup {
namespace {

[[noreturn]] void ThrowUnreadable(const std::filesystem::path& path, int error) {
  throw DirectoryLoadError("cannot read the directory file " + path.string() + ": " +
                           std::strerror(error));
}

// The file's bytes, mapped read-only for as long as the object lives.
class MappedFile {
 public:
  explicit MappedFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowUnreadable(path, errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
      const int error = errno;
      ::close(fd);
      ThrowUnreadable(path, error);
    }
    size_ = static_cast<std::size_t>(status.st_size);
    if (size_ > 0) {
      // Mapping instead of reading spares a copy of the whole file.
      data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
      if (data_ == MAP_FAILED) {
        const int error = errno;
        ::close(fd);
        ThrowUnreadable(path, error);
      }
      ::madvise(data_, size_, MADV_SEQUENTIAL);
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (size_ > 0) ::munmap(data_, size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view Bytes() const {
    return size_ > 0 ? std::string_view(static_cast<const char*>(data_), size_)
                     : std::string_view();
  }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace

std::string ReadDirectoryFile(const std::filesystem::path& path) {
  const MappedFile file(path);
  return std::string(file.Bytes());
}

DirectoryList LoadDirectoryFile(const std::filesystem::path& path) {
  const MappedFile file(path);
  return LoadDirectoryFromUtf8(file.Bytes());
}

}  // namespace lookup
