#include "driver/side_file.h"

#include <cerrno>
#include <cstddef>
#include <string>

#include "driver/console.h"
#include "driver/output_file.h"

namespace regmap {

bool write_side_file(const char* name, std::string_view text, FileSystem& files,
                     ByteSink& errors, const char* consequence) {
  const char* action = "open";
  int error = 0;
  const int fd = files.open_for_writing(name);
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
    if (error != 0 && cut) files.cut_to_zero(fd);
    if (files.close(fd) != 0 && error == 0) {
      error = errno;
      action = "close";
    }
  }
  if (error == 0) return true;
  const std::string warning = std::string("Regmap24: warning: ") +
                              FileError(name, action, error).what() + " (" + consequence +
                              ")\n";
  errors.write(warning.data(), warning.size());
  errors.flush();
  return false;
}

}  // namespace regmap
