#pragma once

// Stand-ins for the platform's roles (platform/stand_ins.h). Each one takes
// its role when it is made and gives it back when it goes, so a test that
// fails or throws half-way leaves the real one in place for the next.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <ostream>
#include <vector>

#include "platform/application.h"
#include "platform/save_dialog.h"
#include "platform/settings_file.h"
#include "platform/shell_execute.h"
#include "platform/stand_ins.h"

class QWidget;

// Readable failure output for the platform's enums.
namespace platform {

inline void PrintTo(MessageBoxKind kind, std::ostream* out) {
  *out << (kind == MessageBoxKind::kQuestion ? "question box" : "error box");
}

inline void PrintTo(MessageBoxAnswer answer, std::ostream* out) {
  switch (answer) {
    case MessageBoxAnswer::kOk:
      *out << "OK";
      return;
    case MessageBoxAnswer::kYes:
      *out << "Yes";
      return;
    case MessageBoxAnswer::kNo:
      *out << "No";
      return;
    case MessageBoxAnswer::kClosed:
      *out << "closed";
      return;
  }
}

inline void PrintTo(ShowCommand show, std::ostream* out) {
  *out << (show == ShowCommand::kMaximized ? "maximized" : "normal");
}

}  // namespace platform

namespace plovane_test {

// An application object that records its message boxes instead of showing
// them, and answers each with `answer`.
class RecordingApplication : public platform::Application {
 public:
  struct Box {
    QString text;
    QString caption;
    platform::MessageBoxKind kind;
  };

  QString Title() const override { return title_; }
  void SetTitle(const QString& title) override { title_ = title; }
  platform::MessageBoxAnswer MessageBox(const QString& text, const QString& caption,
                                        platform::MessageBoxKind kind) override {
    if (!failure.isEmpty()) {
      const QString message = failure;
      failure.clear();
      throw platform::Error(message);
    }
    boxes.push_back({text, caption, kind});
    return answer;
  }
  void SetMainWindow(QWidget* window) override { main_window = window; }

  std::vector<Box> boxes;
  platform::MessageBoxAnswer answer = platform::MessageBoxAnswer::kOk;
  QString failure;  // when set, the next box fails with this message instead
  QWidget* main_window = nullptr;

 private:
  QString title_;
  platform::Installed<platform::Application> installed_{*this};
};

// The recorder, titled as the program titles its application object.
struct InstalledRecorder {
  InstalledRecorder() { app.SetTitle(QStringLiteral("Okrimo - Plovane")); }
  RecordingApplication app;
};

// A shell that records what it is asked to open instead of opening it.
class RecordingShell : public platform::Shell {
 public:
  struct Call {
    const QWidget* owner;
    QByteArray file_or_link;
    platform::ShowCommand show;
    bool operator==(const Call&) const = default;
  };

  void Execute(QWidget* owner, const QByteArray& file_or_link,
               platform::ShowCommand show) override {
    calls.push_back({owner, file_or_link, show});
  }

  std::vector<Call> calls;

 private:
  platform::Installed<platform::Shell> installed_{*this};
};

inline void PrintTo(const RecordingShell::Call& call, std::ostream* out) {
  *out << "{owner " << call.owner << ", \"" << call.file_or_link.toStdString() << "\", ";
  platform::PrintTo(call.show, out);
  *out << '}';
}

// The user in front of the save dialog: answers from a script, in order,
// and cancels once the script has run out; remembers what each dialog
// offered.
class ScriptedSaveUser : public platform::SaveChooser {
 public:
  std::optional<platform::SaveChoice> Choose(QWidget*,
                                             const platform::SaveRequest& request) override {
    offers.push_back(request);
    return offers.size() <= answers.size() ? answers[offers.size() - 1] : std::nullopt;
  }

  std::vector<std::optional<platform::SaveChoice>> answers;
  std::vector<platform::SaveRequest> offers;

 private:
  platform::Installed<platform::SaveChooser> installed_{*this};
};

// Keeps the program's settings in the file at `path` instead of user.ini
// in the program's folder.
class SettingsFileAt : public platform::UserSettings {
 public:
  explicit SettingsFileAt(QString file = {}) : path(std::move(file)) {}

  void Write(const QString& section, const QString& key, const QString& value) override {
    platform::WriteProfileString(QFile::encodeName(path), section, key, value);
  }

  QString path;

 private:
  platform::Installed<platform::UserSettings> installed_{*this};
};

}  // namespace plovane_test
