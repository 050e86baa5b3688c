#pragma once

#include <QString>

#include <string>
#include <string_view>

// The program's texts are 8-bit strings in code page 936 (GBK); the windows
// show QString. These convert between the two.
namespace platform {

// GBK bytes to text. A lead byte left without its second byte at the very
// end (a byte-counted cut through a double-byte character) is dropped, so
// half a character is neither shown nor saved.
QString FromGbk(std::string_view bytes);

// Text to GBK bytes; a character that code page 936 lacks becomes "?".
std::string ToGbk(const QString& text);

// The length of the text in GBK bytes, as the program counts lengths.
int GbkLength(const QString& text);

}  // namespace platform
