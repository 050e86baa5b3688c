#pragma once

#include <string>
#include <string_view>

namespace lookup {

// What a lookup needs of the main window, and nothing more. Every text is
// GBK bytes. The main window implements it; tests implement it with a recorder.
class LookupWindow {
 public:
  virtual ~LookupWindow() = default;

  // The number field's whole text (telEdit.Text).
  virtual std::string TypedText() const = 0;
  // Modal message box; returns when the user has closed it.
  virtual void ShowMessage(std::string_view text, std::string_view caption, unsigned flags) = 0;
  // Gives the keyboard focus to the number field.
  virtual void FocusNumberField() = 0;
  // ToolButton1.Enabled.
  virtual void SetRunButtonEnabled(bool enabled) = 0;
  // N10.Checked: auto-adjust precision.
  virtual bool AutoAdjustPrecision() const = 0;
  // Memo1.Lines.Add: the line becomes the new last line of the results pane.
  virtual void AppendLine(std::string_view line) = 0;
  // StatusBar1.Panels[1].Text.
  virtual void SetPrecisionText(std::string_view text) = 0;
  // The window's Tag, used as the found flag.
  virtual int FoundFlag() const = 0;
  virtual void SetFoundFlag(int flag) = 0;
};

}  // namespace lookup
