// Saving and clearing the results pane from the main window: real pane,
// real files; only the user's choice in the save dialog is scripted.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <optional>

#include "app/directory_store.h"
#include "platform/gbk_text.h"
#include "platform/save_dialog.h"
#include "tests/app/form1_support.h"
#include "tests/support/save_failures.h"
#include "tests/support/stand_ins.h"

namespace plovane_test {
namespace {

using namespace plovane_test;

class ResultsCommandsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    BuildWindow();
  }

  QPlainTextEdit* Memo() const { return Find<QPlainTextEdit>("Memo1"); }

  void ClickSave() { QTest::mouseClick(Find<QToolButton>("ToolButton4"), Qt::LeftButton); }

  // Saves through the toolbar button into `path`, confirmed with the text entry.
  void SaveAs(const QString& path) {
    user_.answers.push_back(platform::SaveChoice{path, 1});
    ClickSave();
  }

  // Types at the end of the pane, as a user does; "\n" is the Enter key.
  void TypeIntoPane(const QString& text) {
    Memo()->moveCursor(QTextCursor::End);
    for (const QChar c : text) {
      if (c == u'\n') {
        QTest::keyClick(Memo(), Qt::Key_Return);
      } else {
        QTest::sendKeyEvent(QTest::Click, Memo(), Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }

  // Runs a lookup of the number that starts with the key of the first
  // directory line; returns the lines it added, as GBK with CR LF each.
  QByteArray RunLookupAndExpectedBytes() {
    std::string number;
    for (char c : app::CurrentDirectory()->list[0]) {
      if (c < '0' || c > '9' || number.size() == 11) break;
      number += c;
    }
    number.resize(11, '0');
    const CoreLookup core = RunCoreLookup(number, true);
    TypeNumberAndRun(QString::fromLatin1(number));
    QByteArray bytes;
    for (const QString& line : core.lines) bytes += platform::ToGbkBytes(line) + "\r\n";
    return bytes;
  }

  ScriptedSaveUser user_;
  QTemporaryDir files_;
};

TEST_F(ResultsCommandsTest, SavesThePaneAsGbkWithCrLfAndNothingAdded) {
  const struct {
    const char* name;
    bool lookup;
    const char* typed;     // typed after the lookup, Enter as "\n"
    QByteArray typed_gbk;  // what the typed part adds to the file
  } cases[] = {
      {"empty pane", false, "", ""},
      {"lookup lines only", true, "", ""},
      {"lookup lines, then a typed line without a break", true, "备注 note",
       "\xB1\xB8\xD7\xA2 note"},
      {"typed lines ending in a break", false, "a\nb\n", "a\r\nb\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Memo()->clear();
    const QByteArray lookup_bytes = c.lookup ? RunLookupAndExpectedBytes() : QByteArray();
    TypeIntoPane(QString::fromUtf8(c.typed));
    const QString path = files_.filePath(QString::fromLatin1(c.name).replace(u' ', u'_'));
    WriteAll(path, QByteArray(8000, 'o'));  // an older, longer file of that name

    SaveAs(path);

    EXPECT_EQ(ReadAll(path), lookup_bytes + c.typed_gbk);
    if (c.lookup && !*c.typed) {
      EXPECT_TRUE(ReadAll(path).endsWith("\r\n"));
    }
    EXPECT_TRUE(recorder_.app.boxes.empty());
  }
}

TEST_F(ResultsCommandsTest, ALineCutInsideACharacterIsSavedAsShown) {
  // A lookup line cut at 100 bytes may end in the first byte of a
  // double-byte character; the pane shows it without that byte.
  form_->AppendLine("cut\xB9\xE3\xB8");
  const QString path = files_.filePath("cut.txt");

  SaveAs(path);

  EXPECT_EQ(Memo1Text(), QStringLiteral("cut广\n"));
  EXPECT_EQ(ReadAll(path), platform::ToGbkBytes(Memo1Text()).replace("\n", "\r\n"));
  EXPECT_EQ(ReadAll(path), "cut\xB9\xE3\r\n");
}

TEST_F(ResultsCommandsTest, TheDialogOffersTheLastSavedFileAndEntryAndNothingOnCancel) {
  Memo()->setPlainText("first");
  const QString plain_name = files_.filePath("results");  // typed without extension
  user_.answers = {platform::SaveChoice{plain_name, 2}, std::nullopt,
                   platform::SaveChoice{plain_name, 2}};

  ClickSave();
  Memo()->setPlainText("second");
  Find<QAction>("N6")->trigger();  // cancelled
  ClickSave();                     // the same file again, replaced

  ASSERT_EQ(user_.offers.size(), 3u);
  const QStringList filters = {QStringLiteral("文本文档(*.txt)"), QStringLiteral("所有文件 (*)")};
  const std::pair<QString, int> offered[] = {{"Plovane.txt", 1}, {plain_name, 2}, {plain_name, 2}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(user_.offers[i].file_name, offered[i].first) << i;
    EXPECT_EQ(user_.offers[i].filter_index, offered[i].second) << i;
    EXPECT_EQ(user_.offers[i].name_filters, filters) << i;
  }
  EXPECT_EQ(ReadAll(plain_name), "second");
  EXPECT_EQ(QDir(files_.path()).entryList(QDir::Files), QStringList({"results"}))
      << "an extension was added";
  EXPECT_EQ(Memo1Text(), "second");
  EXPECT_TRUE(recorder_.app.boxes.empty());
}

class SaveFailureTest : public ResultsCommandsTest,
                        public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(SaveFailureTest, ShowsTheErrorAndKeepsTheOldFileAndThePath) {
  SharedScratchDir dir;
  const QString path = GetParam().prepare(dir.path());
  const bool had_old_file = QFileInfo::exists(path);
  const QString pane = QString::fromLatin1(LongText());
  Memo()->setPlainText(pane);

  {
    UnprivilegedScope unprivileged;
    std::optional<FileSizeLimitScope> limit;
    if (GetParam().size_limited) limit.emplace(kFileSizeLimit);
    SaveAs(path);
  }

  ASSERT_EQ(recorder_.app.boxes.size(), 1u);
  EXPECT_EQ(recorder_.app.boxes[0].text, GetParam().message(path) + u'.');
  EXPECT_EQ(recorder_.app.boxes[0].caption, "Okrimo - Plovane");
  EXPECT_EQ(recorder_.app.boxes[0].kind, platform::MessageBoxKind::kError);
  if (had_old_file) {
    EXPECT_EQ(ReadAll(path), kOldBytes);
  } else {
    EXPECT_FALSE(QFileInfo::exists(path));
  }
  EXPECT_EQ(HiddenFilesBelow(dir.path()), QStringList()) << "a temporary file was left behind";
  EXPECT_EQ(Memo1Text(), pane);
  EXPECT_EQ(form_->SaveFile().FileName(), path);
}

INSTANTIATE_TEST_SUITE_P(RealFiles, SaveFailureTest, ::testing::ValuesIn(SaveFailures()),
                         SaveFailureName);

class ClearCommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    BuildWindow();
  }
};

TEST_F(ClearCommandTest, EmptiesThePaneOnlyWhenTheAnswerIsYes) {
  const struct {
    const char* name;
    platform::MessageBoxAnswer answer;
    bool emptied;
  } cases[] = {{"yes", platform::MessageBoxAnswer::kYes, true},
               {"no", platform::MessageBoxAnswer::kNo, false},
               {"closed", platform::MessageBoxAnswer::kClosed, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_.app.boxes.clear();
    recorder_.app.answer = c.answer;
    TypeNumberAndRun("13800000000");
    Find<QPlainTextEdit>("Memo1")->appendPlainText(QStringLiteral("typed"));
    const QString pane = Memo1Text();
    const QString precision = PrecisionPanelText();
    const QString number = Find<QLineEdit>("telEdit")->text();
    const int tag = form_->Tag();
    const QString front = FrontPane();

    QTest::mouseClick(Find<QToolButton>("ToolButton9"), Qt::LeftButton);

    ASSERT_EQ(recorder_.app.boxes.size(), 1u);
    EXPECT_EQ(recorder_.app.boxes[0].text, "确认清空搜索结果？");
    EXPECT_EQ(recorder_.app.boxes[0].caption, "Okrimo");
    EXPECT_EQ(recorder_.app.boxes[0].kind, platform::MessageBoxKind::kQuestion);
    EXPECT_EQ(Memo1Text(), c.emptied ? QString() : pane);
    EXPECT_EQ(PrecisionPanelText(), precision);
    EXPECT_EQ(Find<QLineEdit>("telEdit")->text(), number);
    EXPECT_EQ(form_->Tag(), tag);
    EXPECT_EQ(FrontPane(), front);
  }
}

TEST_F(ClearCommandTest, AsksEvenWhenThePaneIsEmpty) {
  recorder_.app.answer = platform::MessageBoxAnswer::kNo;
  QTest::mouseClick(Find<QToolButton>("ToolButton9"), Qt::LeftButton);
  EXPECT_EQ(recorder_.app.boxes.size(), 1u);
}

}  // namespace
}  // namespace plovane_test
