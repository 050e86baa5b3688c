#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// Code page 936 through ICU, written apart from the loader so that the
// fuzzers check the loader against an independent conversion. Both refuse
// rather than substitute: nullopt when a character or byte has no mapping.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);
std::optional<std::string> GbkToUtf8(std::string_view gbk);

// Utf8ToGbk for the fuzzers' own literals, which always convert.
std::string Gbk(std::string_view utf8);

}  // namespace fuzz
