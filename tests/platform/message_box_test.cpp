#include "platform/message_box.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "platform/application.h"
#include "platform/qt_application.h"
#include "tests/support/modal_watch.h"
#include "tests/support/stand_ins.h"

namespace {

enum class Act { Esc, Enter, CloseWindow, ClickNo };

struct SeenBox {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString caption;
  QString text;
  QStringList buttons;
  QString default_button;
  QWidget* owner = nullptr;
  bool forcedShut = false;  // still open after every act: the test failed
};

// Shows a box through the program's application object and acts on it as a
// user would, recording what the box looked like.
platform::MessageBoxAnswer AnswerBox(platform::MessageBoxKind kind, const std::vector<Act>& acts,
                                     SeenBox& seen, QWidget* main_window = nullptr) {
  bool acted = false;
  plovane_test::ModalWatch watch([&](QDialog* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (!box || acted) return;
    acted = true;
    seen.icon = box->icon();
    seen.caption = box->windowTitle();
    seen.text = box->text();
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    seen.default_button = box->defaultButton() ? box->defaultButton()->text() : QString();
    seen.owner = box->parentWidget();
    for (Act act : acts) {
      switch (act) {
        case Act::Esc:
          QTest::keyClick(box, Qt::Key_Escape);
          break;
        case Act::Enter:
          QTest::keyClick(box, Qt::Key_Return);
          break;
        case Act::CloseWindow:
          box->close();
          break;
        case Act::ClickNo:
          box->button(QMessageBox::No)->click();
          break;
      }
    }
    if (box->isVisible()) {
      seen.forcedShut = true;
      box->done(QMessageBox::Cancel);
    }
  });
  platform::QtApplication app;
  app.SetMainWindow(main_window);
  return app.MessageBox("Plovane.txt 已存在，要替换它吗？", "Okrimo", kind);
}

using platform::MessageBoxAnswer;
using platform::MessageBoxKind;

struct BoxCase {
  const char* name;
  MessageBoxKind kind;
  std::vector<Act> acts;
  MessageBoxAnswer answer;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxAnswers : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxAnswers, AnswerAsOnWindows) {
  SeenBox seen;
  EXPECT_EQ(AnswerBox(GetParam().kind, GetParam().acts, seen), GetParam().answer);
  EXPECT_FALSE(seen.forcedShut);
  EXPECT_EQ(seen.caption, "Okrimo");
  EXPECT_EQ(seen.text, "Plovane.txt 已存在，要替换它吗？");
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxAnswers,
    ::testing::Values(
        BoxCase{"ErrorEsc", MessageBoxKind::kError, {Act::Esc}, MessageBoxAnswer::kOk},
        BoxCase{"ErrorEnter", MessageBoxKind::kError, {Act::Enter}, MessageBoxAnswer::kOk},
        BoxCase{
            "QuestionEnterIsYes", MessageBoxKind::kQuestion, {Act::Enter}, MessageBoxAnswer::kYes},
        BoxCase{"QuestionNo", MessageBoxKind::kQuestion, {Act::ClickNo}, MessageBoxAnswer::kNo},
        BoxCase{"QuestionIgnoresEsc",
                MessageBoxKind::kQuestion,
                {Act::Esc, Act::Enter},
                MessageBoxAnswer::kYes},
        BoxCase{"QuestionIgnoresClose",
                MessageBoxKind::kQuestion,
                {Act::CloseWindow, Act::Enter},
                MessageBoxAnswer::kYes}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(MessageBox, KindPicksIconAndChineseButtonsWithTheFirstAsDefault) {
  struct Case {
    const char* name;
    MessageBoxKind kind;
    QMessageBox::Icon icon;
    QStringList buttons;
  } cases[] = {
      {"error", MessageBoxKind::kError, QMessageBox::Critical, {"确定"}},
      {"question", MessageBoxKind::kQuestion, QMessageBox::Question, {"是(&Y)", "否(&N)"}},
  };
  for (const auto& c : cases) {
    SeenBox seen;
    AnswerBox(c.kind, {Act::Enter}, seen);
    EXPECT_EQ(seen.icon, c.icon) << c.name;
    EXPECT_EQ(seen.buttons, c.buttons) << c.name;
    EXPECT_EQ(seen.default_button, c.buttons.front()) << c.name;
  }
}

TEST(MessageBox, StaysAboveAWindowKeptOnTop) {
  QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  splash.resize(100, 50);
  splash.show();
  // A splash takes no focus on a real desktop; the offscreen one gives it.
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  SeenBox seen;
  AnswerBox(MessageBoxKind::kError, {Act::Enter}, seen);
  EXPECT_EQ(seen.owner, &splash);
}

// Right after a dialog has closed X leaves no window active, as when a
// failed save's box comes up: the box still belongs to the main window, and
// the keyboard goes back there once it has closed.
TEST(MessageBox, WithNoWindowActiveBelongsToTheMainWindowAndGivesItTheFocusBack) {
  QWidget main_window;
  main_window.resize(200, 100);
  main_window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);

  SeenBox seen;
  AnswerBox(MessageBoxKind::kError, {Act::Enter}, seen, &main_window);

  EXPECT_EQ(seen.owner, &main_window);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&main_window));
}

}  // namespace
