#include "platform/text_file_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>


#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/application.h"
#include "tests/support/save_failures.h"

namespace {

using namespace test_support;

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
    [](const auto& info) { return std::string(info.param.name); });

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

TEST(TrimmedErrorDescription, DropsTrailingBlanksBreaksAndFullStops) {
  const struct {
    QString given;
    QString expected;
  } cases[] = {
      {"Permission denied", "Permission denied"},
      {"Access is denied.\r\n", "Access is denied"},
      {"No space left. . \n", "No space left"},
      {"v1.2 is bad", "v1.2 is bad"},
      {"拒绝访问。\r\n", "拒绝访问。"},
      {" .\r\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::TrimmedErrorDescription(c.given), c.expected) << c.given.toStdString();
}

}  // namespace
