#pragma once

#include <QString>

#include <vector>

#include "platform/application.h"

// An application object that records its message boxes instead of showing
// them, installed for as long as it lives.
class RecordingApplication : public platform::Application {
 public:
  struct Box {
    QString text;
    QString caption;
    unsigned flags;
  };

  RecordingApplication() { platform::InstallApplication(this); }
  ~RecordingApplication() override { platform::InstallApplication(nullptr); }

  QString Title() const override { return title_; }
  void SetTitle(const QString& title) override { title_ = title; }
  int MessageBox(const QString& text, const QString& caption, unsigned flags) override {
    boxes.push_back({text, caption, flags});
    return platform::IDOK;
  }

  std::vector<Box> boxes;

 private:
  QString title_;
};
