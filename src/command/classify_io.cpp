#include "command/classify_io.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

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

constexpr const char* kColumnNames[kColumnKinds] = {
    "jg", "jl", "gas_density", "liquid_density", "gas_viscosity", "liquid_viscosity", "diameter", "inclination",
    "surface_tension"};

// The word at the start of a field: letters, digits and '_'.
std::string_view leading_word(std::string_view field) {
  std::size_t n = 0;
  while (n < field.size() && (std::isalnum(static_cast<unsigned char>(field[n])) || field[n] == '_')) ++n;
  return field.substr(0, n);
}

bool same_word(std::string_view word, const char* name) {
  if (word.size() != std::strlen(name)) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(word[i])) != name[i]) return false;
  }
  return true;
}

// The column that a header field names; false when it names none.
bool named_column(std::string_view field, Column& column) {
  const std::string_view word = leading_word(trim(field));
  for (int k = 0; k < kColumnKinds; ++k) {
    if (same_word(word, kColumnNames[k])) {
      column = static_cast<Column>(k);
      return true;
    }
  }
  return false;
}

// The next comma-separated field of `rest` (trimmed); false when none is left.
bool next_field(std::string_view& rest, bool& more, std::string_view& field) {
  if (!more) return false;
  const std::size_t comma = rest.find(',');
  field = trim(rest.substr(0, comma));
  if (comma == std::string_view::npos) {
    more = false;
  } else {
    rest.remove_prefix(comma + 1);
  }
  return true;
}

}  // namespace

const char* column_name(Column column) noexcept { return kColumnNames[static_cast<int>(column)]; }

bool looks_like_header(std::string_view line) {
  const std::string_view t = trim(line);
  const std::string_view first = trim(t.substr(0, t.find(',')));
  double v = 0;
  return !first.empty() && std::isalpha(static_cast<unsigned char>(first.front())) && !parse_number(first, v);
}

std::string parse_header(std::string_view line, RowLayout& layout) {
  RowLayout read;
  read.count = 0;
  bool seen[kColumnKinds] = {};
  std::string_view rest = trim(line), field;
  bool more = true;
  while (next_field(rest, more, field)) {
    Column column{};
    if (!named_column(field, column)) {
      std::string known;
      for (const char* name : kColumnNames) known += std::string(known.empty() ? "" : ", ") + name;
      return "unknown column \"" + std::string(field.substr(0, 40)) + "\" in the header (known: " + known + ")";
    }
    if (seen[static_cast<int>(column)]) {
      return std::string("column ") + column_name(column) + " named twice in the header";
    }
    seen[static_cast<int>(column)] = true;
    read.columns[read.count++] = column;
  }
  for (Column needed : {Column::Jg, Column::Jl}) {
    if (!seen[static_cast<int>(needed)]) return std::string("the header has no column ") + column_name(needed);
  }
  layout = read;
  return "";
}

Row parse_row(std::string_view line, const RowLayout& layout) {
  Row row;
  const std::string_view t = trim(line);
  if (t.empty()) return row;
  if (t.front() == '#') {
    row.kind = RowKind::Comment;
    return row;
  }
  row.kind = RowKind::Bad;
  std::string_view rest = t, field;
  bool more = true;
  int echo_length = 0;
  for (int k = 0; k < layout.count; ++k) {
    const Column column = layout.columns[k];
    row.field = column_name(column);
    if (!next_field(rest, more, field)) {
      if (layout.count == 2) {
        row.field = "";
        row.problem = "expected two values jg,jl separated by a comma";
      } else {
        row.problem = "is missing (fewer values than the columns of the header)";
      }
      return row;
    }
    double& v = row.value[static_cast<int>(column)];
    if (field.empty()) {
      row.problem = layout.count == 2 ? "is not a number" : "is missing";
      return row;
    }
    if (!parse_number(field, v)) {
      row.problem = "is not a number";
      return row;
    }
    if (!std::isfinite(v)) {
      row.problem = "is not a finite number";
      return row;
    }
    if ((column == Column::Jg || column == Column::Jl) && !(v > 0)) {
      row.problem = "must be above 0";
      return row;
    }
    if (column != Column::Jg && column != Column::Jl && echo_length >= 0) {
      if (echo_length + 1 + static_cast<int>(field.size()) <= kEchoCapacity) {
        row.echo[echo_length] = ',';
        std::memcpy(row.echo + echo_length + 1, field.data(), field.size());
        echo_length += 1 + static_cast<int>(field.size());
      } else {
        echo_length = -1;
      }
    }
  }
  if (more) {
    row.field = "";
    row.problem = layout.count == 2 ? "expected two values jg,jl separated by a comma"
                                    : "more values than the columns of the header";
    return row;
  }
  row.kind = RowKind::Point;
  row.field = row.problem = "";
  row.echo_length = echo_length;
  return row;
}

Fluids row_fluids(const Fluids& base, const RowLayout& layout, const Row& row) noexcept {
  Fluids f = base;
  for (int k = 0; k < layout.count; ++k) {
    const Column column = layout.columns[k];
    const double v = row.value[static_cast<int>(column)];
    switch (column) {
      case Column::Jg:
      case Column::Jl: break;
      case Column::GasDensity: f.gas_density = v; break;
      case Column::LiquidDensity: f.liquid_density = v; break;
      case Column::GasViscosity: f.gas_viscosity = v; break;
      case Column::LiquidViscosity: f.liquid_viscosity = v; break;
      case Column::Diameter: f.diameter_m = v; break;
      case Column::Inclination: f.inclination_deg = v; break;
      case Column::SurfaceTension: f.surface_tension = v; break;
    }
  }
  return f;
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

std::string csv_header(Model model) {
  std::string header;
  for (const char* name : kPointColumns) header += std::string(header.empty() ? "" : ",") + name;
  for (const PartFields& part : model_parts(model)) {
    for (const Field& f : part.fields) {
      if (f.column) header += std::string(",") + f.name;
    }
  }
  return header + "\n";
}

std::string margin_columns() {
  std::string columns;
  for (const MarginField& f : kMarginFields) columns += std::string(",") + f.name;
  return columns;
}

int grid_code(const Classification& c) {
  if (c.regime == Regime::None) return -1;
  return static_cast<int>(c.regime);
}

}  // namespace regmap
