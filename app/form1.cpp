#include "app/form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QResource>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include "app/about_box.h"
#include "app/directory_store.h"
#include "app/gbk_length_validator.h"
#include "app/gbk_pane_text.h"
#include "app/link_settings.h"
#include "app/web_pane.h"
#include "app/window_fonts.h"
#include "build_config.h"
#include "lookup/number_lookup.h"
#include "platform/application.h"
#include "platform/gbk_text.h"
#include "platform/settings_file.h"
#include "ui_form1.h"

namespace app {

namespace {

constexpr int kNumberFieldMaxBytes = 12;
constexpr int kLeft = 380;  // outer frame position
constexpr int kTop = 188;
constexpr int kClientWidth = 809;
constexpr int kClientHeight = 552;  // below the menu bar
constexpr int kStatusBarHeight = 19;
constexpr int kHintPanelWidth = 200;
constexpr int kPrecisionPanelWidth = 120;

const char kDirectoryResource[] = ":/directory/numbers.gbk";

// The directory's GBK text as the resource holds it, without a copy when it
// is stored uncompressed.
QByteArray DirectoryResourceText() {
  QResource resource(QString::fromLatin1(kDirectoryResource));
  if (!resource.isValid()) {
    throw platform::Error(QStringLiteral("Resource not found: ") +
                          QString::fromLatin1(kDirectoryResource));
  }
  if (resource.compressionAlgorithm() == QResource::NoCompression) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                   static_cast<qsizetype>(resource.size()));
  }
  return resource.uncompressedData();
}

// The menus and the status bar keep the desktop's own font, as menus and
// status bars of the desktop do, while the rest of the window uses 宋体.
QFont DesktopFont() {
  const QFont desktop = QApplication::font();
  QFont font;
  font.setFamilies(desktop.families().isEmpty() ? QStringList{desktop.family()}
                                                : desktop.families());
  font.setPointSizeF(desktop.pointSizeF() > 0 ? desktop.pointSizeF() : 9);
  return font;
}

