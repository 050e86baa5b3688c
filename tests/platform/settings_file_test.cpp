#include "platform/settings_file.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "platform/application.h"
#include "platform/program_folder.h"
#include "tests/support/current_folder.h"
#include "tests/support/files.h"
#include "tests/support/kept_files.h"
#include "tests/support/unprivileged.h"

namespace {

using plovane_test::Chmod;
using plovane_test::ReadAll;
using plovane_test::StateOf;
using plovane_test::WriteAll;

mode_t ModeOf(const QString& path) { return StateOf(path).mode; }

void WriteVersion(const QString& path) {
  platform::WriteProfileString(QFile::encodeName(path), "softinfo", "ver", "220");
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.isValid()); }
  QString Path() const { return scratch_.filePath("user.ini"); }

  QTemporaryDir scratch_;
};

TEST_F(SettingsFile, ANewFileHoldsJustTheSectionAndKey) {
  WriteVersion(Path());
  EXPECT_EQ(ReadAll(Path()), "[softinfo]\nver=220\n");
}

TEST_F(SettingsFile, NamesAndValueAreWrittenAsGbkBytes) {
  platform::WriteProfileString(QFile::encodeName(Path()), "软件", "版本", "正式版");
  EXPECT_EQ(ReadAll(Path()), "[\xC8\xED\xBC\xFE]\n\xB0\xE6\xB1\xBE=\xD5\xFD\xCA\xBD\xB0\xE6\n");
}

TEST_F(SettingsFile, AnExistingFileChangesInOneLineOnly) {
  // Longer than any line buffer, ending in what would pass for the key if
  // the line were read in pieces.
  const QByteArray long_line = "note=" + QByteArray(100000, 'x') + "ver=5";
  const QByteArray nul_line = QByteArray("bin=a\0b", 7);
  struct Case {
    const char* name;
    QByteArray before;
    QByteArray after;
  } cases[] = {
      {"ver replaced among comments, odd lines, a long line, a NUL byte, CR LF and GBK text",
       "; \xC9\xE8\xD6\xC3\r\n[other]\r\nA = 1 ; note\r\n  a line without "
       "equals\r\n\r\n[softinfo]\r\nname=\xD5\xFD\r\n" +
           long_line + "\r\n" + nul_line + "\r\nver=1.0\r\nlast=y\r\n[tail]\r\nz=ver",
       "; \xC9\xE8\xD6\xC3\r\n[other]\r\nA = 1 ; note\r\n  a line without "
       "equals\r\n\r\n[softinfo]\r\nname=\xD5\xFD\r\n" +
           long_line + "\r\n" + nul_line + "\r\nver=220\r\nlast=y\r\n[tail]\r\nz=ver"},
      {"names match whatever their case and the blanks around them; the key's own spelling stays",
       "[ SoftInfo ] ; c\r\n\tVER = 1.0\r\n", "[ SoftInfo ] ; c\r\n\tVER = 220\r\n"},
      {"a bare key takes the value", "[softinfo]\nver\nx=1\n", "[softinfo]\nver=220\nx=1\n"},
      {"only the first of two keys, as Windows reads the first", "[softinfo]\nver=1\nver=2\n",
       "[softinfo]\nver=220\nver=2\n"},
      {"only the first of two sections, as Windows reads the first",
       "[softinfo]\na=1\n[x]\n[softinfo]\nver=2\n",
       "[softinfo]\na=1\nver=220\n[x]\n[softinfo]\nver=2\n"},
      {"keys before any section and commented keys do not count", "ver=0\n[softinfo]\n;ver=1\n",
       "ver=0\n[softinfo]\nver=220\n;ver=1\n"},
      {"key added after the section's last key, before what leads to the next section",
       "[softinfo]\r\na=1\r\n\r\n; the next one\r\n[x]\r\nver=2\r\n",
       "[softinfo]\r\na=1\r\nver=220\r\n\r\n; the next one\r\n[x]\r\nver=2\r\n"},
      {"key added to a section without keys", "[softinfo]\n[x]\n", "[softinfo]\nver=220\n[x]\n"},
      {"a value on the last line without a line end", "[softinfo]\nver=1", "[softinfo]\nver=220"},
      {"key added after a last line without a line end", "[softinfo]\r\na=1",
       "[softinfo]\r\na=1\r\nver=220\r\n"},
      {"section added in the file's line ends", "[x]\r\nver=2",
       "[x]\r\nver=2\r\n[softinfo]\r\nver=220\r\n"},
      {"an unfinished section line is no section", "[softinfo\nver=1\n",
       "[softinfo\nver=1\n[softinfo]\nver=220\n"},
      {"an empty file", "", "[softinfo]\nver=220\n"},
  };
  for (const auto& c : cases) {
    WriteAll(Path(), c.before);
    Chmod(Path(), 0640);
    WriteVersion(Path());
    EXPECT_EQ(ReadAll(Path()), c.after) << c.name;
    EXPECT_EQ(ModeOf(Path()), 0640u) << c.name;
  }
}

