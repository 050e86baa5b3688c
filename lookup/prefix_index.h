#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "lookup/directory_list.h"
#include "lookup/search_precision.h"

namespace lookup {

// Finds the lines that a pass of one precision matches without visiting the
// whole list. A typed number is digits only, so at precision n only lines
// whose first n bytes are ASCII digits can match; for each precision the
// index keeps those lines' numeric prefixes sorted, ties in list order.
// Works for any line order, duplicates, non-digit keys and short lines.
class PrefixIndex {
 public:
  PrefixIndex() = default;
  explicit PrefixIndex(const DirectoryList& directory);

  // The number of lines of the list it was built from.
  std::size_t LineCount() const { return line_count_; }

  // Indices of the lines whose first `precision` bytes equal the number's
  // first `precision` bytes, ascending (list order). `precision` lies in
  // kLowestPrecision..kHighestPrecision; a number with a non-digit among its
  // first `precision` bytes, or shorter than that, matches nothing.
  std::span<const std::uint32_t> Matches(std::string_view number, SearchPrecision precision) const;

 private:
  // Lines with at least n leading digits, sorted by the value of those n
  // digits, then by index: `prefixes[k]` belongs to line `lines[k]`.
  struct Level {
    std::vector<std::uint64_t> prefixes;
    std::vector<std::uint32_t> lines;
  };
  static constexpr int kLevels = kHighestPrecision - kLowestPrecision + 1;

  std::size_t line_count_ = 0;
  Level levels_[kLevels];
};

}  // namespace lookup
