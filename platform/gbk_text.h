#pragma once

#include <QByteArray>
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

// Text to GBK bytes: the one place where the windows' text becomes the
// program's. Every character that code page 936 lacks becomes "?", one byte,
// as Windows' conversion to the ANSI code page makes it; invisible ones
// (zero-width spaces and joiners, soft hyphens, byte-order marks, variation
// selectors) and a broken surrogate half included. Nothing is dropped, and
// nothing that code page 936 holds is changed.
std::string ToGbk(const QString& text);

// ToGbk, as the bytes that files and the shell take.
QByteArray ToGbkBytes(const QString& text);

// The text as it comes back from GBK: every character that code page 936
// lacks is "?", every other one stays. This is what a text shows once it
// has been saved as GBK.
QString RoundTripGbk(const QString& text);

// The length of the text in GBK bytes, as the program counts lengths.
int GbkLength(const QString& text);

}  // namespace platform
