#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/directory_entry.h"
#include "lookup/gbk_codec.h"
#include "lookup/search_precision.h"
#include "tests/lookup/test_directories.h"

namespace {

using lookup::DirectoryEntry;
using lookup::DirectoryList;

// Reports at most this many offending lines per test.
constexpr int kReportLimit = 10;

std::string Utf8(std::string_view gbk) {
  try {
    return lookup::GbkToUtf8(gbk);
  } catch (const lookup::GbkConversionError&) {
    return "(not GBK)";
  }
}

std::size_t LeadingDigits(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] >= '0' && line[n] <= '9') ++n;
  return n;
}

// Digits, optionally followed by a run of "*", "x", "X" or blanks; or four
// digits, "-" or "+", and digits. Spelled out by hand: GCC 12 warns inside
// <regex> (a false -Wmaybe-uninitialized) when built with the sanitizers.
bool HasAllowedKeyShape(std::string_view key) {
  const std::size_t digits = LeadingDigits(key);
  if (digits == 0) return false;
  const std::string_view rest = key.substr(digits);
  if (rest.empty()) return true;
  if (digits == 4 && (rest[0] == '-' || rest[0] == '+')) {
    return rest.size() > 1 && LeadingDigits(rest.substr(1)) == rest.size() - 1;
  }
  const bool allowed_run = std::string_view("*xX ").find(rest[0]) != std::string_view::npos;
  return allowed_run && rest.find_first_not_of(rest[0]) == std::string_view::npos;
}

TEST(ShippedDirectory, KeyShapeCheckTellsAllowedFromOther) {
  struct Case {
    const char* key;
    bool allowed;
  };
  const Case cases[] = {
      {"0101234", true},    {"13912345678", true}, {"139123xx", true},  {"0101***", true},
      {"01012XX", true},    {"010   ", true},      {"0755-123", true},  {"0755+1", true},
      {"", false},          {"x0101234", false},   {"0101x*", false},   {"01012xX", false},
      {"010-1234", false},  {"0755-", false},      {"0755-12x", false}, {"0755--1", false},
      {"0101234 x", false}, {"01012#", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasAllowedKeyShape(c.key), c.allowed) << "key \"" << c.key << '"';
  }
}

TEST(ShippedDirectory, EveryKeyHasAnAllowedShape) {
  SHIPPED_DIRECTORY_OR_FAIL(shipped);
  int reported = 0;
  for (std::size_t i = 0; i < shipped.list.Count() && reported < kReportLimit; ++i) {
    const DirectoryEntry entry(shipped.list[i]);
    const std::string_view key = entry.Key();
    const bool ok =
        entry.HasComma() && key.size() >= 7 && key.size() <= 15 && HasAllowedKeyShape(key);
    if (!ok) {
      ++reported;
      ADD_FAILURE() << "line " << i + 1
                    << " has a key of a shape no lookup expects: " << Utf8(entry.Line());
    }
  }
}

TEST(ShippedDirectory, EveryTextIsNonEmpty) {
  SHIPPED_DIRECTORY_OR_FAIL(shipped);
  int reported = 0;
  for (std::size_t i = 0; i < shipped.list.Count() && reported < kReportLimit; ++i) {
    if (DirectoryEntry(shipped.list[i]).Text().empty()) {
      ++reported;
      ADD_FAILURE() << "line " << i + 1 << " has no text: " << Utf8(shipped.list[i]);
    }
  }
}

TEST(ShippedDirectory, EveryLineRoundTripsThroughGbk) {
  SHIPPED_DIRECTORY_OR_FAIL(shipped);
  // The file's own lines, in order, each ended by LF.
  std::vector<std::string_view> source;
  std::string_view rest = shipped.utf8;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    ASSERT_NE(end, std::string_view::npos) << "the last line has no line end";
    source.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  ASSERT_EQ(source.size(), shipped.list.Count());
  int reported = 0;
  for (std::size_t i = 0; i < source.size() && reported < kReportLimit; ++i) {
    if (Utf8(shipped.list[i]) != source[i]) {
      ++reported;
      ADD_FAILURE() << "line " << i + 1 << " does not come back from GBK unchanged: " << source[i];
    }
  }
}

TEST(ShippedDirectory, LinesAscendInGbkByteOrder) {
  SHIPPED_DIRECTORY_OR_FAIL(shipped);
  int reported = 0;
  // std::string_view compares bytes as unsigned, as the generator sorts them.
  for (std::size_t i = 1; i < shipped.list.Count() && reported < kReportLimit; ++i) {
    if (shipped.list[i] < shipped.list[i - 1]) {
      ++reported;
      ADD_FAILURE() << "line " << i + 1 << " sorts before line " << i << ": "
                    << Utf8(shipped.list[i]) << " < " << Utf8(shipped.list[i - 1]);
    }
  }
}

// A typed number prints every line that matches at its longest matching
// precision n. For the directory to name one place per number, whenever two
// or more lines share their first n digits, every number that begins with
// those digits must find a longer match: at n = 11 or 12 the typed number
// may be those digits exactly, and below that each of the ten next digits
// must continue some line.
TEST(ShippedDirectory, EveryNumberMeetsOneLineAtItsLongestMatch) {
  SHIPPED_DIRECTORY_OR_FAIL(shipped);
  const DirectoryList& list = shipped.list;
  constexpr int kLevels = lookup::kHighestPrecision + 2;
  // prefixes[n]: the first n digits of every line that has at least n, sorted.
  std::vector<std::vector<std::string_view>> prefixes(kLevels);
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const std::size_t digits = LeadingDigits(list[i]);
    for (int n = lookup::kLowestPrecision; n < kLevels && n <= static_cast<int>(digits); ++n) {
      prefixes[n].push_back(list[i].substr(0, n));
    }
  }
  for (auto& level : prefixes) std::sort(level.begin(), level.end());

  int reported = 0;
  for (int n = lookup::kLowestPrecision; n <= lookup::kHighestPrecision; ++n) {
    const auto& level = prefixes[n];
    for (auto run = level.begin(); run != level.end() && reported < kReportLimit;) {
      const auto run_end = std::upper_bound(run, level.end(), *run);
      const auto lines = run_end - run;
      if (lines > 1) {
        std::string unmatched;  // a number whose longest match is this run
        if (n >= 11) {
          unmatched = std::string(*run);
        } else {
          for (char next = '0'; next <= '9' && unmatched.empty(); ++next) {
            const std::string longer = std::string(*run) + next;
            if (!std::binary_search(prefixes[n + 1].begin(), prefixes[n + 1].end(), longer)) {
              unmatched = longer;
            }
          }
        }
        if (!unmatched.empty()) {
          ++reported;
          unmatched.resize(12, '0');
          ADD_FAILURE() << lines << " lines share the first " << n << " digits " << *run
                        << ", and a number such as " << unmatched << " prints them all";
        }
      }
      run = run_end;
    }
  }
}

}  // namespace
