#pragma once

#include <QUrl>

#include "app/web_pane.h"

class QWebEngineView;

// The real web pane: a Chromium view that shows the page inside the window.
class WebEnginePane final : public WebPane {
 public:
  WebEnginePane();

  QWidget* Widget() override;
  void Navigate(const QString& address) override;

 private:
  QWebEngineView* view_;  // owned by the window once placed
};

// A bare host name such as "www.example.com" is taken as an http address,
// the way a browser's address bar takes it; full addresses pass unchanged.
QUrl AddressToUrl(const QString& address);
