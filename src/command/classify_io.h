// Streaming input and output of regmap24-classify: a reader of rows (`jg,jl`, or the CSV of
// a spreadsheet) that holds one fixed buffer whatever the length of the input, and a buffered writer of numbers in their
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
#include "regmap24/units.h"

namespace regmap {

// Reads lines from a file descriptor through one fixed buffer. A line is the bytes up to a
// line feed (not included) or the end of the input; a CR before the line feed is removed,
// and so is the UTF-8 byte-order mark that spreadsheets put before the first line.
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
  bool first_ = true;
  int error_ = 0;
};

// The columns a row may carry: the velocities, and the fluids and the pipe under the
// keyword names of the Python module; any other column (an ID, a comment) is Other and
// comes back unchanged in the output. A fluid column overrides the command's option for
// its row.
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
  Other,
};
inline constexpr int kColumnKinds = 9;  // the known columns, Jg to SurfaceTension
inline constexpr int kMaxColumns = 64;

// The name of a known column in messages and in the library's keyword names: "jg",
// "gas_density", ...
const char* column_name(Column column) noexcept;

// The quantity of a known column, for the unit of its header.
Quantity column_quantity(Column column) noexcept;

// The columns of the input in their order (jg,jl without a header line), the separator of
// its fields and its decimal mark.
struct RowLayout {
  Column columns[kMaxColumns] = {Column::Jg, Column::Jl};
  // A value of the column times its factor is in the library's unit (the unit of the header).
  double factor[kMaxColumns] = {1, 1};
  // Each column's name as the header writes it, without quotes and unit ("jg", "Well").
  std::string names[kMaxColumns] = {"jg", "jl"};
  // Each column's header field as written, without its quotes ("Diameter (mm)").
  std::string headers[kMaxColumns] = {"jg", "jl"};
  int count = 2;
  bool header = false;  // read from a header line (not the default jg,jl)
  // ',' (with a decimal point), or ';' or a tab (with a decimal point or comma).
  char separator = ',';
  // At least one column of fluids: each row carries fluids of its own.
  bool has_fluids() const noexcept;
  // A known column of the layout.
  bool has(Column column) const noexcept;
  // The columns other than jg and jl, which the output repeats.
  int echoed() const noexcept;
  // Every repeated column is known, in the library's unit, with decimal points: its
  // values can be written back as numbers.
  bool plain() const noexcept;
};

// The separator of a line: ';' when it holds one outside quotes (the separator of
// spreadsheets where the comma is the decimal mark), else ',' when it holds one, else a tab
// when it holds one, else ','.
char detect_separator(std::string_view line) noexcept;

// Reads a header line into `layout`. Each field names a column, in any letter case, by its
// keyword name ("gas_density"), written as words ("Gas density"), or a short name ("rho_g",
// "usg"), optionally with its unit in parentheses or brackets ("Diameter [mm]", "jg
// (ft/s)"); a field that names no column is an Other column. Returns "" when the header
// is usable, else what is wrong with it: a known column twice, an unknown unit for a
// known column, jg or jl missing, too many columns.
std::string parse_header(std::string_view line, RowLayout& layout);

// A line that may be a header: its first field (without quotes) starts with a letter and
// is not a number.
bool looks_like_header(std::string_view line);

// What one line of row input holds.
enum class RowKind {
  Blank,    // empty, or only separators and blanks: skipped
  Comment,  // first non-blank character '#': skipped
  Header,   // a usable header line past the first row (only the first row may be one)
  Point,    // one finite number in each known column, the velocities above 0
  Bad,      // anything else; `field`, `problem` and `text` say why
};

// The repeated columns of a row, each after a comma and quoted as CSV where it needs it, in
// the order of the header, for the output to repeat them as the input spells them.
inline constexpr int kEchoCapacity = 384;
inline constexpr int kTextCapacity = 40;

struct Row {
  RowKind kind = RowKind::Blank;
  double value[kColumnKinds] = {};  // by Column, in the library's units; set for the known columns of the layout
  char echo[kEchoCapacity] = {};    // ",<text>" per repeated column
  int echo_length = 0;              // bytes of echo; -1 where the text did not fit
  const char* field = "";    // the column a problem is about, as the header names it ("" for the whole row)
  const char* problem = "";  // "is not a number", "is missing", ...
  char text[kTextCapacity] = {};  // the refused value as written (cut), "" when none
  double jg() const { return value[static_cast<int>(Column::Jg)]; }
  double jl() const { return value[static_cast<int>(Column::Jl)]; }
};

// Parses one line of the columns of `layout`, separated by its separator, blanks or tabs
// around each field, a field in double quotes taken whole ("Point 1", "0,5"; "" inside is
// one quote). The known columns must be finite numbers (with the separator ';' or a tab, a
// decimal comma as well as a point; never a comma with a point), read in the unit of their
// header; the velocities above 0 (the model checks the ranges of the fluids). Every
// repeated column is echoed, of a bad row too. Allocates nothing.
Row parse_row(std::string_view line, const RowLayout& layout);

// The message of a bad row: "jl = -0.4 must be above 0", "diameter is missing".
std::string row_problem(const Row& row);

// The fluids of a row: `base` (the options) with the row's fluid columns put in.
Fluids row_fluids(const Fluids& base, const RowLayout& layout, const Row& row) noexcept;

// Writes `text` as one CSV field: in double quotes, with each quote doubled, when it holds
// a comma, a quote or blanks at its ends; as it is otherwise.
template <class Out>
void put_csv_field(Out& out, std::string_view text) {
  bool quote = !text.empty() && (text.front() == ' ' || text.back() == ' ');
  for (char c : text) quote = quote || c == ',' || c == '"' || c == '\n' || c == '\r';
  if (!quote) {
    out.put(text);
    return;
  }
  out.put('"');
  for (char c : text) {
    if (c == '"') out.put('"');
    out.put(c);
  }
  out.put('"');
}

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
  // The velocities of a row refused before they were read are not numbers: empty.
  put_number(out, jg);
  out.put(',');
  put_number(out, jl);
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

// The margin columns appended with --margins (",jl_up,jl_down,jg_up,jg_down", then the
// regime beyond each and the velocity at its boundary: ",jl_up_regime,jl_up_at,...").
std::string margin_columns();

// The margins of a row, each empty where it is NaN (the regimes "" there).
template <class Out>
void write_margins(Out& out, const Margins& m) {
  for (const MarginField& f : kMarginFields) {
    out.put(',');
    if (f.kind == FieldKind::Text) {
      out.put(std::string_view(f.text(m)));
      continue;
    }
    const double v = f.number(m);
    if (!std::isnan(v)) out.put(v);
  }
}

// The code of a regime in the grid output: 0 SS, 1 SW, 2 I, 3 A, 4 DB, 5 B (the unified
// model alone), -1 no regime.
int grid_code(const Classification& c);

}  // namespace regmap
