#include "support/reference_runs.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "driver/program_flow.h"
#include "support/test_support.h"

namespace regmap::test {

const char* const kReferenceRunNames[8] = {
    "default",
    "downward_10deg_window",
    "upward_015deg_coarse",
    "viscous_liquid_small_pipe",
    "steep_downward_80deg",
    "fine_grid",
    "dense_gas_upward_1deg",
    "wide_window_A_without_root",
};

std::string reference_data_dir() { return REGMAP24_SOURCE_DIR "/tests/data"; }

std::string reference_stub_plotter_dir() { return reference_data_dir() + "/stub-plotter"; }

ReferenceRun load_reference_run(const std::string& name) {
  const std::string dir = reference_data_dir() + "/" + name;
  for (const char* f : {"stdin", "console", "Regmap24.out", "Regmap24.plp"}) {
    if (!file_exists(dir + "/" + f)) {
      throw std::runtime_error(dir + "/" + f + " is missing (scripts/regen-fixtures.sh)");
    }
  }
  ReferenceRun r;
  r.name = name;
  r.replies = read_file(dir + "/stdin");
  r.console = read_file(dir + "/console");
  r.curve = read_file(dir + "/Regmap24.out");
  r.range = read_file(dir + "/Regmap24.plp");
  return r;
}

MenuValues menu_values_from_replies(const std::string& replies) {
  MenuValues v;
  for (int i = 0; i < 6; ++i) v.fluid[i] = kFluidDefaults[i];
  for (int i = 0; i < 6; ++i) v.map[i] = kMapDefaults[i];
  double* menu = v.fluid;
  std::istringstream in(replies);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) throw std::runtime_error("reply without comma: " + line);
    const int item = std::atoi(line.substr(0, comma).c_str());
    const double value = std::strtod(line.substr(comma + 1).c_str(), nullptr);
    if (item == 0) {
      if (menu == v.map) break;
      menu = v.map;
    } else if (item >= 1 && item <= 6) {
      menu[item - 1] = value;
    } else {
      throw std::runtime_error("reply not handled here: " + line);
    }
  }
  return v;
}

const char* point_kind_name(PointKind kind) {
  switch (kind) {
    case PointKind::AB: return "AB";
    case PointKind::B: return "B";
    case PointKind::A: return "A";
    case PointKind::BD: return "BD";
    case PointKind::D: return "D";
    case PointKind::AC: return "AC";
    case PointKind::C: return "C";
  }
  return "?";
}

namespace {

constexpr const char* kCapLine = "Regime de frottement instable : dernier calcul retenu";

bool is_regime_line(const std::string& l) {
  return l.size() == 30 && (l[0] == 'T' || l[0] == 'L') && (l[1] == 'T' || l[1] == 'L') &&
         l.compare(2, 4, " JG=") == 0 && l.compare(16, 4, " JL=") == 0;
}

bool is_placeholder(const std::string& line) { return line.find('?') != std::string::npos; }

PointKind kind_of(std::size_t block, std::size_t line) {
  switch (block) {
    case 0: return line == 0 ? PointKind::AB : PointKind::B;
    case 1:
    case 2: return PointKind::A;  // their heads (AB again) are left out
    case 3: return line == 0 ? PointKind::BD : PointKind::D;
    default: return line == 0 ? PointKind::AC : PointKind::C;
  }
}

}  // namespace

std::vector<WrittenPoint> traced_points(const std::string& console, const CurveFile& file,
                                       std::string& fault) {
  struct Shown {
    std::string line;
    bool capped;
  };
  std::vector<Shown> shown;
  bool capped = false;
  for (const std::string& l : split_crlf(console)) {
    if (l == kCapLine) {
      capped = true;
    } else if (is_regime_line(l)) {
      shown.push_back({l, capped});
      capped = false;
    }
  }

  std::vector<WrittenPoint> points;
  if (file.blocks.size() != 5) {
    fault = "the curve file has " + std::to_string(file.blocks.size()) + " blocks, not 5";
    return points;
  }
  for (std::size_t b = 0; b < 5; ++b) {
    for (std::size_t i = 0; i < file.blocks[b].size(); ++i) {
      if ((b == 1 || b == 2) && i == 0) continue;
      const std::string& text = file.blocks[b][i];
      if (is_placeholder(text)) continue;
      WrittenPoint p;
      p.kind = kind_of(b, i);
      p.block = b;
      p.line = i;
      p.text = text;
      p.JG = std::strtod(text.substr(0, 14).c_str(), nullptr);
      p.JL = std::strtod(text.substr(14, 14).c_str(), nullptr);
      points.push_back(p);
    }
  }
  if (points.size() != shown.size()) {
    fault = std::to_string(points.size()) + " points in the curve file but " +
            std::to_string(shown.size()) + " regime lines";
    return {};
  }
  for (std::size_t n = 0; n < points.size(); ++n) {
    WrittenPoint& p = points[n];
    const std::string& l = shown[n].line;
    p.gas_turbulent = l[0] == 'T';
    p.liquid_turbulent = l[1] == 'T';
    p.capped = shown[n].capped;
    // The regime line shows the point to three significant digits.
    const double jg = std::strtod(l.substr(6, 10).c_str(), nullptr);
    const double jl = std::strtod(l.substr(20, 10).c_str(), nullptr);
    if (!(std::abs(jg - p.JG) <= 5e-3 * std::abs(p.JG)) ||
        !(std::abs(jl - p.JL) <= 5e-3 * std::abs(p.JL))) {
      fault = "regime line " + std::to_string(n) + " [" + l + "] does not show the point [" +
              p.text + "]";
      return {};
    }
  }
  return points;
}

}  // namespace regmap::test
