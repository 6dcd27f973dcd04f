#include "command/map_picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/classify_io.h"
#include "command/gnuplot_run.h"
#include "command/input_file.h"
#include "command/text_fields.h"
#include "regmap24/fields.h"
#include "regmap24/run_files.h"
#include "regmap24/region_map.h"

namespace regmap {

namespace {

constexpr int kBadInput = 2;
constexpr int kNotDrawn = 1;

void error_line(const std::string& text) {
  const std::string line = "regmap24-classify: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// The shortest text that reads back to the same double, without locale.
void put(std::string& out, double value) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, value);
  out.append(text, r.ptr);
}


// The directory of the running program, from /proc/self/exe; "" when unknown.
std::string program_dir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

// The plot script that came with the program: the one installed with it
// (../share/regmap24 from its directory), else the one of the source tree it was built from.
// Never one of the working directory: gnuplot runs shell commands from a script, and the
// command may be run in a directory of files it does not know. "" when there is none.
std::string find_plot_script() {
  std::vector<std::string> candidates;
  const std::string dir = program_dir();
  if (!dir.empty()) candidates.push_back(dir + "/../share/regmap24/Regmap24.plt");
#ifdef REGMAP24_SOURCE_PLOT_DIR
  candidates.push_back(std::string(REGMAP24_SOURCE_PLOT_DIR) + "/Regmap24.plt");
#endif
  std::error_code ec;
  for (const std::string& c : candidates) {
    if (is_file(c, false)) return std::filesystem::weakly_canonical(c, ec).string();
  }
  return "";
}

// The number as the command writes it: the shortest text that reads back to it.
std::string shortest(double value) {
  std::string text;
  put(text, value);
  return text;
}

}  // namespace

PointsForMap points_for_map(const std::string& csv, const Fluids& fluids, Model model) {
  // The per-row columns that change the map under a point, with the map's value of each,
  // found by the row reader's header (so a column in words or with a unit counts too:
  // "Diameter [mm]", read in its unit).
  struct MapValue {
    Column column;
    double value;
  };
  const MapValue map_values[] = {
      {Column::GasDensity, fluids.gas_density},       {Column::LiquidDensity, fluids.liquid_density},
      {Column::GasViscosity, fluids.gas_viscosity},   {Column::LiquidViscosity, fluids.liquid_viscosity},
      {Column::Diameter, fluids.diameter_m},          {Column::Inclination, fluids.inclination_deg},
      {Column::SurfaceTension, fluids.surface_tension},
  };
  // The surface tension takes no part in the 1976 model.
  const std::size_t used = model == Model::Barnea1987 ? std::size(map_values) : std::size(map_values) - 1;
  PointsForMap result;
  RowLayout layout;
  bool header_seen = false, per_row = false;
  int number = 0;
  for (std::size_t pos = 0; pos < csv.size();) {
    std::size_t end = csv.find('\n', pos);
    if (end == std::string::npos) end = csv.size();
    const std::string_view raw = std::string_view(csv).substr(pos, end - pos);
    const std::string_view line = trim(raw);
    pos = end + 1;
    ++number;
    bool keep = true;
    if (!line.empty() && line.front() != '#') {
      if (!header_seen) {
        header_seen = true;
        layout.separator = detect_separator(line);
        per_row = looks_like_header(line) && parse_header(line, layout).empty() && layout.has_fluids();
      } else if (per_row) {
        const Row row = parse_row(line, layout);
        for (std::size_t c = 0; c < used && keep && row.kind == RowKind::Point; ++c) {
          const MapValue& m = map_values[c];
          if (!layout.has(m.column)) continue;
          const double v = row.value[static_cast<int>(m.column)];
          // Equal to the last digits the CSV can carry (it writes the shortest round trip).
          if (std::fabs(v - m.value) <= 1e-12 * std::fabs(m.value)) continue;
          keep = false;
          if (result.left_out == 0) {
            // Named as the file names the column, the map's value in the column's unit.
            for (int k = 0; k < layout.count; ++k) {
              if (layout.columns[k] != m.column) continue;
              result.first = "line " + std::to_string(number) + ": " + layout.headers[k] + " " +
                             shortest(v / layout.factor[k]) + ", the map's " +
                             shortest(m.value / layout.factor[k]);
            }
          }
        }
      }
    }
    if (keep) {
      result.kept.append(raw);
    } else {
      // A row of no number in its place: the picture skips it, and the rows after it keep
      // their numbers, which name the points on the map.
      result.kept += "NaN,NaN";
      ++result.left_out;
    }
    if (end < csv.size()) result.kept += '\n';
  }
  return result;
}

