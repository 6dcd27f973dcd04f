// The case file Regmap24.cas and the range file Regmap24.plp as text: their writers and
// readers.
#include "regmap24/run_files.h"

#include <cstring>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "library/number_layout.h"

namespace regmap {

namespace {

// The gnuplot-style names of the fluid menu items, in menu order.
constexpr const char* kNames[6] = {"cas_rho_G", "cas_rho_L", "cas_mu_G",
                                   "cas_mu_L",  "cas_D_mm",  "cas_incl_deg"};

// "name = value" CR LF, the value the shortest text that reads back to the same double.
void assign(std::string& out, const char* name, double value) {
  out += name;
  out += " = ";
  out += shortest_text(value);
  out += "\r\n";
}

const char* model_name(Model model) {
  return model == Model::Barnea1987 ? "barnea1987" : "td1976";
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A whole field as a finite number (an optional '+' first).
bool number(std::string_view field, double& v) {
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return false;
  const auto r = std::from_chars(field.data(), field.data() + field.size(), v);
  return r.ec == std::errc() && r.ptr == field.data() + field.size() && std::isfinite(v);
}

}  // namespace

std::string case_file_text(const CaseValues& menu) {
  std::string text;
  for (int i = 0; i < 6; ++i) assign(text, kNames[i], menu.values[i]);
  return text;
}

std::string case_file_text(const Fluids& f, Model model) {
  // The diameter in mm, as the menu takes it.
  std::string text = case_file_text(CaseValues{{f.gas_density, f.liquid_density, f.gas_viscosity,
                                                f.liquid_viscosity, f.diameter_m * 1000,
                                                f.inclination_deg}});
  text += "cas_model = \"";
  text += model_name(model);
  text += "\"\r\n";
  assign(text, "cas_sigma", f.surface_tension);
  return text;
}

CaseFile parse_case_file(std::string_view text) {
  CaseFile file;
  double values[6] = {};
  bool seen[6] = {};
  int number_of_line = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    ++number_of_line;
    if (line.empty() || line.front() == '#') continue;
    const std::string where = "line " + std::to_string(number_of_line) + ": ";
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) throw CaseFileError(where + "expected name = value");
    const std::string_view name = trim(line.substr(0, eq));
    const std::string_view value = trim(line.substr(eq + 1));
    if (name == "cas_model") {
      if (value == "\"td1976\"") {
        file.model = Model::TaitelDukler1976;
      } else if (value == "\"barnea1987\"") {
        file.model = Model::Barnea1987;
      } else {
        throw CaseFileError(where + "cas_model is \"td1976\" or \"barnea1987\"");
      }
      file.has_model = true;
      continue;
    }
    double v = 0;
    if (name == "cas_sigma") {
      if (!number(value, v)) throw CaseFileError(where + "the value is not a number");
      file.fluids.surface_tension = v;
      continue;
    }
    int k = 0;
    while (k < 6 && name != kNames[k]) ++k;
    if (k == 6) throw CaseFileError(where + "unknown name " + std::string(name));
    if (!number(value, v)) throw CaseFileError(where + "the value is not a number");
    values[k] = v;
    seen[k] = true;
  }
  for (int k = 0; k < 6; ++k) {
    if (!seen[k]) throw CaseFileError(std::string(kNames[k]) + " is missing");
  }
  Fluids& f = file.fluids;
  f.gas_density = values[0];
  f.liquid_density = values[1];
  f.gas_viscosity = values[2];
  f.liquid_viscosity = values[3];
  // The diameter is written in mm; the fluids take it in m, as the program's set-up divides
  // the menu value by 1000.
  f.diameter_m = values[4] / 1000;
  f.inclination_deg = values[5];
  return file;
}

std::string range_file_line(char axis, std::string_view lo, std::string_view hi) {
  std::string line = " set ";
  line += axis;
  line += "range[";
  line += lo;
  line += ':';
  line += hi;
  line += ']';
  return line;
}

std::string range_file_text(const Window& w) {
  return range_file_line('x', shortest_text(w.jg_min), shortest_text(w.jg_max)) + "\r\n" +
         range_file_line('y', shortest_text(w.jl_min), shortest_text(w.jl_max)) + "\r\n";
}

void parse_range_file(std::string_view text, Window& window) {
  bool x = false, y = false;
  int number_of_line = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view t = trim(text.substr(pos, end - pos));
    pos = end + 1;
    ++number_of_line;
    if (t.empty()) continue;
    const std::string where = "line " + std::to_string(number_of_line) + ": ";
    const bool is_x = t.rfind("set xrange[", 0) == 0;
    const bool is_y = t.rfind("set yrange[", 0) == 0;
    if (!is_x && !is_y) throw CaseFileError(where + "expected set xrange[...] or set yrange[...]");
    const std::size_t open = t.find('[');
    const std::size_t colon = t.find(':', open);
    const std::size_t close = t.find(']', colon == std::string_view::npos ? open : colon);
    double lo = 0, hi = 0;
    if (colon == std::string_view::npos || close == std::string_view::npos ||
        !number(trim(t.substr(open + 1, colon - open - 1)), lo) ||
        !number(trim(t.substr(colon + 1, close - colon - 1)), hi)) {
      throw CaseFileError(where + "expected two numbers [min:max]");
    }
    (is_x ? window.jg_min : window.jl_min) = lo;
    (is_x ? window.jg_max : window.jl_max) = hi;
    (is_x ? x : y) = true;
  }
  if (!x || !y) throw CaseFileError(std::string(x ? "yrange" : "xrange") + " is missing");
}

void curve_file_point(char* out, const DecimalExpansion& jg, const DecimalExpansion& jl) noexcept {
  format_real(out, jg, kPointLayout);
  format_real(out + 14, jl, kPointLayout);
}

void curve_file_point(char* out, double jg, double jl) noexcept {
  curve_file_point(out, expand_real(jg), expand_real(jl));
}

std::string curve_file_text(const Map& map) {
  std::string text;
  const auto line = [&text](const char* begin, std::size_t length) {
    text.append(begin, length);
    text += "\r\n";
  };
  const auto point = [&line](double jg, double jl) {
    char out[kCurveFilePointLength];
    curve_file_point(out, jg, jl);
    line(out, sizeof out);
  };
  const auto block = [&](const TriplePoint& head, const Curve& curve, bool first) {
    if (!first) text += "\r\n\r\n";
    // A BD whose gas velocity is not above 0 has no place on the logarithmic map.
    if (head.has_value && !(&head == &map.BD && !(head.point.jg > 0))) {
      point(head.point.jg, head.point.jl);
    } else {
      line(kCurveFileMissingPoint, std::strlen(kCurveFileMissingPoint));
    }
    for (const MapPoint& p : curve.points) point(p.jg, p.jl);
  };
  block(map.AB, map.B, true);
  block(map.AB, map.A_lower, false);
  block(map.AB, map.A_upper, false);
  block(map.BD, map.D, false);
  block(map.AC, map.C, false);
  return text;
}

}  // namespace regmap
