#pragma once

#include <cstddef>
#include <string_view>

namespace lookup {

// The most bytes of an entry's text that a lookup writes as its result line.
inline constexpr std::size_t kResultTextLimit = 100;

// One directory line, GBK bytes: a key, the first comma, then the text,
// which may hold further commas. The entry owns nothing; it views its line.
// A comma cannot hide inside a GBK double-byte character (no trail byte is
// 0x2C), so a byte search finds the real first comma.
class DirectoryEntry {
 public:
  explicit DirectoryEntry(std::string_view line) : line_(line), comma_(line.find(',')) {}

  std::string_view Line() const { return line_; }
  bool HasComma() const { return comma_ != std::string_view::npos; }
  // The bytes before the first comma; the whole line when it has none.
  std::string_view Key() const { return line_.substr(0, comma_); }
  // The bytes after the first comma; empty when the line has none.
  std::string_view Text() const {
    return HasComma() ? line_.substr(comma_ + 1) : std::string_view();
  }
  // The result line a match writes: at most kResultTextLimit bytes of the
  // text, or of the whole line when it has no comma. The cut counts bytes,
  // so it may keep the lead byte of a double-byte character alone.
  std::string_view ResultText() const {
    return (HasComma() ? Text() : line_).substr(0, kResultTextLimit);
  }

  // True when the line's first `precision` bytes equal the number's first
  // `precision` bytes; a line shorter than that never matches. The number
  // must hold at least `precision` bytes.
  static bool MatchesNumber(std::string_view line, std::string_view number, std::size_t precision) {
    return line.size() >= precision && line.substr(0, precision) == number.substr(0, precision);
  }

 private:
  std::string_view line_;
  std::size_t comma_;
};

}  // namespace lookup
