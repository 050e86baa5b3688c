#pragma once

#include <QByteArray>
#include <QString>

namespace app {

// The saved-results file for the results pane's text: GBK, every line break
// written as CR LF, nothing added before or after (no byte-order mark, no
// final line end the pane does not hold).
QByteArray ResultsFileBytes(const QString& pane_text);

}  // namespace app
