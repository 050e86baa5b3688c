#include "lookup/prefix_index.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace lookup {
namespace {

// Twelve digits fit well within 64 bits; for a fixed count of digits the
// value orders and identifies them exactly as their bytes would.
static_assert(kHighestPrecision <= 19);

// The count of ASCII digits at the start of `text`, up to `limit`.
int LeadingDigits(std::string_view text, int limit) {
  int count = 0;
  while (count < limit && count < static_cast<int>(text.size()) &&
         static_cast<unsigned char>(text[count] - '0') < 10) {
    ++count;
  }
  return count;
}

}  // namespace

PrefixIndex::PrefixIndex(const DirectoryList& directory) : line_count_(directory.Count()) {
  if (line_count_ > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("too many directory lines to index");
  }
  // Each line joins every level up to its count of leading digits. Counting
  // first lets every level be allocated once at its final size.
  std::vector<std::uint8_t> digits(line_count_);
  std::size_t level_sizes[kLevels] = {};
  for (std::size_t i = 0; i < line_count_; ++i) {
    digits[i] = static_cast<std::uint8_t>(LeadingDigits(directory[i], kHighestPrecision));
    for (int n = kLowestPrecision; n <= digits[i]; ++n) ++level_sizes[n - kLowestPrecision];
  }
  for (int k = 0; k < kLevels; ++k) {
    levels_[k].prefixes.reserve(level_sizes[k]);
    levels_[k].lines.reserve(level_sizes[k]);
  }
  // Lines come in list order, so ties stay in list order.
  for (std::uint32_t i = 0; i < line_count_; ++i) {
    const std::string_view line = directory[i];
    std::uint64_t value = 0;
    for (int n = 1; n <= digits[i]; ++n) {
      value = value * 10 + static_cast<unsigned>(line[n - 1] - '0');
      if (n < kLowestPrecision) continue;
      Level& level = levels_[n - kLowestPrecision];
      level.prefixes.push_back(value);
      level.lines.push_back(i);
    }
  }
  for (Level& level : levels_) {
    // A directory sorted by its bytes is already in prefix order.
    if (std::is_sorted(level.prefixes.begin(), level.prefixes.end())) continue;
    std::vector<std::uint32_t> order(level.prefixes.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return level.prefixes[a] < level.prefixes[b];
    });
    Level sorted;
    sorted.prefixes.reserve(order.size());
    sorted.lines.reserve(order.size());
    for (std::uint32_t k : order) {
      sorted.prefixes.push_back(level.prefixes[k]);
      sorted.lines.push_back(level.lines[k]);
    }
    level = std::move(sorted);
  }
}

std::span<const std::uint32_t> PrefixIndex::Matches(std::string_view number,
                                                    SearchPrecision precision) const {
  if (precision < kLowestPrecision || precision > kHighestPrecision) {
    throw std::out_of_range("search precision outside 6..12");
  }
  if (LeadingDigits(number, precision) < precision) return {};
  std::uint64_t value = 0;
  for (int n = 0; n < precision; ++n) value = value * 10 + static_cast<unsigned>(number[n] - '0');

  const Level& level = levels_[precision - kLowestPrecision];
  const auto [first, last] = std::equal_range(level.prefixes.begin(), level.prefixes.end(), value);
  const auto begin = static_cast<std::size_t>(first - level.prefixes.begin());
  const auto end = static_cast<std::size_t>(last - level.prefixes.begin());
  return std::span<const std::uint32_t>(level.lines).subspan(begin, end - begin);
}

}  // namespace lookup
