#include "driver/case_file.h"

#include <cerrno>
#include <charconv>
#include <string>

#include "driver/console.h"
#include "driver/output_file.h"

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
  const std::string text = case_file_text(PFLU);
  const char* action = "open";
  int error = 0;
  const int fd = files.open_for_writing(kCaseFileName);
  if (fd < 0) {
    error = errno;
  } else {
    bool cut = false;
    if (files.cut_to_zero(fd) != 0) {
      error = errno;
      action = "write";
    } else {
      cut = true;
      std::size_t done = 0;
      while (done < text.size()) {
        const long n = files.write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          error = n < 0 ? errno : ENOSPC;
          action = "write";
          break;
        }
        done += static_cast<std::size_t>(n);
      }
    }
    // A file cut short would give the plot script half a case: leave it empty instead.
    if (error != 0 && cut) files.cut_to_zero(fd);
    if (files.close(fd) != 0 && error == 0) {
      error = errno;
      action = "close";
    }
  }
  if (error == 0) return true;
  const std::string warning = std::string("Regmap24: warning: ") +
                              FileError(kCaseFileName, action, error).what() +
                              " (the map is still traced and written; its picture has no case)\n";
  errors.write(warning.data(), warning.size());
  errors.flush();
  return false;
}

}  // namespace regmap
