#include "command/case_files.h"

#include <charconv>
#include <string_view>

#include "command/input_file.h"
#include "command/text_fields.h"

namespace regmap {

namespace {

// The whole file of the option `option` (a few lines), refused when it is not a regular
// file of at most kSmallFileLimit bytes.
std::string read_all(const char* option, const std::string& path) {
  std::string bytes;
  const std::string failure = read_input_file(path, kSmallFileLimit, bytes);
  if (!failure.empty()) throw CaseFileError(std::string(option) + " " + path + ": " + failure);
  return bytes;
}

// Calls `line_fn(number, text)` for each line of the file.
template <class LineFn>
void for_each_line(const std::string& bytes, LineFn line_fn) {
  std::size_t pos = 0;
  int number = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    line_fn(++number, std::string_view(bytes).substr(pos, end - pos));
    pos = end + 1;
  }
}

}  // namespace

CaseFile read_case_file(const std::string& path) {
  const std::string text = read_all("--case", path);
  try {
    return parse_case_file(text);
  } catch (const CaseFileError& e) {
    const std::string what = e.what();
    throw CaseFileError(path + (what.rfind("line ", 0) == 0 ? " " : ": ") + what);
  }
}

void read_range_file(const std::string& path, Window& window) {
  bool x = false, y = false;
  for_each_line(read_all("--plp", path), [&](int number, std::string_view line) {
    const std::string_view t = trim(line);
    if (t.empty()) return;
    const std::string where = path + " line " + std::to_string(number) + ": ";
    const bool is_x = t.rfind("set xrange[", 0) == 0;
    const bool is_y = t.rfind("set yrange[", 0) == 0;
    if (!is_x && !is_y) throw CaseFileError(where + "expected set xrange[...] or set yrange[...]");
    const std::size_t open = t.find('[');
    const std::size_t colon = t.find(':', open);
    const std::size_t close = t.find(']', colon == std::string_view::npos ? open : colon);
    double lo = 0, hi = 0;
    if (colon == std::string_view::npos || close == std::string_view::npos ||
        !parse_number(trim(t.substr(open + 1, colon - open - 1)), lo) ||
        !parse_number(trim(t.substr(colon + 1, close - colon - 1)), hi)) {
      throw CaseFileError(where + "expected two numbers [min:max]");
    }
    (is_x ? window.jg_min : window.jl_min) = lo;
    (is_x ? window.jg_max : window.jl_max) = hi;
    (is_x ? x : y) = true;
  });
  if (!x || !y) throw CaseFileError(path + ": " + (x ? "yrange" : "xrange") + " is missing");
}

}  // namespace regmap
