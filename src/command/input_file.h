// The files that the commands read whole (regmap24-classify's case file of --case, range
// file of --plp and points of --points; regmap24-line's segments): only a regular file, and only up to a size that such a
// file never reaches, so that a device without end (/dev/zero), a pipe without a writer or
// a runaway file is refused at once instead of filling the memory.
#pragma once

#include <cstddef>
#include <string>

namespace regmap {

// The most bytes of a case or range file (a few lines) and of a points file.
inline constexpr std::size_t kSmallFileLimit = std::size_t{1} << 20;
inline constexpr std::size_t kPointsFileLimit = std::size_t{64} << 20;

// Reads the whole of `path` into `bytes`. Returns "" on success, else the reason in
// English: "cannot be read: " and the system's reason ("No such file or directory"), "not
// a regular file", or "larger than N bytes". A file that grows while it is read is refused as larger too.
std::string read_input_file(const std::string& path, std::size_t limit, std::string& bytes);

// Reads the open descriptor `fd` (standard input: a file or a pipe) to its end into
// `bytes`, up to `limit`; "" on success, else "cannot be read: " and the system's reason,
// or "larger than N bytes" as soon as more arrives (a device without end is refused).
std::string read_input_stream(int fd, std::size_t limit, std::string& bytes);

}  // namespace regmap
