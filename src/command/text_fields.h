// Fields of the text inputs of regmap24-classify (rows of operating points, the case file,
// the range file): blanks trimmed, fields in double quotes, numbers read in the C locale.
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

// One field of a delimited line: its text without the blanks around it and, for a field
// in double quotes, without the quotes (a quote inside is still doubled, "").
struct TextField {
  std::string_view text;
  bool quoted = false;
};

// The next field of `rest` up to `separator`; false when none is left (`more` false after
// the last one). A field that starts with a double quote runs to the closing quote (a
// doubled quote inside stands for one, the separator inside is part of it), or to the end
// of the line when it has none; what follows the closing quote up to the separator is
// dropped.
inline bool next_field(std::string_view& rest, bool& more, char separator, TextField& field) {
  if (!more) return false;
  std::size_t i = 0;
  while (i < rest.size() && rest[i] != separator && (rest[i] == ' ' || rest[i] == '\t')) ++i;
  std::size_t stop = 0;
  if (i < rest.size() && rest[i] == '"') {
    std::size_t j = i + 1;
    while (j < rest.size()) {
      if (rest[j] == '"') {
        if (j + 1 < rest.size() && rest[j + 1] == '"') {
          j += 2;
          continue;
        }
        break;
      }
      ++j;
    }
    field = {rest.substr(i + 1, j - i - 1), true};
    stop = j < rest.size() ? rest.find(separator, j + 1) : std::string_view::npos;
  } else {
    stop = rest.find(separator);
    field = {trim(rest.substr(0, stop)), false};
  }
  if (stop == std::string_view::npos) {
    more = false;
    rest = {};
  } else {
    rest.remove_prefix(stop + 1);
  }
  return true;
}

// A field as a number (parse_number): with `decimal_comma`, a comma as the decimal mark
// is read as a point; a field with both a comma and a point, or a comma without
// `decimal_comma`, is not a number. Blanks inside quotes around the number are dropped.
inline bool parse_decimal(TextField field, bool decimal_comma, double& v) {
  const std::string_view t = trim(field.text);
  const std::size_t comma = t.find(',');
  if (comma == std::string_view::npos) return parse_number(t, v);
  if (!decimal_comma || t.find('.') != std::string_view::npos || t.find(',', comma + 1) != std::string_view::npos) {
    return false;
  }
  char text[128];
  if (t.size() >= sizeof text) return false;
  std::memcpy(text, t.data(), t.size());
  text[comma] = '.';
  return parse_number(std::string_view(text, t.size()), v);
}

}  // namespace regmap