// Ends the application's message loop. exit() rather than quit(): quit()
// first asks every window to close, and the exit command must leave the
// main window as it is.
void EndMessageLoop() {
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

QLabel* AddStatusPanel(QStatusBar* bar, const char* name, int width, int stretch) {
  auto* panel = new QLabel(bar);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setMinimumWidth(width);
  if (stretch == 0) panel->setFixedWidth(width);
  panel->setFrameStyle(QFrame::Panel |
                       QFrame::Sunken);  // the panels' edges, as a status bar draws them
  panel->setContentsMargins(2, 0, 2, 0);
  bar->addWidget(panel, stretch);
  return panel;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::TForm1>()) {
  // The window font first, so that every component built from the form
  // data inherits it.
  setFont(app::SongFont(12));
  ui_->setupUi(this);
  SetUpFonts();
  SetUpMenus();
  SetUpNumberField();
  SetUpResultsPane();
  SetUpStatusBar();
  SetUpWebPane();
  SetUpGeometry();
  SetUpInitialFocus();
  BindEvents();
  // The window's creation handler: its errors are reported, and the window
  // is completed all the same.
  platform::RunHandler([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::SetUpFonts() {
  ui_->Label1->setFont(app::SongFont(14, true));
  ui_->telEdit->setFont(app::NumberFieldFont(24));
  ui_->Label1->adjustSize();
  ui_->Label2->adjustSize();
  ui_->MainMenu1->setFont(DesktopFont());
  ui_->StatusBar1->setFont(DesktopFont());
}

void TForm1::SetUpMenus() {
  // A caption of "-" makes a menu item a separator, as in the form data's
  // menus; Qt needs the flag set on the action itself.
  for (QAction* action : findChildren<QAction*>()) {
    if (action->text() == QLatin1String("-")) {
      action->setSeparator(true);
      action->setText(QString());  // a separator with a text is drawn as a titled section
    }
  }
  ui_->net1->setText(app::links::CitySiteCaption());
  ui_->net2->setText(app::links::HomePageCaption());
}

void TForm1::SetUpNumberField() {
  ui_->telEdit->setValidator(new GbkLengthValidator(kNumberFieldMaxBytes, ui_->telEdit));
}

void TForm1::SetUpResultsPane() { app::KeepPaneTextInGbk(ui_->Memo1); }

void TForm1::SetUpStatusBar() {
  QStatusBar* status = ui_->StatusBar1;
  status->setFixedHeight(kStatusBarHeight);
  hint_panel_ = AddStatusPanel(status, "StatusPanel0", kHintPanelWidth, 0);
  // The last panel reaches to the right edge, as a status bar's last part does.
  precision_panel_ = AddStatusPanel(status, "StatusPanel1", kPrecisionPanelWidth, 1);
  precision_panel_->setText(QStringLiteral("当前搜索精度：低"));
}

void TForm1::SetUpWebPane() {
  web_ = MakeWebPane();
  QWidget* view = web_->Widget();
  ui_->Web->layout()->addWidget(view);
  ui_->Web->setFocusProxy(view);
}

void TForm1::SetUpGeometry() {
  // Client area as the layout was drawn; the menu bar comes on top of it.
  resize(kClientWidth, kClientHeight + ui_->MainMenu1->sizeHint().height());
  move(kLeft, kTop);
}

void TForm1::SetUpInitialFocus() {
  // No control is named as the active one: the results pane, first in the
  // tab order, gets the focus when the window first becomes active.
  ui_->Memo1->setFocus(Qt::OtherFocusReason);
}

void TForm1::BindEvents() {
  // Every event runs its handler through the application's error handler,
  // so no error ever escapes into the event loop.
  const auto bind = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
    connect(sender, signal, this,
            [this, handler] { platform::RunHandler([this, handler] { (this->*handler)(); }); });
  };
  bind(ui_->ToolButton1, &QToolButton::clicked, &TForm1::ToolButton1Click);
  bind(ui_->ToolButton9, &QToolButton::clicked, &TForm1::ToolButton9Click);
  bind(ui_->ToolButton4, &QToolButton::clicked, &TForm1::ToolButton4Click);
  bind(ui_->ToolButton3, &QToolButton::clicked, &TForm1::ToolButton3Click);
  bind(ui_->ToolButton2, &QToolButton::clicked, &TForm1::ToolButton2Click);
  bind(ui_->ToolButton12, &QToolButton::clicked, &TForm1::N7Click);
  bind(ui_->N6, &QAction::triggered, &TForm1::ToolButton4Click);
  bind(ui_->N11, &QAction::triggered, &TForm1::N11Click);
  bind(ui_->net1, &QAction::triggered, &TForm1::net1Click);
  bind(ui_->net2, &QAction::triggered, &TForm1::net2Click);
  bind(ui_->N24, &QAction::triggered, &TForm1::N24Click);
  bind(ui_->N23, &QAction::triggered, &TForm1::N23Click);
  bind(ui_->N22, &QAction::triggered, &TForm1::N22Click);
  bind(ui_->N7, &QAction::triggered, &TForm1::N7Click);
  // Qt flips a checkable action's mark before reporting the click; the
  // handler owns the mark, so the flip is undone first.
  connect(ui_->N10, &QAction::triggered, this, [this](bool checked) {
    ui_->N10->setChecked(!checked);
    platform::RunHandler([this] { N10Click(); });
  });
}

bool TForm1::event(QEvent* event) {
  // Hints go to the first status panel only; the second keeps the precision.
  if (event->type() == QEvent::StatusTip && hint_panel_) {
    hint_panel_->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

bool TForm1::focusNextPrevChild(bool next) {
  // Tab goes round results pane, number field, web pane. The browser view
  // makes its inner widgets only while loading, outside any order set
  // beforehand, so the round is kept here.
  QWidget* const panes[] = {ui_->Memo1, ui_->telEdit, ui_->Web};
  const QWidget* focus = QApplication::focusWidget();
  for (int i = 0; i < 3; ++i) {
    if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus))) {
      panes[(i + (next ? 1 : 2)) % 3]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return QMainWindow::focusNextPrevChild(next);
}

void TForm1::closeEvent(QCloseEvent* event) {
  platform::RunHandler([this] { FormClose(); });
  event->accept();
  // Closing the main window ends the application.
  EndMessageLoop();
}

// ---- lookup::LookupWindow ----

std::string TForm1::TypedText() const { return platform::ToGbk(ui_->telEdit->text()); }

void TForm1::ShowError(std::string_view text, std::string_view caption) {
  platform::App().MessageBox(platform::FromGbk(text), platform::FromGbk(caption),
                             platform::MessageBoxKind::kError);
}

void TForm1::FocusNumberField() {
  ui_->telEdit->setFocus(Qt::OtherFocusReason);
  ui_->telEdit->selectAll();  // the field selects its text whenever it is entered
}

void TForm1::SetRunButtonEnabled(bool enabled) { ui_->ToolButton1->setEnabled(enabled); }

bool TForm1::AutoAdjustPrecision() const { return ui_->N10->isChecked(); }

void TForm1::AppendLine(std::string_view line) {
  // A new last line: after a text that is empty or ends in a line break the
  // line comes with its own break; otherwise a break goes before it.
  QTextDocument* document = ui_->Memo1->document();
  const bool at_line_start = document->lastBlock().length() <= 1;
  const QString text = platform::FromGbk(line);
  QTextCursor cursor(document);
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(at_line_start ? text + QLatin1Char('\n') : QLatin1Char('\n') + text);
}

void TForm1::SetPrecisionText(std::string_view text) {
  precision_panel_->setText(platform::FromGbk(text));
}

// ---- handlers ----

void TForm1::FormCreate() {
  app::BuildDirectory(DirectoryResourceText());
  platform::WriteUserSetting(QStringLiteral("softinfo"), QStringLiteral("ver"),
                             QStringLiteral(PLOVANE_SETTINGS_VERSION));
  web_->Navigate(app::links::HomeHost());
}

void TForm1::FormClose() { app::ReleaseDirectory(); }

void TForm1::N11Click() {
  // Ends the message loop without closing the window: FormClose does not run.
  EndMessageLoop();
}

void TForm1::ToolButton1Click() {
  if (const app::LoadedDirectory* directory = app::CurrentDirectory()) {
    lookup::RunLookup(*this, directory->list, &directory->Index());
    return;
  }
  // After the window has been closed, or when the list could not be built,
  // there is nothing to search, but a wrong number is refused all the same.
  lookup::CheckTypedNumber(*this);
}

void TForm1::N10Click() { ui_->N10->setChecked(!ui_->N10->isChecked()); }

void TForm1::ToolButton3Click() {
  if (ui_->ToolButton3->isChecked()) {
    ui_->Memo1->lower();
  } else {
    ui_->Web->lower();
  }
}

void TForm1::N7Click() {
  if (AboutBox) AboutBox->ShowModalBox();
}

}  // namespace app
