#pragma once

#include <QByteArray>

#include <stdexcept>

namespace platform {

// Why WriteWholeFile gave up.
class FileWriteError : public std::runtime_error {
 public:
  enum class Kind {
    kRefused,  // the file may not be created or written; nothing was changed
    kNoRoom,   // the bytes do not fit (full disk, quota, file-size limit);
               // nothing was changed
    kFailed,   // the system failed a write or a sync of what was given
  };
  FileWriteError(Kind kind, int system_error);

  Kind kind() const { return kind_; }
  int systemError() const { return system_error_; }  // an errno value

 private:
  Kind kind_;
  int system_error_;
};

// Makes `bytes` the whole content of the file at `path` (the file system's
// own bytes, which need not be UTF-8), creating it if needed, the way
// careful editors save. No old byte is lost to a save that cannot fit:
//
// - Access is asked of the system before anything changes: a file the user
//   may not write, or a new file in a folder the user may not write in, is
//   refused (kRefused) and left as it was.
// - An existing file is replaced through a temporary file in its own folder
//   only when that loses nothing: a regular file with one link, owned by the
//   effective user, without extended attributes (ACLs, labels), in a folder
//   that takes a new file. The temporary file takes the old one's group and
//   mode, every byte is on disk (fsync) before it is renamed over the old
//   file, and the folder is synced after the rename. Its name has a fixed
//   length, whatever the length of the saved name.
// - Every other file, and an own file whose temporary cannot be made,
//   written or renamed, is rewritten in place: its node, other links,
//   owner, group, mode and attributes stay. Before its first byte changes,
//   the room for the new content is made sure of (reserved where the file
//   system can, else reckoned from the old file's blocks and the room left
//   to this user) and the file-size limit is checked; content that cannot
//   fit is refused (kNoRoom) and every old byte kept. Devices and pipes are
//   written, not emptied.
// - A new file is created under its name (mode 0666 less the umask), through
//   a symbolic link to nothing too; if its write fails, it is removed again.
// - A symbolic link stays a link; the file it names gets the content.
//
// kFailed is left for a system that fails a write it had room for (an I/O
// error, a device that takes nothing): an own file whose temporary failed
// so is kept; a file being rewritten in place is cut to what was written.
void WriteWholeFile(const QByteArray& path, const QByteArray& bytes);

}  // namespace platform
