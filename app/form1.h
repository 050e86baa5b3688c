#pragma once

#include <QMainWindow>

#include <memory>

#include "app/web_pane.h"
#include "lookup/lookup_window.h"
#include "platform/save_dialog.h"

class QCloseEvent;
class QLabel;

namespace Ui {
class TForm1;
}

namespace app {

// The main window: number field, toolbar, menus, results and web panes and
// status bar. Its layout is the form data resources/forms/form1.ui; every
// component keeps its designer name as its objectName. The lookup reaches
// the window only through lookup::LookupWindow.
class TForm1 : public QMainWindow, public lookup::LookupWindow {
  Q_OBJECT

 public:
  // Builds the window from its form data and runs FormCreate, whose errors
  // go to the application's error handler without stopping the creation.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // SaveFile, the save dialog of the results pane.
  platform::SaveDialog& SaveFile() { return save_file_; }

  // The window's Tag: the found flag of a lookup, 0 at creation.
  int Tag() const { return tag_; }

  // lookup::LookupWindow
  std::string TypedText() const override;
  void ShowError(std::string_view text, std::string_view caption) override;
  void FocusNumberField() override;
  void SetRunButtonEnabled(bool enabled) override;
  bool AutoAdjustPrecision() const override;
  void AppendLine(std::string_view line) override;
  void SetPrecisionText(std::string_view text) override;
  int FoundFlag() const override { return tag_; }
  void SetFoundFlag(int flag) override { tag_ = flag; }

 public slots:
  // The published handlers, bound to their events in the constructor; each
  // is named after the form's component that raises it (menus read here in
  // English: 文件 File, 选项 Options, 帮助 Help).

  // Help > About and the about button: shows the about box, modal.
  void N7Click();
  // File > Exit: ends the message loop and leaves the window as it is.
  void N11Click();
  // On creation: builds the directory list, writes user.ini, loads the home page.
  void FormCreate();
  // Help > Advertising: opens a mail to the contact address, subject "Okrimo广告合作".
  void N24Click();
  // Help > Contact us: opens a mail to the contact address, subject "Plovane反馈".
  void N23Click();
  // Help > Official site: asks, then opens the home page in the browser.
  void N22Click();
  // Feedback button: starts feedback.exe from the current folder, or says it is missing.
  void ToolButton2Click();
  // Run button: checks the typed number and lists where it belongs.
  void ToolButton1Click();
  // On close: releases the directory list.
  void FormClose();
  // Clear button: asks, then empties the results pane.
  void ToolButton9Click();
  // Save button and File > Save as: writes the results pane to a chosen file.
  void ToolButton4Click();
  // Options > the city site: opens the one-city sibling product's site in the browser.
  void net1Click();
  // Options > Auto-adjust precision: turns the option on or off.
  void N10Click();
  // Web button, a toggle: the web pane in front while it is down, else the results.
  void ToolButton3Click();
  // Options > the home page: opens the maker's home page in the browser.
  void net2Click();

 protected:
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The steps that complete the window after its form data is loaded, in
  // the order the constructor takes them.
  void SetUpFonts();
  void SetUpMenus();
  void SetUpNumberField();
  void SetUpResultsPane();
  void SetUpStatusBar();
  void SetUpWebPane();
  void SetUpGeometry();
  void SetUpInitialFocus();
  void BindEvents();

  std::unique_ptr<Ui::TForm1> ui_;
  std::unique_ptr<WebPane> web_;
  QLabel* hint_panel_ = nullptr;       // StatusBar1.Panels[0]
  QLabel* precision_panel_ = nullptr;  // StatusBar1.Panels[1]
  int tag_ = 0;
  // SaveFile as the form data sets it; no other setting differs from the default.
  platform::SaveDialog save_file_{this, QStringLiteral("Plovane.txt"),
                                  QStringLiteral("文本文档(*.txt)|*.txt|所有文件|*.*")};
};

}  // namespace app
