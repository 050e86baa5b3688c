#include "platform/shell_execute.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/support/current_folder.h"
#include "tests/support/files.h"
#include "tests/support/stand_ins.h"

namespace {

// Stands in for the user's browser, mail program and file opener.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QByteArray> uris;

 public slots:
  void open(const QUrl& url) { uris << url.toEncoded(); }
};

class DesktopShellTest : public ::testing::Test {
 protected:
  static constexpr const char* kSchemes[] = {"mailto", "http", "file"};

  void SetUp() override {
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, &recorder_, "open");
  }
  void TearDown() override {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
  }

  UrlRecorder recorder_;
  platform::DesktopShell shell_;
};

TEST_F(DesktopShellTest, MailLinksReachTheDesktopAsUtf8Uris) {
  shell_.Execute(nullptr, "mailto:contact@okrimo.example?subject=Plovane\xB7\xB4\xC0\xA1",
                 platform::ShowCommand::kNormal);

  EXPECT_EQ(recorder_.uris,
            QList<QByteArray>({"mailto:contact@okrimo.example?subject=Plovane%E5%8F%8D%E9%A6%88"}));
}

TEST_F(DesktopShellTest, WebAddressesReachTheDesktopAsTheyStand) {
  shell_.Execute(nullptr, "http://www.okrimo.example", platform::ShowCommand::kMaximized);

  EXPECT_EQ(recorder_.uris, QList<QByteArray>({"http://www.okrimo.example"}));
}

TEST_F(DesktopShellTest, AFileThatIsNotAProgramGoesToItsDefaultProgram) {
  QTemporaryDir dir;
  QFile document(QDir(dir.path()).filePath("feedback.exe"));
  ASSERT_TRUE(document.open(QIODevice::WriteOnly));
  document.close();
  plovane_test::CurrentFolderScope in(dir.path());

  shell_.Execute(nullptr, "feedback.exe", platform::ShowCommand::kNormal);

  EXPECT_EQ(recorder_.uris,
            QList<QByteArray>({QUrl::fromLocalFile(document.fileName()).toEncoded()}));
}

TEST_F(DesktopShellTest, TheAddressOfAFileKeepsAFolderNameThatIsNotUtf8) {
  QTemporaryDir dir;
  const QByteArray folder = plovane_test::MakeGbkFolder(dir.path());
  std::fclose(std::fopen(folder + "/feedback.exe", "w"));
  plovane_test::CurrentFolderScope in(folder);

  shell_.Execute(nullptr, "feedback.exe", platform::ShowCommand::kNormal);

  const QByteArray expected =
      "file://" + QUrl::toPercentEncoding(dir.path(), "/") + "/%B5%E7%BB%B0/feedback.exe";
  EXPECT_EQ(recorder_.uris, QList<QByteArray>({expected}));
}

TEST(ShellExecute, GoesToTheInstalledShellWhileItLives) {
  QWidget owner;
  {
    plovane_test::RecordingShell recorder;
    platform::ShellExecute(&owner, "http://a.example", platform::ShowCommand::kMaximized);
    EXPECT_EQ(recorder.calls,
              std::vector<plovane_test::RecordingShell::Call>(
                  {{&owner, "http://a.example", platform::ShowCommand::kMaximized}}));
  }
  EXPECT_NE(dynamic_cast<platform::DesktopShell*>(&platform::CurrentShell()), nullptr);
}

TEST(HasUrlScheme, TellsAddressesFromFileNames) {
  const struct {
    const char* text;
    bool scheme;
  } cases[] = {{"http://www.okrimo.example", true},
               {"mailto:a@b.example", true},
               {"svn+ssh://h/x", true},
               {"feedback.exe", false},
               {"./mailto:x", false},
               {"c:feedback.exe", false},
               {"/usr/bin/x", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(platform::HasUrlScheme(c.text), c.scheme) << c.text;
}

}  // namespace

#include "shell_execute_test.moc"
