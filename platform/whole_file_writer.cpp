#include "platform/whole_file_writer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

FileWriteError::FileWriteError(Kind kind, int system_error)
    : std::runtime_error(std::strerror(system_error)), kind_(kind), system_error_(system_error) {}

namespace {

using Kind = FileWriteError::Kind;

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&&) = delete;

  int get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closing reports what the file system could not write (NFS does so).
  int Close() {
    const int result = ::close(Release());
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

bool OutOfRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// How a write of all the bytes ended: `error` is 0, or the errno of the
// write that took fewer bytes than given after `written` had gone.
struct WriteResult {
  int error = 0;
  qsizetype written = 0;
};

WriteResult WriteAllBytes(int fd, const QByteArray& bytes) {
  WriteResult result;
  while (result.written < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.constData() + result.written,
                                    static_cast<size_t>(bytes.size() - result.written));
    if (written < 0) {
      if (errno == EINTR) continue;
      result.error = errno;
      return result;
    }
    if (written == 0) {
      result.error = ENOSPC;
      return result;
    }
    result.written += written;
  }
  return result;
}

QByteArray FolderOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return ".";
  return slash == 0 ? QByteArray("/") : path.left(slash);
}

// Makes a name that this save just created durable, or its rename. A failure
// here is not reported: the file already holds the new bytes by then, and
// some file systems cannot sync a folder at all.
void SyncFolder(int folder_fd) { ::fsync(folder_fd); }

void SyncFolderOf(const QByteArray& path) {
  const UniqueFd folder(::open(FolderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) SyncFolder(folder.get());
}

// A file that this save created goes again if the save fails, so that a
// failed save leaves nothing behind.
class CreatedFile {
 public:
  explicit CreatedFile(std::optional<QByteArray> path) : path_(std::move(path)) {}
  ~CreatedFile() {
    if (path_ && !kept_) ::unlink(path_->constData());
  }
  CreatedFile(const CreatedFile&) = delete;
  CreatedFile& operator=(const CreatedFile&) = delete;

  bool exists() const { return path_.has_value(); }
  const QByteArray& path() const { return *path_; }
  void Keep() { kept_ = true; }

 private:
  std::optional<QByteArray> path_;
  bool kept_ = false;
};

struct OpenedFile {
  UniqueFd fd;
  std::optional<QByteArray> created;  // the path of the file this call made
};

// The path a symbolic link names, taken against the link's own folder.
QByteArray LinkTarget(const QByteArray& link) {
  char target[PATH_MAX];
  const ssize_t length = ::readlink(link.constData(), target, sizeof target);
  if (length < 0) throw FileWriteError(Kind::kRefused, errno);
  if (static_cast<size_t>(length) == sizeof target)
    throw FileWriteError(Kind::kRefused, ENAMETOOLONG);
  const QByteArray named(target, length);
  return named.startsWith('/') ? named : FolderOf(link) + '/' + named;
}

// Opens for writing without emptying anything, so that a refusal changes
// nothing. Without O_NONBLOCK, a pipe that nobody reads would hang the
// program here; it is refused instead. A symbolic link to nothing is
// followed by hand (O_EXCL never follows one), so that the file made
// through it is known and can go again.
OpenedFile OpenForWriting(QByteArray path) {
  for (int hop = 0; hop < 40; ++hop) {
    int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) return {UniqueFd(fd), std::nullopt};
    if (errno != ENOENT) throw FileWriteError(Kind::kRefused, errno);
    fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return {UniqueFd(fd), path};
    if (errno != EEXIST) throw FileWriteError(Kind::kRefused, errno);
    struct stat entry {};
    if (::lstat(path.constData(), &entry) == 0 && S_ISLNK(entry.st_mode)) path = LinkTarget(path);
    // Otherwise something else made the file meanwhile: open that.
  }
  throw FileWriteError(Kind::kRefused, ELOOP);
}

// A file may not grow past the process's file-size limit; a write beyond it
// would take only part of the bytes (or end the process with SIGXFSZ).
void CheckFileSizeLimit(qsizetype size) {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  if (static_cast<rlim_t>(size) > limit.rlim_cur) throw FileWriteError(Kind::kNoRoom, EFBIG);
}