int points_label_column(const std::string& csv) {
  // The header: the first line that is neither blank nor a comment.
  std::string_view header;
  for (std::size_t pos = 0; pos < csv.size();) {
    std::size_t end = csv.find('\n', pos);
    if (end == std::string::npos) end = csv.size();
    const std::string_view line = trim(std::string_view(csv).substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == '#') continue;
    header = line;
    break;
  }
  if (header.empty() || !looks_like_header(header)) return 0;
  RowLayout layout;
  if (!parse_header(header, layout).empty()) return 0;
  // A column of the command's own output is no name of a point.
  const auto written = [](const std::string& name) {
    if (name == "message" || name == "status") return true;
    for (const PartFields& part : kParts) {
      for (const Field& f : part.fields) {
        if (name == f.name) return true;
      }
    }
    for (const MarginField& f : kMarginFields) {
      if (name == f.name) return true;
    }
    return false;
  };
  for (int k = 0; k < layout.count; ++k) {
    if (layout.columns[k] == Column::Other && !written(layout.names[k])) return k + 1;
  }
  return 0;
}

const char* model_option_name(Model model) noexcept {
  switch (model) {
    case Model::TaitelDukler1976: return "td1976";
    case Model::Barnea1987: return "barnea1987";
  }
  return "td1976";
}

std::string field_file_text(const RegionMap& regions, const Classifier& classifier, Shown shown) {
  const Window& w = regions.window;
  const double gx0 = std::log10(w.jg_min), gx1 = std::log10(w.jg_max);
  const double gy0 = std::log10(w.jl_min), gy1 = std::log10(w.jl_max);
  const auto edge = [](double lo, double hi, int k, int n) {
    return std::pow(10.0, lo + (hi - lo) * static_cast<double>(k) / static_cast<double>(n));
  };
  // The points at the centres of the cells (in log space), classified in one batch.
  std::vector<double> jg, jl;
  jg.reserve(static_cast<std::size_t>(kFieldColumns) * kFieldRows);
  jl.reserve(jg.capacity());
  for (int j = 0; j < kFieldRows; ++j) {
    for (int i = 0; i < kFieldColumns; ++i) {
      jg.push_back(std::pow(10.0, gx0 + (gx1 - gx0) * (i + 0.5) / kFieldColumns));
      jl.push_back(std::pow(10.0, gy0 + (gy1 - gy0) * (j + 0.5) / kFieldRows));
    }
  }
  std::vector<Classification> out(jg.size());
  classifier.classify(jg, jl, out, 0);
  std::vector<double> value(out.size());
  double low = HUGE_VAL, high = -HUGE_VAL;
  for (std::size_t k = 0; k < out.size(); ++k) {
    value[k] = shown == Shown::Holdup ? out[k].hydraulics.holdup : out[k].hydraulics.dpdx;
    if (std::isfinite(value[k]) && value[k] > 0) {
      low = std::min(low, value[k]);
      high = std::max(high, value[k]);
    }
  }
  std::string text;
  if (shown == Shown::Holdup) {
    text += "1 0 1\r\n";
  } else {
    // The gradient's scale from decade to decade around the positive values.
    if (!(low <= high)) low = high = 1;
    text += "2 ";
    put(text, std::pow(10.0, std::floor(std::log10(low))));
    text += ' ';
    put(text, std::pow(10.0, std::ceil(std::log10(high)) + (std::floor(std::log10(low)) ==
                                                             std::ceil(std::log10(high)) ? 1 : 0)));
    text += "\r\n";
  }
  text += "\r\n\r\n";
  bool any = false;
  for (int j = 0; j < kFieldRows; ++j) {
    for (int i = 0; i < kFieldColumns; ++i) {
      const double v = value[static_cast<std::size_t>(j) * kFieldColumns + i];
      if (!std::isfinite(v)) continue;
      any = true;
      put(text, edge(gx0, gx1, i, kFieldColumns));
      text += ' ';
      put(text, edge(gx0, gx1, i + 1, kFieldColumns));
      text += ' ';
      put(text, edge(gy0, gy1, j, kFieldRows));
      text += ' ';
      put(text, edge(gy0, gy1, j + 1, kFieldRows));
      text += ' ';
      put(text, v);
      text += "\r\n";
    }
  }
  if (!any) text += "? ? ? ? ?\r\n";  // an empty block would end the file early
  text += "\r\n\r\n";
  // The boundaries: the edges between fine cells of different codes, runs along one edge
  // line joined into one segment.
  const auto segment = [&](double x0, double y0, double x1, double y1) {
    put(text, std::pow(10.0, x0));
    text += ' ';
    put(text, std::pow(10.0, y0));
    text += ' ';
    put(text, std::pow(10.0, x1));
    text += ' ';
    put(text, std::pow(10.0, y1));
    text += "\r\n";
  };
  bool boundary = false;
  for (int i = 0; i + 1 < regions.columns; ++i) {  // vertical edges right of column i
    for (int j = 0; j < regions.rows;) {
      if (regions.at(i, j) == regions.at(i + 1, j)) {
        ++j;
        continue;
      }
      int end = j;
      while (end < regions.rows && regions.at(i, end) != regions.at(i + 1, end)) ++end;
      segment(regions.x_edge(i + 1), regions.y_edge(j), regions.x_edge(i + 1), regions.y_edge(end));
      boundary = true;
      j = end;
    }
  }
  for (int j = 0; j + 1 < regions.rows; ++j) {  // horizontal edges above row j
    for (int i = 0; i < regions.columns;) {
      if (regions.at(i, j) == regions.at(i, j + 1)) {
        ++i;
        continue;
      }
      int end = i;
      while (end < regions.columns && regions.at(end, j) != regions.at(end, j + 1)) ++end;
      segment(regions.x_edge(i), regions.y_edge(j + 1), regions.x_edge(end), regions.y_edge(j + 1));
      boundary = true;
      i = end;
    }
  }
  if (!boundary) text += "? ? ? ?\r\n";
  return text;
}

