#include "platform/settings_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/application.h"
#include "platform/program_folder.h"
#include "tests/support/current_folder.h"

namespace {

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

mode_t ModeOf(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

void WriteVersion(const QString& path) { platform::WriteProfileString(path, "softinfo", "ver", "220"); }

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.isValid()); }
  QString Path() const { return scratch_.filePath("user.ini"); }

  QTemporaryDir scratch_;
};

TEST_F(SettingsFile, ANewFileHoldsJustTheSectionAndKey) {
  WriteVersion(Path());
  EXPECT_EQ(ReadBytes(Path()), "[softinfo]\nver=220\n");
}

TEST_F(SettingsFile, NamesAndValueAreWrittenAsGbkBytes) {
  platform::WriteProfileString(Path(), "软件", "版本", "正式版");
  EXPECT_EQ(ReadBytes(Path()), "[\xC8\xED\xBC\xFE]\n\xB0\xE6\xB1\xBE=\xD5\xFD\xCA\xBD\xB0\xE6\n");
}

TEST_F(SettingsFile, AnExistingFileKeepsEveryOtherLineByteForByte) {
  // The longest line the writer carries whole; it ends in what would pass for
  // the key if the line were read in pieces.
  const QByteArray longest = "note=" + QByteArray(500, 'x') + "ver=5\n";
  ASSERT_EQ(longest.size(), 511);
  struct Case {
    const char* name;
    QByteArray before;
    QByteArray after;
  } cases[] = {
      {"ver replaced among comments, odd lines, CR LF and GBK text",
       "; \xC9\xE8\xD6\xC3\r\n[other]\r\nA = 1 ; note\r\n  a line without equals\r\n\r\n[SoftInfo]\r\nname=\xD5\xFD\r\n"
       + longest + "ver=1.0\r\nlast=y\r\n[tail]\r\nz=ver",
       "; \xC9\xE8\xD6\xC3\r\n[other]\r\nA = 1 ; note\r\n  a line without equals\r\n\r\n[SoftInfo]\r\nname=\xD5\xFD\r\n"
       + longest + "ver=220\nlast=y\r\n[tail]\r\nz=ver"},
      {"key added to its section", "[softinfo]\nother=1\n[x]\nver=2\n", "[softinfo]\nother=1\nver=220\n[x]\nver=2\n"},
      {"section added", "[x]\nver=2", "[x]\nver=2\n[softinfo]\nver=220\n"},
  };
  for (const auto& c : cases) {
    WriteBytes(Path(), c.before);
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0640), 0);
    WriteVersion(Path());
    EXPECT_EQ(ReadBytes(Path()), c.after) << c.name;
    EXPECT_EQ(ModeOf(Path()), 0640u) << c.name;
  }
}

TEST_F(SettingsFile, RefusesAFileWhoseLinesItCouldNotCarryOver) {
  struct Case {
    const char* name;
    QByteArray content;
  } cases[] = {
      {"line longer than the writer's buffer", "[softinfo]\nnote=" + QByteArray(501, 'x') + "ver=5\n"},
      {"NUL byte", QByteArray("[softinfo]\nnote=a") + '\0' + "b\nver=1\n"},
  };
  for (const auto& c : cases) {
    WriteBytes(Path(), c.content);
    try {
      WriteVersion(Path());
      ADD_FAILURE() << c.name << ": no error";
    } catch (const platform::Error& error) {
      EXPECT_EQ(error.what(), ("Unable to write to " + Path()).toStdString()) << c.name;
    }
    EXPECT_EQ(ReadBytes(Path()), c.content) << c.name;
  }
}

// What a write did in a child process that runs as an unprivileged user when
// this one is root, who may write anywhere.
struct ChildOutcome {
  int exitCode = -1;  // 0: written, 1: Error raised, other: the child failed
  QString error;
};

ChildOutcome RunUnprivileged(const std::function<void()>& write) {
  uid_t uid = 65534;
  gid_t gid = 65534;
  if (const passwd* nobody = ::getpwnam("nobody")) {
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
  }
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)) {
      ::_exit(2);
    }
    try {
      write();
    } catch (const platform::Error& error) {
      const ssize_t written = ::write(pipeEnds[1], error.what(), std::strlen(error.what()));
      ::_exit(written >= 0 ? 1 : 3);
    } catch (...) {
      ::_exit(4);
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  QByteArray message;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, QString::fromUtf8(message)};
}

TEST_F(SettingsFile, AFileOrFolderTheUserMayNotWriteRaisesAndStaysUnchanged) {
  // minIni writes a value of the same length in place and any other through
  // a new file that replaces the old; the contents make each case take the
  // path on which it would succeed unguarded.
  const QByteArray sameLength = "[softinfo]\nver=100\n[other]\nkey=value\n";
  const QByteArray otherLength = "[softinfo]\nver=1.0.0\n[other]\nkey=value\n";
  struct Case {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;  // 0: no file
    QByteArray content;
  } cases[] = {
      {"read-only file", 0777, 0444, otherLength},
      {"unreadable file", 0777, 0222, otherLength},
      {"read-only folder, no file", 0555, 0, {}},
      {"read-only folder, writable file", 0555, 0666, sameLength},
  };
  ASSERT_EQ(::chmod(QFile::encodeName(scratch_.path()).constData(), 0755), 0);
  const QString folder = scratch_.filePath("program");
  const QString path = folder + "/user.ini";
  for (const auto& c : cases) {
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkdir(folder));
    if (c.fileMode != 0) {
      WriteBytes(path, c.content);
      ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.fileMode), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);

    const ChildOutcome outcome = RunUnprivileged([&] { WriteVersion(path); });

    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    EXPECT_EQ(outcome.exitCode, 1) << c.name;
    EXPECT_EQ(outcome.error.toStdString(), ("Unable to write to " + path).toStdString()) << c.name;
    if (c.fileMode != 0) {
      EXPECT_EQ(ModeOf(path), c.fileMode) << c.name;
      ::chmod(QFile::encodeName(path).constData(), 0644);
      EXPECT_EQ(ReadBytes(path), c.content) << c.name;
    } else {
      EXPECT_FALSE(QFile::exists(path)) << c.name;
    }
  }
}

TEST(WriteUserSetting, WritesUserIniInTheProgramsFolderNotTheCurrentOne) {
  const QString path = platform::ProgramFolder() + "user.ini";
  QFile::remove(path);
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  {
    test_support::CurrentFolderScope moved(elsewhere.path());
    platform::WriteUserSetting("softinfo", "ver", "220");
  }
  EXPECT_EQ(ReadBytes(path), "[softinfo]\nver=220\n");
  EXPECT_FALSE(QFile::exists(elsewhere.filePath("user.ini")));
  QFile::remove(path);
}

}  // namespace
