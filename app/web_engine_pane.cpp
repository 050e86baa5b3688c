#include "app/web_engine_pane.h"

#include <QWebEngineView>

WebEnginePane::WebEnginePane() : view_(new QWebEngineView) {}

QWidget* WebEnginePane::Widget() { return view_; }

void WebEnginePane::Navigate(const QString& address) { view_->load(AddressToUrl(address)); }

QUrl AddressToUrl(const QString& address) { return QUrl::fromUserInput(address); }
