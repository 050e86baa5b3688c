#pragma once

#include <string_view>

namespace lookup {

// True when `text` is exactly `n` bytes long and every byte is an ASCII digit
// ("0" to "9"). Works on bytes: each byte of a GBK double-byte character
// fails, so does a blank, a sign or a full-width digit; nothing is trimmed.
// A negative `n` fails for every text. The empty text with n = 0 passes:
// it has the required length and no byte that could fail.
bool CheckDigits(std::string_view text, int n);

}  // namespace lookup
