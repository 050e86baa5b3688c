#pragma once

// Making, reading and inspecting real files in tests. A helper that cannot
// do its part aborts: the test's own checks would mean nothing after it.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

namespace plovane_test {

// The file's bytes, or "<unreadable>".
inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Makes `bytes` the whole content of the file, creating it if needed.
inline void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

inline void Chmod(const QString& path, mode_t mode) {
  if (::chmod(QFile::encodeName(path).constData(), mode) != 0) std::abort();
}

// What a writer must keep of an existing file: the node it is, its other
// names, owner, group and mode.
struct FileState {
  bool exists = false;
  ino_t node = 0;
  nlink_t links = 0;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;  // permission and set-id bits

  bool operator==(const FileState&) const = default;
};

// The file that `path` names, through symbolic links.
inline FileState StateOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
  return {true, info.st_ino, info.st_nlink, info.st_uid, info.st_gid, info.st_mode & 07777};
}

inline void PrintTo(const FileState& s, std::ostream* out) {
  if (!s.exists) {
    *out << "{no file}";
    return;
  }
  *out << "{node " << s.node << ", links " << s.links << ", owner " << s.owner << ':' << s.group
       << ", mode 0" << std::oct << s.mode << std::dec << '}';
}

inline bool IsSymlink(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

inline void MakeFile(const QString& path, const QByteArray& bytes, uid_t owner, gid_t group,
                     mode_t mode) {
  WriteAll(path, bytes);
  if (::chown(QFile::encodeName(path).constData(), owner, group) != 0) std::abort();
  Chmod(path, mode);
}

inline void MakeFolder(const QString& path, mode_t mode) {
  if (!QDir().mkdir(path)) std::abort();
  Chmod(path, mode);
}

inline void MakeLink(const QString& path, const QString& target) {
  if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) != 0)
    std::abort();
}

inline void MakeHardLink(const QString& path, const QString& existing) {
  if (::link(QFile::encodeName(existing).constData(), QFile::encodeName(path).constData()) != 0)
    std::abort();
}

// Temporary files are hidden names beside the file; none may stay.
inline QStringList HiddenFilesBelow(const QString& dir) {
  QStringList hidden;
  for (QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString file = it.next();
    if (QFileInfo(file).fileName().startsWith(u'.')) hidden << file;
  }
  return hidden;
}

// 电话 in GBK: a folder name as one unpacked from a Windows archive has it,
// which is not UTF-8 and which Qt's strings cannot hold.
inline const QByteArray kGbkName = "\xB5\xE7\xBB\xB0";

// Makes a folder of that name in `parent`; returns its path in bytes.
inline QByteArray MakeGbkFolder(const QString& parent) {
  const QByteArray path = QFile::encodeName(parent) + '/' + kGbkName;
  if (::mkdir(path.constData(), 0777) != 0) std::abort();
  return path;
}

// The bytes of the file at a path given in bytes, or "<unreadable>".
inline QByteArray ReadNative(const QByteArray& path) {
  QFile file;
  FILE* stream = std::fopen(path.constData(), "rb");
  if (stream == nullptr) return "<unreadable>";
  if (!file.open(stream, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    std::fclose(stream);
    return "<unreadable>";
  }
  return file.readAll();
}

// A scratch folder that everyone may write to, so that an unprivileged user
// meets only the permissions a case sets; made writable again for removal.
class SharedScratchDir {
 public:
  SharedScratchDir() { Chmod(dir_.path(), 0777); }
  ~SharedScratchDir() {
    Chmod(dir_.path(), 0777);
    for (const QString& name :
         QDir(dir_.path()).entryList(QDir::Files | QDir::System | QDir::Hidden)) {
      ::chmod(QFile::encodeName(dir_.filePath(name)).constData(), 0666);
    }
  }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

}  // namespace plovane_test
