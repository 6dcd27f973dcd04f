#include "driver/case_file.h"

#include <charconv>
#include <string>

#include "driver/side_file.h"

namespace regmap {

namespace {

// The gnuplot variable of each fluid menu item, in menu order.
constexpr const char* kCaseNames[6] = {"cas_rho_G", "cas_rho_L", "cas_mu_G",
                                       "cas_mu_L",  "cas_D_mm",  "cas_incl_deg"};

// The shortest text that reads back to the same double (no locale involved).
std::string shortest(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  if (ec != std::errc()) return "0";
  return std::string(text, end);
}

}  // namespace

std::string case_file_text(const double PFLU[6]) {
  std::string text;
  for (int i = 0; i < 6; ++i) {
    text += kCaseNames[i];
    text += " = ";
    text += shortest(PFLU[i]);
    text += "\r\n";
  }
  return text;
}

bool write_case_file(const double PFLU[6], FileSystem& files, ByteSink& errors) {
  return write_side_file(kCaseFileName, case_file_text(PFLU), files, errors,
                         "the map is still traced and written; its picture has no case");
}

}  // namespace regmap
