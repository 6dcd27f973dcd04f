#include "command/classify_io.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "command/text_fields.h"

namespace regmap {

bool LineReader::fill() {
  if (eof_ || error_ != 0) return false;
  if (begin_ > 0) {
    std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  while (end_ < kCapacity) {
    const ssize_t n = ::read(fd_, buffer_ + end_, kCapacity - end_);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      return true;
    }
    if (n == 0) {
      eof_ = true;
      return false;
    }
    if (errno != EINTR) {
      error_ = errno;
      return false;
    }
  }
  return false;
}

bool LineReader::next(std::string_view& line, bool& too_long) {
  too_long = false;
  std::size_t scanned = begin_;
  for (;;) {
    const void* nl = std::memchr(buffer_ + scanned, '\n', end_ - scanned);
    if (nl != nullptr) {
      const std::size_t at = static_cast<const char*>(nl) - buffer_;
      std::size_t stop = at;
      if (stop > begin_ && buffer_[stop - 1] == '\r') --stop;
      line = std::string_view(buffer_ + begin_, stop - begin_);
      begin_ = at + 1;
      return true;
    }
    scanned = end_;
    if (begin_ == 0 && end_ == kCapacity) {
      // A line longer than the buffer: hand back its start and skip the rest of it.
      too_long = true;
      line = std::string_view(buffer_, 64);
      begin_ = end_ = 0;
      for (;;) {
        const ssize_t n = ::read(fd_, buffer_, kCapacity);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          if (n < 0) error_ = errno;
          eof_ = true;
          return true;
        }
        const void* end_of_line = std::memchr(buffer_, '\n', static_cast<std::size_t>(n));
        if (end_of_line != nullptr) {
          begin_ = static_cast<const char*>(end_of_line) - buffer_ + 1;
          end_ = static_cast<std::size_t>(n);
          return true;
        }
      }
    }
    const std::size_t before = end_ - begin_;
    if (!fill()) {
      if (end_ == begin_) return false;
      // The last line, without a line feed.
      std::size_t stop = end_;
      if (stop > begin_ && buffer_[stop - 1] == '\r') --stop;
      line = std::string_view(buffer_ + begin_, stop - begin_);
      begin_ = end_;
      return true;
    }
    scanned = begin_ + before;
  }
}

namespace {

bool starts_with_word(std::string_view field, const char* word) {
  const std::size_t n = std::strlen(word);
  if (field.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(field[i])) != word[i]) return false;
  }
  return field.size() == n || !std::isalnum(static_cast<unsigned char>(field[n]));
}

}  // namespace

Row parse_row(std::string_view line) {
  Row row;
  const std::string_view t = trim(line);
  if (t.empty()) return row;
  if (t.front() == '#') {
    row.kind = RowKind::Comment;
    return row;
  }
  row.kind = RowKind::Bad;
  const std::size_t comma = t.find(',');
  if (comma == std::string_view::npos || t.find(',', comma + 1) != std::string_view::npos) {
    row.problem = "expected two values jg,jl separated by a comma";
    return row;
  }
  const std::string_view a = trim(t.substr(0, comma));
  const std::string_view b = trim(t.substr(comma + 1));
  if (starts_with_word(a, "jg") && starts_with_word(b, "jl")) {
    row.kind = RowKind::Header;
    return row;
  }
  if (!parse_number(a, row.jg)) {
    row.problem = "jg is not a number";
  } else if (!parse_number(b, row.jl)) {
    row.problem = "jl is not a number";
  } else if (!std::isfinite(row.jg)) {
    row.problem = "jg is not a finite number";
  } else if (!std::isfinite(row.jl)) {
    row.problem = "jl is not a finite number";
  } else if (!(row.jg > 0)) {
    row.problem = "jg must be above 0";
  } else if (!(row.jl > 0)) {
    row.problem = "jl must be above 0";
  } else {
    row.kind = RowKind::Point;
  }
  return row;
}

OutputBuffer::OutputBuffer(int fd, WriteFn write) : fd_(fd), write_(write != nullptr ? write : ::write) {}

void OutputBuffer::put(std::string_view text) {
  while (!text.empty()) {
    reserve(1);
    const std::size_t n = std::min(text.size(), kCapacity - used_);
    std::memcpy(buffer_ + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

void OutputBuffer::put(char c) {
  reserve(1);
  buffer_[used_++] = c;
}

void OutputBuffer::put(double v) {
  reserve(32);
  const auto r = std::to_chars(buffer_ + used_, buffer_ + kCapacity, v);
  used_ = static_cast<std::size_t>(r.ptr - buffer_);
}

void OutputBuffer::put_int(int v) {
  reserve(12);
  const auto r = std::to_chars(buffer_ + used_, buffer_ + kCapacity, v);
  used_ = static_cast<std::size_t>(r.ptr - buffer_);
}

void OutputBuffer::flush() {
  std::size_t done = 0;
  while (done < used_ && error_ == 0) {
    const ssize_t n = write_(fd_, buffer_ + done, used_ - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0) {
      error_ = EIO;
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  used_ = 0;
}

int grid_code(const Classification& c) {
  if (c.regime == Regime::None) return -1;
  return static_cast<int>(c.regime);
}

}  // namespace regmap
