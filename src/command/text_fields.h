// Fields of the text inputs of regmap24-classify (rows of operating points, the case file,
// the range file): blanks trimmed, numbers read in the C locale.
#pragma once

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace regmap {

// The field without the blanks, tabs (and a CR at the end) around it.
inline std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A whole field as a number: an optional sign, then what std::from_chars reads. A value
// beyond the range of doubles reads as strtod reads it (infinite, or zero and below), for
// the caller to refuse as not finite or not above 0.
inline bool parse_number(std::string_view field, double& v) {
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return false;
  const auto r = std::from_chars(field.data(), field.data() + field.size(), v);
  if (r.ptr != field.data() + field.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    char text[128];
    if (field.size() >= sizeof text) return false;
    std::memcpy(text, field.data(), field.size());
    text[field.size()] = 0;
    v = std::strtod(text, nullptr);
    return true;
  }
  return r.ec == std::errc();
}

}  // namespace regmap
