#include "platform/file_exists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/current_folder.h"
#include "tests/support/files.h"

namespace {

using plovane_test::CurrentFolderScope;

TEST(FileExists, OnlyAFileOfThatNameCounts) {
  QTemporaryDir dir;
  QDir folder(dir.path());
  QFile(folder.filePath("file.exe")).open(QIODevice::WriteOnly);
  folder.mkdir("folder.exe");
  QFile::link(folder.filePath("file.exe"), folder.filePath("link.exe"));
  QFile::link(folder.filePath("gone.exe"), folder.filePath("dangling.exe"));

  const struct {
    const char* name;
    bool exists;
  } cases[] = {{"file.exe", true},
               {"link.exe", true},
               {"folder.exe", false},
               {"missing.exe", false},
               {"dangling.exe", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FileExists(folder.filePath(c.name)), c.exists) << c.name;
  }
}

TEST(FileExists, ARelativeNameFollowsTheCurrentFolder) {
  QTemporaryDir with_file;
  QTemporaryDir without_file;
  QFile(QDir(with_file.path()).filePath("feedback.exe")).open(QIODevice::WriteOnly);
  const QByteArray gbk_folder = plovane_test::MakeGbkFolder(with_file.path());
  std::fclose(std::fopen(gbk_folder + "/feedback.exe", "w"));

  {
    CurrentFolderScope in(with_file.path());
    EXPECT_TRUE(platform::FileExists("feedback.exe"));
  }
  {
    CurrentFolderScope in(gbk_folder);
    EXPECT_TRUE(platform::FileExists("feedback.exe")) << "in a folder whose name is not UTF-8";
  }
  {
    CurrentFolderScope in(without_file.path());
    EXPECT_FALSE(platform::FileExists("feedback.exe"));
  }
}

}  // namespace
