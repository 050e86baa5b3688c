#include "platform/gbk_text.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <limits>
#include <memory>

#include "platform/application.h"

namespace platform {
namespace {

// ICU's "GBK" is code page 936 as Windows maps it (windows-936-2000), the
// user-defined areas going to the private-use area; Qt's decoder reaches
// the same table through ICU.
constexpr const char* kCodePage = "GBK";

// ICU's own substitute callback skips default-ignorable characters instead
// of substituting them, so "0101234567" + U+200B + "8" would come out as
// eleven digits. This one substitutes every character without a mapping,
// and a lone surrogate too.
void SubstituteEveryUnmapped(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                             UChar32, UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close and clone need nothing
  *status = U_ZERO_ERROR;
  ucnv_cbFromUWriteSub(args, 0, status);
}

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenEncoder() {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(kCodePage, &status));
  if (U_SUCCESS(status)) {
    // No best-fit guesses: what code page 936 lacks is "?", not a look-alike.
    ucnv_setFallback(converter.get(), false);
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    ucnv_setFromUCallBack(converter.get(), SubstituteEveryUnmapped, nullptr, nullptr, nullptr,
                          &status);
  }
  if (U_FAILURE(status)) {
    throw Error(QStringLiteral("Cannot set up the GBK converter: ") +
                QString::fromLatin1(u_errorName(status)));
  }
  return converter;
}

// Opened once per thread: the field's length check converts at every key.
UConverter* Encoder() {
  thread_local const Converter encoder = OpenEncoder();
  return encoder.get();
}

}  // namespace

QString FromGbk(std::string_view bytes) {
  // The decoder keeps state between calls: a lead byte at the very end waits
  // there for its second byte, which never comes, so it is not shown.
  QStringDecoder decoder(kCodePage);
  return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToGbk(const QString& text) {
  if (text.isEmpty()) return std::string();
  if (text.size() > std::numeric_limits<int32_t>::max() / 2) {
    throw Error(QStringLiteral("The text is too long to convert to GBK"));
  }
  // A UTF-16 unit never takes more than two bytes in code page 936.
  std::string bytes(static_cast<std::size_t>(text.size()) * 2, '\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_fromUChars(
      Encoder(), bytes.data(), static_cast<int32_t>(bytes.size()),
      reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) {
    throw Error(QStringLiteral("Cannot convert the text to GBK: ") +
                QString::fromLatin1(u_errorName(status)));
  }
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

QByteArray ToGbkBytes(const QString& text) { return QByteArray::fromStdString(ToGbk(text)); }

QString RoundTripGbk(const QString& text) { return FromGbk(ToGbk(text)); }

int GbkLength(const QString& text) { return static_cast<int>(ToGbk(text).size()); }

}  // namespace platform
