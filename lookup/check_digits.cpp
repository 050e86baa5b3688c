#include "lookup/check_digits.h"

#include <cstddef>

namespace lookup {

bool CheckDigits(std::string_view text, int n) {
  if (n < 0 || text.size() != static_cast<std::size_t>(n)) return false;
  for (char c : text) {
    // Unsigned wrap-around leaves only 0x30..0x39 below 10.
    if (static_cast<unsigned char>(c - '0') >= 10) return false;
  }
  return true;
}

}  // namespace lookup
