#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// Turns a mail link written the Windows way, with its header values as plain
// text ("mailto:a@b.example?subject=Plovane反馈"), into a proper URI whose
// header values are percent-encoded UTF-8, the form that Linux mail programs
// read. The address part and the field names are kept as they stand.
QUrl MailtoUrl(const QString& link);

}  // namespace platform