int draw_map_picture(const PictureRequest& request) {
  const std::string& target = request.png_path;
  if (target.empty() || target.back() == '/' || std::filesystem::is_directory(target)) {
    error_line("--png " + target + ": is a directory, not a file name");
    return kBadInput;
  }
  PendingFile pending(target);
  if (!pending.open()) {
    error_line("--png " + target + ": cannot be written: " + std::strerror(errno));
    return kBadInput;
  }
  std::string points;
  long points_other = 0;
  if (!request.points_path.empty()) {
    const std::string failure = read_input_file(request.points_path, kPointsFileLimit, points);
    if (!failure.empty()) {
      error_line("--points " + request.points_path + ": " + failure);
      return kBadInput;
    }
    PointsForMap on_map = points_for_map(points, request.fluids, request.model);
    points = std::move(on_map.kept);
    points_other = on_map.left_out;
    if (points_other > 0) {
      error_line("--points " + request.points_path + ": " + std::to_string(points_other) +
                 (points_other == 1 ? " point" : " points") +
                 " of other fluids or slope than the map's left out (" + on_map.first + ")");
    }
  }
  const std::string gnuplot = find_on_path("gnuplot");
  if (gnuplot.empty()) {
    error_line(gnuplot_missing("the map"));
    return kNotDrawn;
  }
  std::string script;
  if (!request.plot_script.empty()) {
    // A script named on the command line; an absolute path, since gnuplot runs in the
    // temporary directory.
    std::error_code ec;
    if (!is_file(request.plot_script, false) || ::access(request.plot_script.c_str(), R_OK) != 0) {
      error_line("--plot-script " + request.plot_script + ": not a readable file");
      return kBadInput;
    }
    script = std::filesystem::absolute(request.plot_script, ec).string();
  } else {
    script = find_plot_script();
    if (script.empty()) {
      error_line("the plot script Regmap24.plt is not found (neither in share/regmap24 beside "
                 "the program nor in the source tree it was built from), so the map cannot be "
                 "drawn; name one with --plot-script");
      return kNotDrawn;
    }
  }

  // Everything the script draws is computed here; refused input throws before any file.
  const RegionMap regions = region_map(request.fluids, request.window, request.model);
  std::string curves;
  if (request.model == Model::TaitelDukler1976) curves = curve_file_text(trace(request.fluids, request.window));
  std::string field;
  if (request.shown != Shown::Regimes) {
    field = field_file_text(regions, Classifier(request.fluids, request.model, request.closures), request.shown);
  }

  TemporaryDirectory dir("regmap24-png");
  if (dir.path().empty()) {
    error_line(std::string("cannot make a temporary directory: ") + std::strerror(errno));
    return kNotDrawn;
  }
  struct Input {
    const char* name;
    std::string bytes;
  };
  const Input inputs[] = {
      {"Regmap24.reg", region_file_text(regions)},
      {"Regmap24.plp", range_file_text(request.window)},
      {"Regmap24.cas", case_file_text(request.fluids, request.model)},
      {"Regmap24.out", curves},
      {"Regmap24.pts", points},
      {"Regmap24.fld", field},
  };
  for (const Input& input : inputs) {
    if (input.bytes.empty()) continue;  // no curves (unified model), no points
    const std::string path = dir.path() + "/" + input.name;
    if (!write_new_file(path, input.bytes)) {
      error_line(path + ": cannot be written: " + std::strerror(errno));
      return kNotDrawn;
    }
  }
  // The count of points left out and the column of the points' names go to the script as
  // numbers the command has written.
  std::string definitions;
  if (points_other > 0) definitions = "PTS_OTHER = " + std::to_string(points_other);
  if (const int label = points.empty() ? 0 : points_label_column(points); label > 0) {
    definitions += (definitions.empty() ? "" : "; ") + std::string("PTS_LABEL = ") + std::to_string(label);
  }
  const int status = run_gnuplot(gnuplot, script, dir.path(), definitions);
  if (status != 0) {
    error_line(status < 0 ? gnuplot + " cannot be started: " + std::strerror(errno)
                          : "gnuplot " + script + " failed with status " + std::to_string(status) +
                                "; no picture written");
    return kNotDrawn;
  }
  std::string png;
  // gnuplot's picture, bounded as any file the command reads whole.
  if (!read_input_file(dir.path() + "/Regmap24.png", kPointsFileLimit, png).empty() || !is_png(png)) {
    error_line("gnuplot " + script + " wrote no PNG picture; no picture written");
    return kNotDrawn;
  }
  if (!pending.commit(png)) {
    error_line("--png " + target + ": cannot be written: " + std::strerror(errno));
    return kNotDrawn;
  }
  return 0;
}

}  // namespace regmap
