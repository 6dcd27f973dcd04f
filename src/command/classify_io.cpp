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
  if (first_) {
    // The UTF-8 byte-order mark of a spreadsheet's export is no part of the first line.
    first_ = false;
    while (end_ - begin_ < 3 && fill()) {
    }
    if (end_ - begin_ >= 3 && std::memcmp(buffer_ + begin_, "\xEF\xBB\xBF", 3) == 0) begin_ += 3;
  }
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

// The names a header may give a known column, normalized (letters in lower case, each run of
// blanks, '_' and '-' as one '_'): the keyword names of the Python module, the same as
// words, and the short names of the trade.
struct Spelling {
  const char* name;
  Column column;
};
constexpr Spelling kSpellings[] = {
    {"jg", Column::Jg},
    {"j_g", Column::Jg},
    {"usg", Column::Jg},
    {"vsg", Column::Jg},
    {"superficial_gas_velocity", Column::Jg},
    {"gas_superficial_velocity", Column::Jg},
    {"jl", Column::Jl},
    {"j_l", Column::Jl},
    {"usl", Column::Jl},
    {"vsl", Column::Jl},
    {"superficial_liquid_velocity", Column::Jl},
    {"liquid_superficial_velocity", Column::Jl},
    {"gas_density", Column::GasDensity},
    {"rho_g", Column::GasDensity},
    {"liquid_density", Column::LiquidDensity},
    {"rho_l", Column::LiquidDensity},
    {"gas_viscosity", Column::GasViscosity},
    {"mu_g", Column::GasViscosity},
    {"liquid_viscosity", Column::LiquidViscosity},
    {"mu_l", Column::LiquidViscosity},
    {"diameter", Column::Diameter},
    {"diameter_m", Column::Diameter},
    {"pipe_diameter", Column::Diameter},
    {"inner_diameter", Column::Diameter},
    {"inclination", Column::Inclination},
    {"inclination_deg", Column::Inclination},
    {"pipe_inclination", Column::Inclination},
    {"angle", Column::Inclination},
    {"surface_tension", Column::SurfaceTension},
    {"sigma", Column::SurfaceTension},
};

std::string normalized_name(std::string_view name) {
  std::string n;
  for (char c : name) {
    if (c == ' ' || c == '_' || c == '-' || c == '\t') {
      if (!n.empty() && n.back() != '_') n += '_';
    } else {
      n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  while (!n.empty() && n.back() == '_') n.pop_back();
  return n;
}

// A field's text with each doubled quote read as one.
std::string unquoted(const TextField& f) {
  std::string t(f.text);
  if (f.quoted) {
    for (std::size_t at = t.find("\"\""); at != std::string::npos; at = t.find("\"\"", at + 1)) t.erase(at, 1);
  }
  return std::string(trim(t));
}

// Splits "Diameter (mm)" or "Diameter [mm]" into its name and its unit ("" without one).
void split_unit(std::string_view field, std::string_view& name, std::string_view& unit) {
  name = field;
  unit = {};
  if (field.empty()) return;
  const char close = field.back();
  const char open = close == ')' ? '(' : close == ']' ? '[' : 0;
  if (open == 0) return;
  const std::size_t at = field.rfind(open);
  if (at == std::string_view::npos) return;
  name = trim(field.substr(0, at));
  unit = trim(field.substr(at + 1, field.size() - at - 2));
}

bool blank_line(std::string_view t, char separator) {
  for (char c : t) {
    if (c != separator && c != ' ' && c != '\t' && c != '"') return false;
  }
  return true;
}

}  // namespace

const char* column_name(Column column) noexcept {
  return column == Column::Other ? "" : kColumnNames[static_cast<int>(column)];
}

Quantity column_quantity(Column column) noexcept {
  switch (column) {
    case Column::GasDensity:
    case Column::LiquidDensity: return Quantity::Density;
    case Column::GasViscosity:
    case Column::LiquidViscosity: return Quantity::Viscosity;
    case Column::Diameter: return Quantity::Length;
    case Column::Inclination: return Quantity::Angle;
    case Column::SurfaceTension: return Quantity::SurfaceTension;
    default: return Quantity::Velocity;
  }
}

bool RowLayout::has(Column column) const noexcept {
  for (int k = 0; k < count; ++k) {
    if (columns[k] == column) return true;
  }
  return false;
}

bool RowLayout::has_fluids() const noexcept {
  for (int k = 0; k < count; ++k) {
    if (columns[k] != Column::Jg && columns[k] != Column::Jl && columns[k] != Column::Other) return true;
  }
  return false;
}

int RowLayout::echoed() const noexcept {
  int n = 0;
  for (int k = 0; k < count; ++k) n += columns[k] != Column::Jg && columns[k] != Column::Jl;
  return n;
}

bool RowLayout::plain() const noexcept {
  if (separator != ',') return false;
  for (int k = 0; k < count; ++k) {
    if (columns[k] == Column::Other || factor[k] != 1) return false;
  }
  return true;
}

char detect_separator(std::string_view line) noexcept {
  bool quoted = false, comma = false, tab = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == ';') return ';';
    comma = comma || c == ',';
    tab = tab || c == '\t';
  }
  return comma ? ',' : tab ? '\t' : ',';
}

