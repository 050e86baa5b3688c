#pragma once

#include <QString>

#include <vector>

#include "platform/application.h"

namespace plovane_test {

// An application object that records its message boxes instead of showing
// them. It is installed for as long as it lives and then puts the previous
// one back.
class RecordingApplication : public platform::Application {
 public:
  struct Box {
    QString text;
    QString caption;
    unsigned flags;
  };

  RecordingApplication() : previous_(&platform::App()) { platform::InstallApplication(this); }
  ~RecordingApplication() override { platform::InstallApplication(previous_); }
  RecordingApplication(const RecordingApplication&) = delete;
  RecordingApplication& operator=(const RecordingApplication&) = delete;

  QString Title() const override { return title_; }
  void SetTitle(const QString& title) override { title_ = title; }
  int MessageBox(const QString& text, const QString& caption, unsigned flags) override {
    if (!failure.isEmpty()) {
      const QString message = failure;
      failure.clear();
      throw platform::Error(message);
    }
    boxes.push_back({text, caption, flags});
    return answer;
  }

  std::vector<Box> boxes;
  int answer = platform::IDOK;  // the button every box answers with
  QString failure;              // when set, the next box fails with this message instead

 private:
  platform::Application* previous_;
  QString title_;
};

// The recorder, titled as the program titles its application object.
struct InstalledRecorder {
  InstalledRecorder() { app.SetTitle(QStringLiteral("Okrimo - Plovane")); }
  RecordingApplication app;
};

}  // namespace plovane_test
