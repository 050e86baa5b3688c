#pragma once

#include <QString>

class QWidget;

// The main window's web pane. Only navigation is used, so the window sees
// the browser through this one operation; tests put a recorder in its place.
class WebPane {
 public:
  virtual ~WebPane() = default;

  // The widget that shows the page; the window places it in its work area
  // and owns it from then on.
  virtual QWidget* Widget() = 0;

  // Starts loading `address` and returns without waiting for the page.
  // An address may come without a scheme (a bare host name).
  virtual void Navigate(const QString& address) = 0;
};