bool looks_like_header(std::string_view line) {
  std::string_view rest = trim(line);
  bool more = true;
  TextField first;
  if (!next_field(rest, more, detect_separator(line), first)) return false;
  const std::string_view t = trim(first.text);
  double v = 0;
  return !t.empty() && std::isalpha(static_cast<unsigned char>(t.front())) && !parse_number(t, v);
}

std::string parse_header(std::string_view line, RowLayout& layout) {
  RowLayout read;
  read.count = 0;
  read.header = true;
  read.separator = detect_separator(line);
  bool seen[kColumnKinds] = {};
  std::string_view rest = trim(line);
  bool more = true;
  TextField field;
  while (next_field(rest, more, read.separator, field)) {
    if (read.count == kMaxColumns) return "more than " + std::to_string(kMaxColumns) + " columns in the header";
    const std::string text = unquoted(field);
    std::string_view name, unit;
    split_unit(text, name, unit);
    const std::string n = normalized_name(name);
    Column column = Column::Other;
    for (const Spelling& s : kSpellings) {
      if (n == s.name) column = s.column;
    }
    double factor = 1;
    if (column != Column::Other) {
      if (seen[static_cast<int>(column)]) {
        return std::string("column ") + column_name(column) + " named twice in the header";
      }
      seen[static_cast<int>(column)] = true;
      if (!unit.empty()) {
        const Quantity q = column_quantity(column);
        const Unit* u = find_unit(q, unit);
        if (u == nullptr) {
          std::string known;
          for (const Unit& k : units_of(q)) known += std::string(known.empty() ? "" : ", ") + k.name;
          return "column \"" + text.substr(0, 60) + "\": unknown unit '" + std::string(unit) + "' for a " +
                 quantity_name(q) + " (" + known + ")";
        }
        factor = u->to_base;
      }
    }
    read.columns[read.count] = column;
    read.factor[read.count] = factor;
    read.names[read.count] = std::string(name);
    read.headers[read.count] = text;
    ++read.count;
  }
  for (Column needed : {Column::Jg, Column::Jl}) {
    if (!seen[static_cast<int>(needed)]) return std::string("the header has no column ") + column_name(needed);
  }
  layout = read;
  return "";
}

namespace {

// Appends ",<field>" to the echo of `row` (quoted as CSV where needed); the echo becomes -1
// when it does not fit.
void echo_field(Row& row, const TextField& f) {
  if (row.echo_length < 0) return;
  const std::string_view t = f.text;
  bool quote = f.quoted && (t.empty() || t.front() == ' ' || t.back() == ' ');
  for (char c : t) quote = quote || c == ',' || c == '"';
  std::size_t need = 1 + t.size() + (quote ? 2 : 0);
  if (quote && !f.quoted) need += static_cast<std::size_t>(std::count(t.begin(), t.end(), '"'));
  if (static_cast<std::size_t>(row.echo_length) + need > kEchoCapacity) {
    row.echo_length = -1;
    return;
  }
  char* p = row.echo + row.echo_length;
  *p++ = ',';
  if (quote) *p++ = '"';
  for (char c : t) {
    // A field read in quotes keeps its doubled quotes; a quote of a bare field is doubled.
    if (c == '"' && !f.quoted) *p++ = '"';
    *p++ = c;
  }
  if (quote) *p++ = '"';
  row.echo_length = static_cast<int>(p - row.echo);
}

void set_problem(Row& row, const char* field, const char* problem, std::string_view text) {
  if (row.problem[0] != 0) return;  // the first problem of the row
  row.field = field;
  row.problem = problem;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kTextCapacity - 1));
  std::memcpy(row.text, text.data(), n);
  row.text[n] = 0;
}

}  // namespace

