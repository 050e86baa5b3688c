// How the web pane turns the addresses it is given into what it loads.
#include <gtest/gtest.h>

#include "app/web_engine_pane.h"

namespace {

TEST(WebEnginePaneAddress, BareHostIsTakenAsHttp) {
  struct Case {
    QString address;
    QString url;
  };
  const Case cases[] = {
      {QStringLiteral("www.okrimo.example"), QStringLiteral("http://www.okrimo.example")},
      {QStringLiteral("city.example.org"), QStringLiteral("http://city.example.org")},
      {QStringLiteral("http://www.okrimo.example/page"), QStringLiteral("http://www.okrimo.example/page")},
      {QStringLiteral("https://secure.example/"), QStringLiteral("https://secure.example/")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddressToUrl(c.address).toString(), c.url) << c.address.toStdString();
  }
}

}  // namespace
