// The feedback button: looks for feedback.exe in the current folder of the
// moment and starts it there, or says that it is missing.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdio>

#include <sys/stat.h>

#include "platform/shell_execute.h"
#include "tests/app/form1_support.h"
#include "tests/support/current_folder.h"
#include "tests/support/files.h"
#include "tests/support/stand_ins.h"

namespace plovane_test {
namespace {

using plovane_test::CurrentFolderScope;
using plovane_test::RecordingShell;

class FeedbackCommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    BuildWindow();
  }

  void ClickFeedback() { QTest::mouseClick(Find<QToolButton>("ToolButton2"), Qt::LeftButton); }

  // Puts into `folder` a feedback.exe that adds the folder it runs in and
  // its number of arguments to `log`, one line per run.
  // The folder is in the file system's bytes, which need not be UTF-8.
  static void PlaceFeedbackProgram(const QByteArray& folder, const QString& log) {
    const QByteArray path = folder + "/feedback.exe";
    const QByteArray script =
        "#!/bin/sh\nprintf '%s %s\\n' \"$(pwd -P)\" \"$#\" >> '" + QFile::encodeName(log) + "'\n";
    FILE* program = std::fopen(path.constData(), "w");
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(std::fwrite(script.constData(), 1, script.size(), program), script.size());
    ASSERT_EQ(std::fclose(program), 0);
    ASSERT_EQ(::chmod(path.constData(), 0755), 0);
  }
  static void PlaceFeedbackProgram(const QString& folder, const QString& log) {
    PlaceFeedbackProgram(QFile::encodeName(folder), log);
  }

  static QStringList LogLines(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

  void ExpectMissingBox() {
    ASSERT_EQ(recorder_.app.boxes.size(), 1u);
    EXPECT_EQ(recorder_.app.boxes[0].text, "系统找不到反馈程序，请重新安装Okrimo。");
    EXPECT_EQ(recorder_.app.boxes[0].caption, "Okrimo");
    EXPECT_EQ(recorder_.app.boxes[0].kind, platform::MessageBoxKind::kError);
  }
};

TEST_F(FeedbackCommandTest, StartsOnlyAFileOfThatNameInTheCurrentFolder) {
  enum class Entry { kNone, kFolder, kFile };  // what the folder holds under that name
  const struct {
    const char* name;
    Entry entry;
    bool started;
  } cases[] = {{"no entry", Entry::kNone, false},
               {"a folder", Entry::kFolder, false},
               {"a file", Entry::kFile, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    if (c.entry == Entry::kFolder) QDir(folder.path()).mkdir("feedback.exe");
    if (c.entry == Entry::kFile)
      QFile(QDir(folder.path()).filePath("feedback.exe")).open(QIODevice::WriteOnly);
    CurrentFolderScope in(folder.path());
    RecordingShell shell;
    recorder_.app.boxes.clear();

    ClickFeedback();

    if (c.started) {
      EXPECT_EQ(shell.calls, std::vector<RecordingShell::Call>(
                                 {{form_.get(), "feedback.exe", platform::ShowCommand::kNormal}}));
      EXPECT_TRUE(recorder_.app.boxes.empty());
    } else {
      EXPECT_TRUE(shell.calls.empty());
      ExpectMissingBox();
    }
  }
}

TEST_F(FeedbackCommandTest, RunsTheProgramOfTheCurrentFolderAtEachClickWithoutArguments) {
  QTemporaryDir without, with, logs;
  const QString log = logs.filePath("runs.log");
  PlaceFeedbackProgram(with.path(), log);

  // The window was built elsewhere; the folder changes after the start.
  CurrentFolderScope in(without.path());
  ClickFeedback();
  ExpectMissingBox();

  QDir::setCurrent(with.path());
  ClickFeedback();
  ClickFeedback();  // a second instance, not a check for a running one

  const QString expected = QDir(with.path()).canonicalPath() + QStringLiteral(" 0");
  EXPECT_TRUE(QTest::qWaitFor([&] { return LogLines(log).size() >= 2; }, 10000));
  EXPECT_EQ(LogLines(log), QStringList({expected, expected}));
  EXPECT_EQ(recorder_.app.boxes.size(), 1u);
}

TEST_F(FeedbackCommandTest, RunsTheProgramInAFolderWhoseNameIsNotUtf8) {
  QTemporaryDir parent, logs;
  const QString log = logs.filePath("runs.log");
  const QByteArray folder = MakeGbkFolder(QDir(parent.path()).canonicalPath());
  PlaceFeedbackProgram(folder, log);
  CurrentFolderScope in(folder);

  ClickFeedback();

  EXPECT_TRUE(QTest::qWaitFor([&] { return !LogLines(log).isEmpty(); }, 10000));
  EXPECT_EQ(ReadAll(log), folder + " 0\n");
  EXPECT_TRUE(recorder_.app.boxes.empty());
}

}  // namespace
}  // namespace plovane_test