Row parse_row(std::string_view line, const RowLayout& layout) {
  Row row;
  const std::string_view t = trim(line);
  if (t.empty() || blank_line(t, layout.separator)) return row;
  if (t.front() == '#') {
    row.kind = RowKind::Comment;
    return row;
  }
  const bool decimal_comma = layout.separator != ',';
  const bool bare = layout.count == 2;
  const char* const two_values =
      layout.separator == ';' ? "expected two values (jg and jl) separated by a semicolon"
                              : "expected two values (jg and jl) separated by a comma (a decimal comma needs ';' "
                                "between the values)";
  std::string_view rest = t;
  bool more = true;
  for (int k = 0; k < layout.count; ++k) {
    const Column column = layout.columns[k];
    const char* const name = layout.names[k].c_str();
    TextField field;
    if (!next_field(rest, more, layout.separator, field)) {
      // The missing columns are empty in the echo.
      if (bare) {
        set_problem(row, "", two_values, "");
      } else {
        set_problem(row, name, "is missing (fewer values than the columns of the header)", "");
      }
      field = TextField{};
    }
    if (column != Column::Jg && column != Column::Jl) echo_field(row, field);
    if (column == Column::Other) continue;
    double& v = row.value[static_cast<int>(column)];
    const std::string_view text = trim(field.text);
    if (text.empty()) {
      set_problem(row, name, bare ? "is not a number" : "is missing", "");
    } else if (!parse_decimal(field, decimal_comma, v)) {
      v = 0;
      set_problem(row, name, "is not a number", text);
    } else if (!std::isfinite(v)) {
      set_problem(row, name, "is not a finite number", text);
    } else {
      v *= layout.factor[k];
      if (!std::isfinite(v)) {
        set_problem(row, name, "is not a finite number", text);
      } else if (column == Column::Jg || column == Column::Jl) {
        // The classification's own rule for a velocity, in its words.
        if (const char* why = velocity_refusal(v)) set_problem(row, name, why, text);
      }
    }
  }
  if (more) {
    // More values than columns outweighs any value read in the wrong column: the likely
    // cause is a decimal comma in a file separated by commas ("0,5" is two values).
    row.problem = "";
    set_problem(row, "",
                bare ? two_values
                     : layout.separator == ',' ? "more values than the columns of the header (a decimal comma needs ';' between the values)"
                                               : "more values than the columns of the header",
                "");
    row.value[static_cast<int>(Column::Jg)] = row.value[static_cast<int>(Column::Jl)] = 0;
  }
  if (row.problem[0] == 0 && row.echo_length < 0 && !layout.plain()) {
    set_problem(row, "", "has columns too long to repeat in the output", "");
  }
  row.kind = row.problem[0] == 0 ? RowKind::Point : RowKind::Bad;
  return row;
}

std::string row_problem(const Row& row) {
  std::string text = row.field;
  if (row.text[0] != 0) text += std::string(" = ") + row.text;
  if (!text.empty()) text += ' ';
  return text + row.problem;
}

Fluids row_fluids(const Fluids& base, const RowLayout& layout, const Row& row) noexcept {
  Fluids f = base;
  for (int k = 0; k < layout.count; ++k) {
    const Column column = layout.columns[k];
    if (column == Column::Other) continue;
    const double v = row.value[static_cast<int>(column)];
    switch (column) {
      case Column::Jg:
      case Column::Jl:
      case Column::Other: break;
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

std::string csv_header(Model model, bool hydraulics) {
  std::string header;
  for (const char* name : kPointColumns) header += std::string(header.empty() ? "" : ",") + name;
  for (const PartFields& part : model_parts(model, hydraulics)) {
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
