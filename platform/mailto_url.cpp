#include "platform/mailto_url.h"

#include <QByteArray>
#include <QStringList>

namespace platform {
namespace {

constexpr QLatin1StringView kScheme{"mailto:"};

// Characters an address may carry unencoded in a mailto URI besides the
// unreserved ones.
const QByteArray kAddressSafe = "!$'()*+,;=:@";

QByteArray EncodeField(const QString& field) {
  const qsizetype equals = field.indexOf(u'=');
  if (equals < 0) return QUrl::toPercentEncoding(field);
  return QUrl::toPercentEncoding(field.left(equals)) + '=' +
         QUrl::toPercentEncoding(field.mid(equals + 1));
}

}  // namespace

QUrl MailtoUrl(const QString& link) {
  QString rest = link.startsWith(kScheme, Qt::CaseInsensitive) ? link.mid(kScheme.size()) : link;
  const qsizetype question = rest.indexOf(u'?');
  const QString address = question < 0 ? rest : rest.left(question);

  QByteArray uri = "mailto:" + QUrl::toPercentEncoding(address, kAddressSafe);
  if (question >= 0) {
    QByteArrayList fields;
    for (const QString& field : rest.mid(question + 1).split(u'&')) fields << EncodeField(field);
    uri += '?' + fields.join('&');
  }
  return QUrl::fromEncoded(uri, QUrl::StrictMode);
}

}  // namespace platform