TEST_F(SettingsFile, AFolderWhoseNameIsNotUtf8IsWrittenIn) {
  const QByteArray path = plovane_test::MakeGbkFolder(scratch_.path()) + "/user.ini";
  platform::WriteProfileString(path, "softinfo", "ver", "220");
  EXPECT_EQ(plovane_test::ReadNative(path), "[softinfo]\nver=220\n");
}

TEST_F(SettingsFile, TheBytesOfADoubleByteCharacterAreNotFolded) {
  // 丄 and 乤 differ only in a second byte that reads "A" or "a".
  WriteAll(Path(), "[\x81\x41]\r\nk=1\r\n");
  platform::WriteProfileString(QFile::encodeName(Path()), "乤", "k", "2");
  EXPECT_EQ(ReadAll(Path()), "[\x81\x41]\r\nk=1\r\n[\x81\x61]\r\nk=2\r\n");
}

TEST_F(SettingsFile, AFileThatHoldsTheValueIsLeftAlone) {
  const QByteArray content = "[softinfo]\r\nver=220\r\n";
  WriteAll(Path(), content);
  const plovane_test::FileState before = StateOf(Path());
  WriteVersion(Path());
  EXPECT_EQ(ReadAll(Path()), content);
  EXPECT_EQ(StateOf(Path()), before);
}

class SettingsFileKeeps : public ::testing::TestWithParam<plovane_test::KeptCase> {};

TEST_P(SettingsFileKeeps, LinksOwnerAndModeAsTheyWere) {
  plovane_test::ExpectWriteKeepsTheFile(
      GetParam(),
      [](const QString& path) {
        try {
          WriteVersion(path);
        } catch (const platform::Error& error) {
          return QString::fromUtf8(error.what());
        }
        return QString();
      },
      "[softinfo]\r\nver=220\r\n");
}

INSTANTIATE_TEST_SUITE_P(RealFiles, SettingsFileKeeps,
                         ::testing::ValuesIn(plovane_test::KeptCases("user.ini",
                                                                     "[softinfo]\r\nver=1\r\n")),
                         plovane_test::KeptCaseName);

TEST_F(SettingsFile, AFileOrFolderTheUserMayNotWriteRaisesAndStaysUnchanged) {
  const QByteArray other = "[softinfo]\nver=1.0.0\n[other]\nkey=value\n";
  const QByteArray current = "[softinfo]\nver=220\n[other]\nkey=value\n";
  struct Case {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;  // 0: no file
    QByteArray content;
  } cases[] = {
      {"read-only file", 0777, 0444, other},
      {"read-only file that holds the value already", 0777, 0444, current},
      {"unreadable file", 0777, 0222, other},
      {"read-only folder, no file", 0555, 0, {}},
  };
  Chmod(scratch_.path(), 0755);
  const QString folder = scratch_.filePath("program");
  const QString path = folder + "/user.ini";
  for (const auto& c : cases) {
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkdir(folder));
    if (c.fileMode != 0) {
      WriteAll(path, c.content);
      Chmod(path, c.fileMode);
    }
    Chmod(folder, c.folderMode);

    std::string error = "(none)";
    {
      plovane_test::UnprivilegedScope unprivileged;
      try {
        WriteVersion(path);
      } catch (const platform::Error& raised) {
        error = raised.what();
      }
    }

    Chmod(folder, 0777);
    EXPECT_EQ(error, ("Unable to write to " + path).toStdString()) << c.name;
    if (c.fileMode != 0) {
      EXPECT_EQ(ModeOf(path), c.fileMode) << c.name;
      Chmod(path, 0644);
      EXPECT_EQ(ReadAll(path), c.content) << c.name;
    } else {
      EXPECT_FALSE(QFile::exists(path)) << c.name;
    }
  }
}

TEST(WriteUserSetting, WritesUserIniInTheProgramsFolderNotTheCurrentOne) {
  const QString path = QFile::decodeName(platform::ProgramFolder() + "user.ini");
  QFile::remove(path);
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  {
    plovane_test::CurrentFolderScope moved(elsewhere.path());
    platform::WriteUserSetting("softinfo", "ver", "220");
  }
  EXPECT_EQ(ReadAll(path), "[softinfo]\nver=220\n");
  EXPECT_FALSE(QFile::exists(elsewhere.filePath("user.ini")));
  QFile::remove(path);
}

}  // namespace
