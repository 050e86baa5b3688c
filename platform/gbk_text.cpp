#include "platform/gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {
namespace {

// Qt's converter knows "GBK" through ICU, whose table maps the user-defined
// areas to the private-use area as code page 936 does.
constexpr const char* kCodePage = "GBK";

bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// The bytes without a lone lead byte at the end. Second bytes share the
// lead bytes' range, so the pairing is followed from the start.
std::string_view WithoutTrailingLeadByte(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (!IsLeadByte(static_cast<unsigned char>(bytes[i]))) {
      ++i;
    } else if (i + 1 < bytes.size()) {
      i += 2;
    } else {
      return bytes.substr(0, i);
    }
  }
  return bytes;
}

}  // namespace

QString FromGbk(std::string_view bytes) {
  const std::string_view whole = WithoutTrailingLeadByte(bytes);
  QStringDecoder decoder(kCodePage);
  return decoder(QByteArrayView(whole.data(), static_cast<qsizetype>(whole.size())));
}

std::string ToGbk(const QString& text) {
  QStringEncoder encoder(kCodePage);
  const QByteArray bytes = encoder(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

int GbkLength(const QString& text) { return static_cast<int>(ToGbk(text).size()); }

}  // namespace platform
