#include "command/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace regmap {

namespace {

std::string cannot_read(int error) { return std::string("cannot be read: ") + std::strerror(error); }

}  // namespace

std::string read_input_file(const std::string& path, std::size_t limit, std::string& bytes) {
  // Opened without waiting (a pipe without a writer would block the open), then checked.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return cannot_read(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return cannot_read(e);
  }
  const std::string too_large = "larger than " + std::to_string(limit) + " bytes";
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return "not a regular file";
  }
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    ::close(fd);
    return too_large;
  }
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  const std::string failure = read_input_stream(fd, limit, bytes);
  ::close(fd);
  return failure;
}

std::string read_input_stream(int fd, std::size_t limit, std::string& bytes) {
  bytes.clear();
  char buffer[1 << 15];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return cannot_read(errno);
    if (n == 0) return "";
    if (bytes.size() + static_cast<std::size_t>(n) > limit) {
      return "larger than " + std::to_string(limit) + " bytes";
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace regmap
