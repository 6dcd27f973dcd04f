// The holdup and the pressure gradient of both models at the operating points of a CSV
// table (the measured data of tests/data/hydraulics_data/: columns jl, jg, liquid_density,
// gas_density, liquid_viscosity, gas_viscosity, surface_tension, diameter,
// inclination_up_deg, the inclination positive UPWARD, the opposite of the library's).
// Writes one CSV row per input row to standard output: the row's index, then for each model
// (prefix td_ for Taitel-Dukler 1976, un_ for Barnea 1987) the regime, the deciding step,
// the status and the closure of the hydraulics, the holdup, -dp/dx and its two parts, the
// closure's quantities, and the classification's 1976 equilibrium level (level, h_L/D,
// whatever the regime); empty where there is no number. A row whose fluids a model
// refuses (the 1976 model in a vertical pipe) gets regime NONE and status "refused".
//
// --refined evaluates with the refined closures (hydraulics::Closures::Refined), else the
// sheet's.
//
//   hydraulics_points [--refined] holdup.csv > points.csv
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "library/hydraulics_point.h"
#include "regmap24/regmap24.h"

namespace {

// The fields of a CSV line; a field in double quotes may hold commas ("" is a quote).
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted) {
      if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        out.back() += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        out.back() += ch;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      out.emplace_back();
    } else if (ch != '\r') {
      out.back() += ch;
    }
  }
  return out;
}

void number(double v) {
  if (std::isfinite(v)) std::printf(",%.9g", v);
  else std::printf(",");
}

void write_model(const regmap::Fluids& fluids, regmap::Model model, double jg, double jl,
                 regmap::hydraulics::Closures closures) {
  try {
    const regmap::PointHydraulics r =
        regmap::classify_with_hydraulics(fluids, model, jg, jl, closures);
    const auto& h = r.hydraulics;
    std::printf(",%s,%s,%s,%s", regmap::regime_code(r.classification.regime),
                regmap::decision_step_name(r.classification.decided_by),
                regmap::hydraulics::status_name(h.status),
                regmap::hydraulics::closure_name(h.closure));
    for (double v : {h.holdup, h.dpdx, h.dpdx_friction, h.dpdx_gravity, h.hl_over_d, h.film_H,
                     h.H_LS, h.v_TB, h.beta, h.H_LF, r.classification.stratified.hl_over_d}) {
      number(v);
    }
  } catch (const regmap::InputError& e) {
    std::printf(",NONE,none,refused,none,,,,,,,,,,,");
  }
}

}  // namespace

int main(int argc, char** argv) {
  auto closures = regmap::hydraulics::Closures::Sheet;
  if (argc == 3 && std::string(argv[1]) == "--refined") {
    closures = regmap::hydraulics::Closures::Refined;
    ++argv;
    --argc;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: hydraulics_points [--refined] TABLE.csv\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "hydraulics_points: cannot open %s\n", argv[1]);
    return 1;
  }
  std::string line;
  std::getline(in, line);
  std::map<std::string, std::size_t> column;
  const auto header = split(line);
  for (std::size_t i = 0; i < header.size(); ++i) column[header[i]] = i;
  for (const char* name : {"jl", "jg", "liquid_density", "gas_density", "liquid_viscosity",
                           "gas_viscosity", "surface_tension", "diameter", "inclination_up_deg"}) {
    if (!column.count(name)) {
      std::fprintf(stderr, "hydraulics_points: %s: no column %s\n", argv[1], name);
      return 1;
    }
  }
  std::printf("index");
  for (const char* m : {"td_", "un_"}) {
    for (const char* f : {"regime", "decided_by", "status", "closure", "holdup", "dpdx",
                          "dpdx_friction", "dpdx_gravity", "hl_over_d", "film_H", "H_LS", "v_TB",
                          "beta", "H_LF", "level"}) {
      std::printf(",%s%s", m, f);
    }
  }
  std::printf("\n");
  for (long index = 0; std::getline(in, line); ++index) {
    const auto f = split(line);
    bool bad = false;
    const auto value = [&](const char* name) {
      const std::size_t k = column[name];
      char* end = nullptr;
      const double v = k < f.size() ? std::strtod(f[k].c_str(), &end) : 0;
      if (k >= f.size() || end == f[k].c_str() || *end != '\0') {
        if (!bad) {
          std::fprintf(stderr, "hydraulics_points: %s: row %ld: %s is not a number\n", argv[1],
                       index + 1, name);
        }
        bad = true;
      }
      return v;
    };
    regmap::Fluids fluids;
    fluids.liquid_density = value("liquid_density");
    fluids.gas_density = value("gas_density");
    fluids.liquid_viscosity = value("liquid_viscosity");
    fluids.gas_viscosity = value("gas_viscosity");
    fluids.surface_tension = value("surface_tension");
    fluids.diameter_m = value("diameter");
    fluids.inclination_deg = -value("inclination_up_deg");  // the library's is positive downward
    const double jg = value("jg"), jl = value("jl");
    if (bad) return 1;
    std::printf("%ld", index);
    write_model(fluids, regmap::Model::TaitelDukler1976, jg, jl, closures);
    write_model(fluids, regmap::Model::Barnea1987, jg, jl, closures);
    std::printf("\n");
  }
  return 0;
}
