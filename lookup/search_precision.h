#pragma once

#include <cstddef>

namespace lookup {

// SearchPrecision: how many leading bytes of the typed number one pass
// compares. A lookup starts at the typed length (11 or 12) with auto-adjust
// on, at the lowest precision with it off, and goes down by one per pass
// that found nothing.
using SearchPrecision = int;

inline constexpr SearchPrecision kLowestPrecision = 6;
inline constexpr SearchPrecision kHighestPrecision = 12;

inline SearchPrecision FirstPrecision(std::size_t typed_length, bool auto_adjust) {
  return auto_adjust ? static_cast<SearchPrecision>(typed_length) : kLowestPrecision;
}

}  // namespace lookup
