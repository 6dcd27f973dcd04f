// Streaming input and output of regmap24-classify: a reader of `jg,jl` rows that holds one
// fixed buffer whatever the length of the input, and a buffered writer of numbers in their
// shortest round-trip text. Neither allocates per row.
#pragma once

#include <cstddef>
#include <sys/types.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "regmap24/fields.h"
#include "regmap24/regmap24.h"

namespace regmap {

// Reads lines from a file descriptor through one fixed buffer. A line is the bytes up to a
// line feed (not included) or the end of the input; a CR before the line feed is removed.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  // The next line into `line` (valid until the next call); false at the end of the input.
  // A line longer than the buffer is returned cut to the buffer, with `too_long` set; the
  // rest of it is skipped.
  bool next(std::string_view& line, bool& too_long);
  // A read error of the input (errno value), 0 when none.
  int error() const { return error_; }

 private:
  bool fill();

  static constexpr std::size_t kCapacity = 1 << 16;
  int fd_;
  char buffer_[kCapacity];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  int error_ = 0;
};

// The columns a row may carry: the velocities, and the fluids and the pipe under the
// keyword names of the Python module (SI; diameter in m, inclination in degrees positive
// downward, surface tension in N/m). A fluid column overrides the command's option for its row.
enum class Column : unsigned char {
  Jg,
  Jl,
  GasDensity,
  LiquidDensity,
  GasViscosity,
  LiquidViscosity,
  Diameter,
  Inclination,
  SurfaceTension,
};
inline constexpr int kColumnKinds = 9;

// The name of a column in a header line and in the output.
const char* column_name(Column column) noexcept;

// The columns of the input in their order: jg,jl without a header line.
struct RowLayout {
  Column columns[kColumnKinds] = {Column::Jg, Column::Jl};
  int count = 2;
  // At least one column of fluids: each row carries fluids of its own.
  bool has_fluids() const noexcept { return count > 2; }
};

// Reads a header line into `layout`: names separated by commas, each the word at the
// start of its field (letters, digits, '_'; any case; "jg (m/s)" names jg). Returns ""
// when the header is usable, else what is wrong with it: an unknown or repeated name, or
// jg or jl missing.
std::string parse_header(std::string_view line, RowLayout& layout);

// A line that may be a header: its first field starts with a letter and is not a number.
bool looks_like_header(std::string_view line);

// What one line of row input holds.
enum class RowKind {
  Blank,    // empty or only blanks: skipped
  Comment,  // first non-blank character '#': skipped
  Header,   // a usable header line past the first row (only the first row may be one)
  Point,    // one finite number in each column, the velocities above 0
  Bad,      // anything else; `problem` says why
};

// The fluid columns of a row as the input spells them, each after a comma, in the order
// of the header, for the output to repeat them without formatting the numbers again; a
// row whose columns do not fit is repeated from its values instead.
inline constexpr int kEchoCapacity = 160;

struct Row {
  RowKind kind = RowKind::Blank;
  double value[kColumnKinds] = {};  // by Column; set for the columns of the layout
  char echo[kEchoCapacity] = {};    // ",<text>" per fluid column of a Point
  int echo_length = -1;             // bytes of echo; -1 where the text did not fit
  const char* field = "";    // the column a problem is about ("" for the whole row)
  const char* problem = "";  // "is not a number", "is missing", ...
  double jg() const { return value[static_cast<int>(Column::Jg)]; }
  double jl() const { return value[static_cast<int>(Column::Jl)]; }
};

// Parses one line of the columns of `layout`, separated by commas, blanks or tabs around
// each field. The velocities must be finite numbers above 0 and the fluid columns finite
// numbers (the model checks their ranges). Allocates nothing.
Row parse_row(std::string_view line, const RowLayout& layout);

// The fluids of a row: `base` (the options) with the row's fluid columns put in.
Fluids row_fluids(const Fluids& base, const RowLayout& layout, const Row& row) noexcept;

// Collects output bytes in a fixed buffer and writes them to a file descriptor when it is
// full and at flush(). A failed write is remembered (errno value; EIO for a write that
// takes no byte, which would otherwise be retried for ever) and later output dropped.
class OutputBuffer {
 public:
  // The system's write(2), or a stand-in of a test.
  using WriteFn = ssize_t (*)(int fd, const void* data, std::size_t size);
  explicit OutputBuffer(int fd, WriteFn write = nullptr);
  ~OutputBuffer() { flush(); }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void put(std::string_view text);
  void put(char c);
  // The shortest text that reads back to the same double (std::to_chars).
  void put(double v);
  void put_int(int v);
  void flush();
  int error() const { return error_; }

 private:
  void reserve(std::size_t n) {
    if (kCapacity - used_ < n) flush();
  }
  static constexpr std::size_t kCapacity = 1 << 16;
  int fd_;
  WriteFn write_;
  char buffer_[kCapacity];
  std::size_t used_ = 0;
  int error_ = 0;
};

// The header and the rows of the CSV output: jg and jl, then the columns of the parts that
// the model evaluates, from the library's field table (regmap24/fields.h). The unified model
// (Barnea 1987) adds the columns of its own part after those of the 1976 model, which hold
// its stratified step (empty in a vertical pipe and where the layer has no equilibrium).
// The header line of `model`, with its line feed.
std::string csv_header(Model model);

// A number, or nothing where it has none: NaN (not evaluated) and +-infinity (d_CB in a
// vertical pipe) are never written as numbers.
template <class Out>
void put_number(Out& out, double v) {
  if (std::isfinite(v)) out.put(v);
}

// The classification columns of a row, without the line feed. A point without a regime
// has its code NONE and every column after it empty.
template <class Out>
void write_csv_fields(Out& out, double jg, double jl, const Classification& c, Model model) {
  out.put(jg);
  out.put(',');
  out.put(jl);
  const bool none = c.regime == Regime::None;
  bool first = true;  // the regime, the first column of the parts
  for (const PartFields& part : model_parts(model)) {
    for (const Field& f : part.fields) {
      if (!f.column) continue;
      out.put(',');
      if (none && !first) continue;
      first = false;
      if (f.kind == FieldKind::Text) {
        out.put(std::string_view(f.text(c)));
      } else {
        put_number(out, f.number(c));
      }
    }
  }
}

template <class Out>
void write_csv_row(Out& out, double jg, double jl, const Classification& c, Model model) {
  write_csv_fields(out, jg, jl, c, model);
  out.put('\n');
}

// The margin columns appended with --margins (",jl_up,jl_down,jg_up,jg_down").
std::string margin_columns();

// The margins of a row, each empty where it is NaN.
template <class Out>
void write_margins(Out& out, const Margins& m) {
  for (const MarginField& f : kMarginFields) {
    out.put(',');
    const double v = f.number(m);
    if (!std::isnan(v)) out.put(v);
  }
}

// The code of a regime in the grid output: 0 SS, 1 SW, 2 I, 3 A, 4 DB, 5 B (the unified
// model alone), -1 no regime.
int grid_code(const Classification& c);

}  // namespace regmap
