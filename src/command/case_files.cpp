#include "command/case_files.h"

#include "command/input_file.h"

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
  const std::string text = read_all("--plp", path);
  try {
    parse_range_file(text, window);
  } catch (const CaseFileError& e) {
    const std::string what = e.what();
    throw CaseFileError(path + (what.rfind("line ", 0) == 0 ? " " : ": ") + what);
  }
}

}  // namespace regmap
