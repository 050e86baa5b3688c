#include "app/results_text.h"

#include "platform/gbk_text.h"

namespace app {

QByteArray ResultsFileBytes(const QString& pane_text) {
  // The pane's plain text separates lines with LF alone.
  QString text = pane_text;
  text.replace(QLatin1Char('\n'), QLatin1StringView("\r\n"));
  return platform::ToGbkBytes(text);
}

}  // namespace app
