#include "platform/program_folder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/current_folder.h"

namespace {

TEST(ProgramFolder, IsTheExecutablesFolderWhateverTheCurrentDirectory) {
  const QString expected = QCoreApplication::applicationDirPath() + "/";
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  plovane_test::CurrentFolderScope moved(elsewhere.path());
  EXPECT_EQ(QFile::decodeName(platform::ProgramFolder()), expected);
}

}  // namespace