bool HasExtendedAttributes(int fd) { return ::flistxattr(fd, nullptr, 0) > 0; }

// The real path of the file open at `fd` when replacing it would lose
// nothing; nothing otherwise. Whether its folder takes the temporary file
// shows when it is made.
std::optional<QByteArray> ReplaceableFile(const QByteArray& path, int fd, const struct stat& old) {
  if (!S_ISREG(old.st_mode) || old.st_nlink != 1 || old.st_uid != ::geteuid()) return std::nullopt;
  if (HasExtendedAttributes(fd)) return std::nullopt;
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.constData(), nullptr),
                                                             &std::free);
  if (!resolved) return std::nullopt;
  return QByteArray(resolved.get());
}

// A temporary file made in the folder open at `folder_fd`, under a name of
// fixed length, so that a saved name near the system's limit still leaves
// room for it. Removed again unless kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(int folder_fd) : folder_fd_(folder_fd) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100 && !made(); ++attempt) {
      unsigned char random[8];
      if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return;
      name_ = ".plovane-";
      for (const unsigned char byte : random) name_ += kLetters[byte % (sizeof kLetters - 1)];
      const int fd =
          ::openat(folder_fd, name_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0 && errno != EEXIST) return;
      fd_ = fd;
    }
  }
  ~TemporaryFile() {
    if (made() && !kept_) ::unlinkat(folder_fd_, name_.constData(), 0);
    if (fd_ >= 0) ::close(fd_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool made() const { return fd_ >= 0 || closed_; }
  int fd() const { return fd_; }
  const QByteArray& name() const { return name_; }
  // 0, or what the file system could not write.
  int Close() {
    closed_ = true;
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
  }
  void Keep() { kept_ = true; }

 private:
  int folder_fd_;
  QByteArray name_;
  int fd_ = -1;
  bool closed_ = false;
  bool kept_ = false;
};

struct Replacement {
  enum Outcome {
    kDone,         // the file holds the new bytes
    kUnavailable,  // no temporary file could take its place; nothing changed
    kNoRoom,       // the temporary file did not fit; nothing changed
    kFailed,       // the system failed the temporary's write; nothing changed
  } outcome;
  int error = 0;
};

Replacement WriteFailure(int error) {
  return {OutOfRoom(error) ? Replacement::kNoRoom : Replacement::kFailed, error};
}

// Writes a temporary file beside `real` that looks like the old one and
// renames it over it. The old file is untouched unless kDone.
Replacement ReplaceThroughTemporary(const QByteArray& real, const struct stat& old,
                                    const QByteArray& bytes) {
  const UniqueFd folder(::open(FolderOf(real).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return {Replacement::kUnavailable};
  TemporaryFile temporary(folder.get());
  if (!temporary.made()) return {Replacement::kUnavailable};

  // Group before mode: changing the group may clear the set-id bits.
  if (::fchown(temporary.fd(), static_cast<uid_t>(-1), old.st_gid) != 0 ||
      ::fchmod(temporary.fd(), old.st_mode & 07777) != 0) {
    return {Replacement::kUnavailable};
  }
  if (const int error = WriteAllBytes(temporary.fd(), bytes).error) return WriteFailure(error);
  if (::fsync(temporary.fd()) != 0) return WriteFailure(errno);
  if (const int error = temporary.Close()) return WriteFailure(error);
  const QByteArray name = real.mid(real.lastIndexOf('/') + 1);
  if (::renameat(folder.get(), temporary.name().constData(), folder.get(), name.constData()) != 0)
    return {Replacement::kUnavailable};
  temporary.Keep();
  SyncFolder(folder.get());
  return {Replacement::kDone};
}

// Whether emptying the old file and writing `size` bytes into it would fit:
// what the old file holds on disk comes free again, plus what the file
// system has left for this user. Unknown counts as no.
bool RewriteWouldFit(int fd, const struct stat& old, qsizetype size) {
  struct statvfs room {};
  if (::fstatvfs(fd, &room) != 0 || room.f_frsize == 0) return false;
  const unsigned long long block = room.f_frsize;
  const unsigned long long needed = (static_cast<unsigned long long>(size) + block - 1) / block;
  const unsigned long long free_blocks = ::geteuid() == 0 ? room.f_bfree : room.f_bavail;
  const unsigned long long old_blocks =
      static_cast<unsigned long long>(old.st_blocks) * 512 / block;
  return needed <= old_blocks + free_blocks;
}

// Makes sure that `size` bytes fit in the file open at `fd` before any of
// its bytes change. Where the file system can, the room is reserved beyond
// the file's end (its size and content stay), so that nothing can take it
// before the write; quotas count there too. Elsewhere it is reckoned.
void EnsureRoom(int fd, const struct stat& old, qsizetype size) {
  CheckFileSizeLimit(size);
  if (size == 0) return;
  int result;
  do {
    result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  if (result == 0) return;
  if (OutOfRoom(errno)) throw FileWriteError(Kind::kNoRoom, errno);
  if (!RewriteWouldFit(fd, old, size)) throw FileWriteError(Kind::kNoRoom, ENOSPC);
}

void RewriteInPlace(UniqueFd fd, const struct stat& old, const QByteArray& bytes) {
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  if (!S_ISREG(old.st_mode)) {
    // A device or a pipe takes the bytes as they come: there is nothing to
    // empty and nothing to make room in.
    if (const int error = WriteAllBytes(fd.get(), bytes).error)
      throw FileWriteError(Kind::kFailed, error);
    if (const int error = fd.Close()) throw FileWriteError(Kind::kFailed, error);
    return;
  }
  EnsureRoom(fd.get(), old, bytes.size());
  // The new bytes go over the old ones from the start, into room already
  // made sure of; what is left of the old content is cut off after.
  const WriteResult written = WriteAllBytes(fd.get(), bytes);
  if (written.error) {
    ::ftruncate(fd.get(), static_cast<off_t>(written.written));
    throw FileWriteError(Kind::kFailed, written.error);
  }
  if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0)
    throw FileWriteError(Kind::kFailed, errno);
  if (::fsync(fd.get()) != 0) throw FileWriteError(Kind::kFailed, errno);
  if (const int error = fd.Close()) throw FileWriteError(Kind::kFailed, error);
}

// A file this call made: nothing old to keep, so a plain write; a failure
// takes the file away again.
void WriteNewFile(UniqueFd fd, CreatedFile& created, const QByteArray& bytes) {
  CheckFileSizeLimit(bytes.size());
  const int error = [&] {
    if (const int write_error = WriteAllBytes(fd.get(), bytes).error) return write_error;
    if (::fsync(fd.get()) != 0) return errno;
    return fd.Close();
  }();
  if (error) throw FileWriteError(OutOfRoom(error) ? Kind::kNoRoom : Kind::kFailed, error);
  created.Keep();
  SyncFolderOf(created.path());
}

}  // namespace

void WriteWholeFile(const QByteArray& path, const QByteArray& bytes) {
  OpenedFile file = OpenForWriting(path);
  CreatedFile created(file.created);
  struct stat old {};
  if (::fstat(file.fd.get(), &old) != 0) throw FileWriteError(Kind::kRefused, errno);

  if (created.exists()) {
    WriteNewFile(std::move(file.fd), created, bytes);
    return;
  }
  if (const std::optional<QByteArray> real = ReplaceableFile(path, file.fd.get(), old)) {
    CheckFileSizeLimit(bytes.size());
    const Replacement replacement = ReplaceThroughTemporary(*real, old, bytes);
    if (replacement.outcome == Replacement::kDone) return;
    if (replacement.outcome == Replacement::kFailed)
      throw FileWriteError(Kind::kFailed, replacement.error);
    // No temporary file could be had, or it did not fit: the rewrite in
    // place makes sure of its own room first.
  }
  RewriteInPlace(std::move(file.fd), old, bytes);
}

}  // namespace platform
