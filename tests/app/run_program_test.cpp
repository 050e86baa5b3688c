// A start-up that fails while the windows are built, outside FormCreate.
#include "app/run_program.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "app/about_box.h"
#include "app/form2.h"
#include "app/web_pane.h"
#include "platform/application.h"
#include "platform/stand_ins.h"
#include "tests/support/stand_ins.h"

namespace {

// Making the main window's web pane fails with `failure`.
class FailingWebPanes : public app::WebPaneMaker {
 public:
  explicit FailingWebPanes(std::function<void()> failure) : failure_(std::move(failure)) {}
  std::unique_ptr<app::WebPane> Make() override {
    failure_();
    return nullptr;
  }

 private:
  std::function<void()> failure_;
  platform::Installed<app::WebPaneMaker> installed_{*this};
};

TEST(RunProgram, ShowsAnErrorThatEndsTheStartUpAsTheErrorHandlerDoesAndEndsWithOne) {
  const struct {
    const char* name;
    std::function<void()> failure;
    QString shown;
  } cases[] = {
      {"platform error",
       [] { throw platform::Error("Cannot load the web engine module: libQt6WebEngineCore.so.6"); },
       "Cannot load the web engine module: libQt6WebEngineCore.so.6."},
      {"message that ends in a bracket",
       [] { throw std::runtime_error("无法读取窗体数据 (form1)"); }, "无法读取窗体数据 (form1)"},
      {"anything else", [] { throw 42; }, "Unknown error."},
  };
  for (const auto& c : cases) {
    plovane_test::RecordingApplication recorder;  // untitled: the start-up titles it
    QTemporaryDir folder;
    plovane_test::SettingsFileAt settings(folder.filePath(QStringLiteral("user.ini")));
    FailingWebPanes web_panes(c.failure);
    std::unique_ptr<app::TForm2> splash;

    EXPECT_EQ(app::RunProgram(*qApp, splash), 1) << c.name;

    ASSERT_EQ(recorder.boxes.size(), 1u) << c.name;
    EXPECT_EQ(recorder.boxes[0].text, c.shown) << c.name;
    EXPECT_EQ(recorder.boxes[0].caption, "Okrimo - Plovane") << c.name;
    EXPECT_EQ(recorder.boxes[0].kind, platform::MessageBoxKind::kError) << c.name;
    // The splash stays up until the process ends; no about box was made.
    ASSERT_NE(splash, nullptr) << c.name;
    EXPECT_TRUE(splash->isVisible()) << c.name;
    EXPECT_EQ(app::AboutBox, nullptr) << c.name;
  }
}

}  // namespace
