#include "platform/text_file_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>

#include "platform/application.h"
#include "tests/support/kept_files.h"
#include "tests/support/save_failures.h"

namespace {

using namespace plovane_test;

// Saves and returns the message raised, or an empty string when none was.
QString SaveAndCatch(const QString& path, const QByteArray& bytes) {
  try {
    platform::SaveTextFile(path, bytes);
  } catch (const platform::Error& error) {
    return QString::fromUtf8(error.what());
  }
  return {};
}

struct ContentCase {
  const char* name;
  QByteArray bytes;
};

// Named by its case, so that test names stay the same from run to run.
void PrintTo(const ContentCase& content, std::ostream* out) { *out << content.name; }

class SaveTextFileContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(SaveTextFileContent, NewAndReplacedFilesHoldExactlyTheBytes) {
  QTemporaryDir dir;
  const QString fresh = dir.filePath("fresh.txt");
  const QString replaced = dir.filePath("replaced.txt");
  WriteAll(replaced, QByteArray(10000, 'o'));  // longer than every case: nothing may remain of it

  platform::SaveTextFile(fresh, GetParam().bytes);
  platform::SaveTextFile(replaced, GetParam().bytes);

  EXPECT_EQ(ReadAll(fresh), GetParam().bytes);
  EXPECT_EQ(ReadAll(replaced), GetParam().bytes);
  // No temporary file is left beside them.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList({"fresh.txt", "replaced.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SaveTextFileContent,
    ::testing::Values(ContentCase{"Empty", QByteArray()},
                      ContentCase{"LinesEndingInCrLf", "a\r\nb\r\n"},
                      ContentCase{"GbkWithoutFinalBreak", "\xB9\xE3\xB8\xE6\r\n\xBA\xCF\xD7\xF7"},
                      ContentCase{"NulAndHighBytes", QByteArray("\x00\xFF\x80\r\n", 5)}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(SaveTextFile, AFolderOfThatNameCannotBeCreated) {
  QTemporaryDir dir;
  const QString path = dir.filePath("results.txt");
  ASSERT_TRUE(QDir(dir.path()).mkdir("results.txt"));

  EXPECT_EQ(SaveAndCatch(path, "text"), CannotCreate(path, EISDIR));
  EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(SaveTextFile, ADeviceIsWrittenInPlaceNotReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  QTemporaryDir dir;
  // A node of its own for the device that refuses every write with "no
  // space left", so that a fault here cannot harm the system's /dev/full.
  const QString path = dir.filePath("full");
  ASSERT_EQ(::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);

  EXPECT_EQ(SaveAndCatch(path, "text"), "Stream write error");

  struct stat node {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &node), 0);
  EXPECT_TRUE(S_ISCHR(node.st_mode)) << "the device node was replaced by a plain file";
}

const QByteArray kOldText(100, 'o');  // longer than the new text: nothing of it may remain
const QByteArray kNewText = "\xB9\xE3\xB8\xE6\r\nnew results\r\n";

class SaveKeeps : public ::testing::TestWithParam<KeptCase> {};

TEST_P(SaveKeeps, LinksOwnerAndModeAsTheyWere) {
  ExpectWriteKeepsTheFile(
      GetParam(), [](const QString& path) { return SaveAndCatch(path, kNewText); }, kNewText);
}

INSTANTIATE_TEST_SUITE_P(RealFiles, SaveKeeps, ::testing::ValuesIn(KeptCases("r.txt", kOldText)),
                         KeptCaseName);

TEST(SaveTextFile, ExtendedAttributesKeepTheFileInPlace) {
  QTemporaryDir dir;
  const QString path = dir.filePath("r.txt");
  WriteAll(path, kOldText);
  const QByteArray native = QFile::encodeName(path);
  if (::setxattr(native.constData(), "user.note", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "this file system takes no user attributes: " << std::strerror(errno);
  }
  const FileState before = StateOf(path);

  platform::SaveTextFile(path, kNewText);

  EXPECT_EQ(ReadAll(path), kNewText);
  EXPECT_EQ(StateOf(path), before);
  char value[16] = {};
  EXPECT_EQ(::getxattr(native.constData(), "user.note", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
}

TEST(SaveTextFile, ALinkToNothingCreatesTheFileItNames) {
  QTemporaryDir dir;
  const QString link = dir.filePath("link.txt");
  MakeLink(link, "made.txt");

  platform::SaveTextFile(link, kNewText);

  EXPECT_TRUE(IsSymlink(link));
  EXPECT_EQ(ReadAll(dir.filePath("made.txt")), kNewText);
}

// Every save that fails leaves what was there: the old file's bytes and
// node, a link as a link, and no file that the save made.
class SaveTextFileFails : public ::testing::TestWithParam<SaveFailure> {};

TEST_P(SaveTextFileFails, AndKeepsEveryOldByte) {
  SharedScratchDir dir;
  const QString path = GetParam().prepare(dir.path());
  const bool was_link = IsSymlink(path);
  const FileState before = StateOf(path);
  QString message;
  {
    UnprivilegedScope unprivileged;
    std::optional<FileSizeLimitScope> limit;
    if (GetParam().size_limited) limit.emplace(kFileSizeLimit);
    message = SaveAndCatch(path, LongText());
  }
  Chmod(dir.path(), 0777);

  EXPECT_EQ(message, GetParam().message(path));
  EXPECT_EQ(StateOf(path), before);
  if (before.exists) {
    EXPECT_EQ(ReadAll(path), kOldBytes);
  }
  EXPECT_EQ(IsSymlink(path), was_link);
  EXPECT_EQ(HiddenFilesBelow(dir.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(RealFiles, SaveTextFileFails, ::testing::ValuesIn(SaveFailures()),
                         SaveFailureName);

TEST(SaveTextFile, ALongNameIsStillReplacedThroughATemporaryFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(LongName());
  WriteAll(path, kOldText);
  const FileState before = StateOf(path);

  platform::SaveTextFile(path, kNewText);

  EXPECT_EQ(ReadAll(path), kNewText);
  EXPECT_NE(StateOf(path).node, before.node) << "written in place, not replaced";
  EXPECT_EQ(HiddenFilesBelow(dir.path()), QStringList());
}

// A small file system of its own, filled to the last block (and, where a
// case says so, to the last file): what a full disk does to a save.
// Mounting needs root.
class FullDisk : public ::testing::Test {
 protected:
  enum class Shape {
    kOwnFile,        // replaced through a temporary file where one fits
    kLongName,       // the same under a 250-byte name
    kSecondLink,     // rewritten in place by design
    kNoFreeInode,    // no temporary file can be made at all
    kLinkToNothing,  // the save makes the file
  };

  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    ASSERT_TRUE(dir_.isValid());
    if (!Mount("size=64k")) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  void TearDown() override { Unmount(); }

  bool Mount(const char* options) {
    Unmount();
    mounted_ = ::mount("tmpfs", Native(dir_.path()).constData(), "tmpfs", 0, options) == 0;
    return mounted_;
  }
  void Unmount() {
    if (mounted_) ::umount2(Native(dir_.path()).constData(), MNT_DETACH);
    mounted_ = false;
  }
  static QByteArray Native(const QString& path) { return QFile::encodeName(path); }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // A fresh file system holding the shape's file with `old_text`; returns
  // the path to save to.
  QString Prepare(Shape shape, const QByteArray& old_text) {
    if (!Mount(shape == Shape::kNoFreeInode ? "size=64k,nr_inodes=16" : "size=64k"))
      ADD_FAILURE() << "cannot mount a tmpfs again: " << std::strerror(errno);
    if (shape == Shape::kLinkToNothing) {
      MakeLink(Path("r.txt"), "made.txt");
      return Path("r.txt");
    }
    const QString path = Path(shape == Shape::kLongName ? LongName() : "r.txt");
    WriteAll(path, old_text);
    if (shape == Shape::kSecondLink) MakeHardLink(Path("copy.txt"), path);
    if (shape == Shape::kNoFreeInode) {
      for (int i = 0; QFile(Path(QString::number(i))).open(QIODevice::WriteOnly); ++i) {
      }
    }
    return path;
  }

  // Writes until the file system takes no more, then gives `room` bytes back.
  void Fill(qint64 room) {
    QFile filler(Path(".filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      filler.setFileName(Path("0"));  // no inode left: fill one of the empty files
      ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    }
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("f", 1) == 1) {
    }
    struct statvfs info {};
    ASSERT_EQ(::statvfs(Native(dir_.path()).constData(), &info), 0);
    ASSERT_EQ(info.f_bfree, 0u) << "the file system is not full";
    ASSERT_TRUE(filler.resize(filler.size() - room));
  }

  static QStringList TemporaryFiles(const QString& dir) {
    QStringList found = HiddenFilesBelow(dir);
    found.removeAll(dir + "/.filler");
    return found;
  }

  QTemporaryDir dir_;
  bool mounted_ = false;
};

// The new text fits nowhere: not in a temporary file, not in the old file's
// room. Whatever the way the file would have been written, it stays.
TEST_F(FullDisk, ATextThatFitsNowhereLeavesEveryOldByte) {
  const QByteArray old_text(16 * 1024, 'o');
  const QByteArray text(20 * 1024, 'n');
  const struct {
    const char* name;
    Shape shape;
  } cases[] = {{"own file", Shape::kOwnFile},
               {"250-byte name", Shape::kLongName},
               {"second hard link", Shape::kSecondLink},
               {"no free inode", Shape::kNoFreeInode},
               {"link to nothing", Shape::kLinkToNothing}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Prepare(c.shape, old_text);
    Fill(0);
    const FileState before = StateOf(path);

    EXPECT_EQ(SaveAndCatch(path, text).toStdString(), "Stream write error");

    EXPECT_EQ(StateOf(path), before);
    if (before.exists) {
      EXPECT_TRUE(ReadAll(path) == old_text) << "it holds " << ReadAll(path).size() << " bytes";
    }
    if (c.shape == Shape::kLinkToNothing) {
      EXPECT_TRUE(IsSymlink(path));
    }
    EXPECT_EQ(TemporaryFiles(dir_.path()), QStringList());
  }
}

// The temporary file never fits in these cases; the rewrite in place fits
// whenever the new text is no larger than the old file plus the room left,
// and is then done, as a plain rewrite would succeed there.
TEST_F(FullDisk, TheTextIsWrittenInPlaceWhenItFitsThere) {
  const QByteArray old_text(16 * 1024, 'o');
  const struct {
    const char* name;
    Shape shape;
    qint64 room;
    QByteArray text;
  } cases[] = {
      {"41 bytes over 16 KiB, no room", Shape::kOwnFile, 0, QByteArray(41, 'n')},
      {"20 KiB over 16 KiB, 8 KiB room", Shape::kOwnFile, 8 * 1024, QByteArray(20 * 1024, 'n')},
      {"250-byte name, no room", Shape::kLongName, 0, QByteArray(41, 'n')},
      {"second hard link, 8 KiB room", Shape::kSecondLink, 8 * 1024, QByteArray(20 * 1024, 'n')},
      {"no free inode, no room", Shape::kNoFreeInode, 0, QByteArray(16 * 1024, 'n')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Prepare(c.shape, old_text);
    Fill(c.room);
    const FileState before = StateOf(path);

    EXPECT_EQ(SaveAndCatch(path, c.text).toStdString(), "");

    EXPECT_TRUE(ReadAll(path) == c.text) << "it holds " << ReadAll(path).size() << " bytes";
    EXPECT_EQ(StateOf(path), before);
    EXPECT_EQ(TemporaryFiles(dir_.path()), QStringList());
  }
}

TEST(TrimmedErrorDescription, DropsTrailingBlanksBreaksAndFullStops) {
  const struct {
    QString given;
    QString expected;
  } cases[] = {
      {"Permission denied", "Permission denied"}, {"Access is denied.\r\n", "Access is denied"},
      {"No space left. . \n", "No space left"},   {"v1.2 is bad", "v1.2 is bad"},
      {"拒绝访问。\r\n", "拒绝访问。"},           {" .\r\n", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::TrimmedErrorDescription(c.given), c.expected) << c.given.toStdString();
}

}  // namespace
