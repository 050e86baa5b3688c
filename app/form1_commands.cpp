// The main window's commands on the results pane, its web and mail links
// and the feedback launcher.
#include <QPlainTextEdit>

#include "app/form1.h"
#include "app/link_settings.h"
#include "app/results_text.h"
#include "platform/application.h"
#include "platform/file_exists.h"
#include "platform/gbk_text.h"
#include "platform/shell_execute.h"
#include "platform/text_file_writer.h"
#include "ui_form1.h"

namespace app {

namespace {

using platform::App;

const QString kCaption = QStringLiteral("Okrimo");

bool UserSaysYes(const QString& question) {
  return App().MessageBox(question, kCaption, platform::MessageBoxKind::kQuestion) ==
         platform::MessageBoxAnswer::kYes;
}

// The subject stands in its GBK bytes, unencoded, as every text of the
// program; the desktop shell makes a proper URI of it.
QByteArray MailLink(const QString& subject) {
  return platform::ToGbkBytes(QStringLiteral("mailto:") + app::links::ContactMail() +
                              QStringLiteral("?subject=") + subject);
}

}  // namespace

void TForm1::ToolButton4Click() {
  if (!save_file_.Execute()) return;
  // The pane as it is now, lookup lines and typed text alike. Errors go to
  // the application's error handler; the dialog keeps the path that failed.
  platform::SaveTextFile(save_file_.FileName(), app::ResultsFileBytes(ui_->Memo1->toPlainText()));
}

void TForm1::ToolButton9Click() {
  if (UserSaysYes(QStringLiteral("确认清空搜索结果？"))) ui_->Memo1->clear();
}

void TForm1::N24Click() {
  platform::ShellExecute(this, MailLink(QStringLiteral("Okrimo广告合作")),
                         platform::ShowCommand::kNormal);
}

void TForm1::N23Click() {
  platform::ShellExecute(this, MailLink(QStringLiteral("Plovane反馈")),
                         platform::ShowCommand::kNormal);
}

void TForm1::N22Click() {
  if (!UserSaysYes(QStringLiteral("是否立即访问Okrimo官方网站？"))) return;
  platform::ShellExecute(this, platform::ToGbkBytes(app::links::HomePage()),
                         platform::ShowCommand::kMaximized);
}

void TForm1::net1Click() {
  platform::ShellExecute(this, platform::ToGbkBytes(app::links::CitySite()),
                         platform::ShowCommand::kMaximized);
}

void TForm1::net2Click() {
  platform::ShellExecute(this, platform::ToGbkBytes(app::links::HomePage()),
                         platform::ShowCommand::kMaximized);
}

void TForm1::ToolButton2Click() {
  // Looked for and started in the current folder as it is at this click.
  const QString program = QStringLiteral("feedback.exe");
  if (platform::FileExists(program)) {
    platform::ShellExecute(this, platform::ToGbkBytes(program), platform::ShowCommand::kNormal);
    return;
  }
  App().MessageBox(QStringLiteral("系统找不到反馈程序，请重新安装Okrimo。"), kCaption,
                   platform::MessageBoxKind::kError);
}

}  // namespace app
