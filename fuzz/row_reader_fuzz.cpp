// libFuzzer target of the row reader of regmap24-classify: the input bytes are a file of
// rows, read line by line through the command's LineReader (from a memory file), the first
// line that is not blank or a comment taken as a header when it looks like one (its
// separator, ',' ';' or a tab, found from it), the others parsed with its columns. Checked
// for every input:
//   - reading ends, with no more lines than the input has line feeds plus one;
//   - a usable header names jg and jl, each known column once, at most kMaxColumns columns,
//     a unit factor finite and above 0 for each;
//   - a point has a finite number in each column of the layout, both velocities above 0,
//     and its fluids are the base fluids with exactly its fluid columns put in;
//   - a bad row says what is wrong; blank lines and comments hold no values.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command/classify_io.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "row reader invariant broken: %s\n", what);
  std::abort();
}

void check_layout(const regmap::RowLayout& layout) {
  if (layout.count < 2 || layout.count > regmap::kMaxColumns) fail("a layout of no sensible size");
  bool seen[regmap::kColumnKinds] = {};
  for (int k = 0; k < layout.count; ++k) {
    const int c = static_cast<int>(layout.columns[k]);
    if (!(std::isfinite(layout.factor[k]) && layout.factor[k] > 0)) fail("a unit factor not finite and above 0");
    if (layout.columns[k] == regmap::Column::Other) continue;
    if (c < 0 || c >= regmap::kColumnKinds) fail("a column of no known kind");
    if (seen[c]) fail("a column named twice");
    seen[c] = true;
  }
  if (!seen[static_cast<int>(regmap::Column::Jg)] || !seen[static_cast<int>(regmap::Column::Jl)]) {
    fail("a layout without jg or jl");
  }
}

void check_point(const regmap::Row& row, const regmap::RowLayout& layout) {
  for (int k = 0; k < layout.count; ++k) {
    if (layout.columns[k] == regmap::Column::Other) continue;
    if (!std::isfinite(row.value[static_cast<int>(layout.columns[k])])) fail("a point with a value not finite");
  }
  if (row.echo_length > regmap::kEchoCapacity) fail("an echo beyond its buffer");
  if (!(row.jg() > 0) || !(row.jl() > 0)) fail("a point with a velocity not above 0");
  const regmap::Fluids base;
  const regmap::Fluids f = regmap::row_fluids(base, layout, row);
  const double got[] = {f.gas_density, f.liquid_density, f.gas_viscosity,  f.liquid_viscosity,
                        f.diameter_m,  f.inclination_deg, f.surface_tension};
  const double was[] = {base.gas_density, base.liquid_density, base.gas_viscosity,  base.liquid_viscosity,
                        base.diameter_m,  base.inclination_deg, base.surface_tension};
  for (int q = 0; q < 7; ++q) {
    const auto column = static_cast<regmap::Column>(q + 2);
    bool given = false;
    for (int k = 0; k < layout.count; ++k) given = given || layout.columns[k] == column;
    const double expected = given ? row.value[q + 2] : was[q];
    if (got[q] != expected) fail("the row's fluids are not the base with its columns put in");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t feeds = 0;
  for (std::size_t i = 0; i < size; ++i) feeds += data[i] == '\n';

  const int fd = memfd_create("rows", 0);
  if (fd < 0) return 0;
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) fail("cannot fill the memory file");
  lseek(fd, 0, SEEK_SET);
  regmap::LineReader reader(fd);
  regmap::RowLayout layout;
  bool first = true;
  std::size_t lines = 0;
  std::string_view line;
  bool too_long = false;
  while (reader.next(line, too_long)) {
    if (++lines > feeds + 1) fail("more lines than the input holds");
    if (too_long) continue;
    if (first) layout.separator = regmap::detect_separator(line);
    const regmap::Row row = regmap::parse_row(line, layout);
    if (row.kind == regmap::RowKind::Blank || row.kind == regmap::RowKind::Comment) {
      if (row.jg() != 0 || row.jl() != 0) fail("a blank line or comment with values");
      continue;
    }
    if (first && regmap::looks_like_header(line)) {
      regmap::RowLayout read;
      if (regmap::parse_header(line, read).empty()) {
        check_layout(read);
        layout = read;
      } else if (read.count != 2) {
        fail("a refused header changed the layout");
      }
      first = false;
      continue;
    }
    first = false;
    if (row.kind == regmap::RowKind::Point) {
      check_point(row, layout);
    } else if (row.kind != regmap::RowKind::Bad || row.problem[0] == 0) {
      fail("a row that is neither a point nor a bad row with its problem");
    } else if (regmap::row_problem(row).empty()) {
      fail("a bad row without a message");
    }
  }
  close(fd);
  return 0;
}
