// Units of the inputs and the checks of plausible values (regmap24/units.h).
#include "regmap24/units.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include "library/number_layout.h"

namespace regmap {

namespace {

// International yard and pound (1959): 1 in = 0.0254 m, 1 ft = 0.3048 m, 1 lb = 0.45359237 kg.
constexpr double kInch = 0.0254;
constexpr double kFoot = 0.3048;
constexpr double kPound = 0.45359237;

constexpr Unit kLength[] = {{"m", 1}, {"mm", 1e-3}, {"cm", 1e-2}, {"in", kInch}};
constexpr Unit kVelocity[] = {{"m/s", 1}, {"ft/s", kFoot}};
constexpr Unit kDensity[] = {{"kg/m3", 1}, {"lb/ft3", kPound / (kFoot * kFoot * kFoot)}, {"g/cm3", 1000}};
constexpr Unit kViscosity[] = {{"Pa s", 1}, {"cP", 1e-3}, {"mPa s", 1e-3}, {"uPa s", 1e-6}};
constexpr Unit kSurfaceTension[] = {{"N/m", 1}, {"mN/m", 1e-3}, {"dyn/cm", 1e-3}};
constexpr Unit kAngle[] = {{"deg", 1}};

// Other spellings of the units, read as the unit named after them (normalized form).
struct Alias {
  Quantity quantity;
  const char* spelled;  // normalized
  const char* unit;     // the name in the table
};
constexpr Alias kAliases[] = {
    {Quantity::Length, "inch", "in"},       {Quantity::Length, "inches", "in"},
    {Quantity::Angle, "degree", "deg"},     {Quantity::Angle, "degrees", "deg"},
    {Quantity::Angle, "\xC2\xB0", "deg"},
};

// Appends the normalized form of `text` to `out` (at most `capacity` bytes; false when
// longer): ASCII letters in lower case; blanks, '.', '*' and the middle dot dropped;
// superscript 3 as '3'; micro sign and Greek mu as 'u'.
bool normalize(std::string_view text, char* out, std::size_t capacity, std::size_t& length) {
  length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char put = 0;
    if (c == ' ' || c == '\t' || c == '.' || c == '*') continue;
    if (c == 0xC2 && i + 1 < text.size()) {
      const unsigned char d = static_cast<unsigned char>(text[i + 1]);
      if (d == 0xB7) {  // middle dot
        ++i;
        continue;
      }
      if (d == 0xB3) put = '3';  // superscript three
      if (d == 0xB5) put = 'u';  // micro sign
      if (put != 0) ++i;
    } else if (c == 0xCE && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBC) {
      put = 'u';  // Greek small mu
      ++i;
    }
    if (put == 0) put = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    if (length == capacity) return false;
    out[length++] = put;
  }
  return true;
}

bool same_unit(std::string_view normalized, const char* name) {
  char n[32];
  std::size_t length = 0;
  normalize(name, n, sizeof n, length);
  return normalized == std::string_view(n, length);
}

std::string unit_list(Quantity quantity) {
  std::string list;
  for (const Unit& u : units_of(quantity)) list += std::string(list.empty() ? "" : ", ") + u.name;
  return list;
}

}  // namespace

std::span<const Unit> units_of(Quantity quantity) noexcept {
  switch (quantity) {
    case Quantity::Length: return kLength;
    case Quantity::Velocity: return kVelocity;
    case Quantity::Density: return kDensity;
    case Quantity::Viscosity: return kViscosity;
    case Quantity::SurfaceTension: return kSurfaceTension;
    case Quantity::Angle: return kAngle;
  }
  return {};
}

const char* quantity_name(Quantity quantity) noexcept {
  switch (quantity) {
    case Quantity::Length: return "length";
    case Quantity::Velocity: return "velocity";
    case Quantity::Density: return "density";
    case Quantity::Viscosity: return "viscosity";
    case Quantity::SurfaceTension: return "surface tension";
    case Quantity::Angle: return "angle";
  }
  return "quantity";
}

const Unit* find_unit(Quantity quantity, std::string_view name) noexcept {
  char n[32];
  std::size_t length = 0;
  if (!normalize(name, n, sizeof n, length) || length == 0) return nullptr;
  const std::string_view normalized(n, length);
  const std::span<const Unit> units = units_of(quantity);
  for (const Unit& u : units) {
    if (same_unit(normalized, u.name)) return &u;
  }
  for (const Alias& a : kAliases) {
    if (a.quantity != quantity || normalized != a.spelled) continue;
    for (const Unit& u : units) {
      if (std::strcmp(u.name, a.unit) == 0) return &u;
    }
  }
  return nullptr;
}

double parse_quantity(std::string_view text, Quantity quantity) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double v = 0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (r.ec == std::errc::invalid_argument || digits.empty()) {
    throw std::invalid_argument("'" + std::string(text) + "' is not a number");
  }
  if (r.ec == std::errc::result_out_of_range) {
    v = std::strtod(std::string(digits.data(), r.ptr).c_str(), nullptr);
  }
  if (!std::isfinite(v)) throw std::invalid_argument("not a finite number");
  const std::string_view unit = digits.substr(static_cast<std::size_t>(r.ptr - digits.data()));
  bool blank = true;
  for (char c : unit) blank = blank && (c == ' ' || c == '\t');
  if (blank) return v;
  const Unit* u = find_unit(quantity, unit);
  if (u == nullptr) {
    std::string_view shown = unit;
    while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
    throw std::invalid_argument("unknown unit '" + std::string(shown) + "' for a " + quantity_name(quantity) +
                                " (" + unit_list(quantity) + ")");
  }
  // The value in the library's unit: the factor of the unit, as written in the table.
  return v * u->to_base;
}

std::vector<PlausibilityWarning> plausibility_warnings(const Fluids& f) {
  std::vector<PlausibilityWarning> w;
  const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
  // A value guessed in `unit` (factor `factor`) when the guess lies in [lo, hi].
  const auto guess = [](double v, const char* unit, double factor, double lo, double hi) {
    const double meant = v * factor;
    return meant >= lo && meant <= hi ? shortest_text(v) + unit : std::string();
  };
  const auto add = [&w](const char* field, std::string text, std::string meant) {
    if (!meant.empty()) {
      // "did you mean 200 mm?": the guess with a blank before its unit.
      std::size_t at = 0;
      while (at < meant.size() && (std::isdigit(static_cast<unsigned char>(meant[at])) || meant[at] == '.' ||
                                   meant[at] == '-' || meant[at] == 'e' || meant[at] == '+')) {
        ++at;
      }
      text += ": did you mean " + meant.substr(0, at) + " " + meant.substr(at) + "?";
    }
    w.push_back({field, std::move(text), std::move(meant)});
  };

  // Pipes of two-phase flow: from capillaries of a few millimetres to pipelines of 2 m.
  const double d = f.diameter_m;
  if (positive(d) && d > 2) {
    add("diameter_m", "diameter " + shortest_text(d) + " m", guess(d, "mm", 1e-3, 2e-3, 2));
    if (w.back().meant.empty()) w.back().text += " is above 2 m";
  } else if (positive(d) && d < 2e-3) {
    add("diameter_m", "diameter " + shortest_text(d) + " m is below 2 mm", "");
  }
  // Liquids: from liquefied gases (about 400 kg/m3) to mercury (13600 kg/m3).
  const double rl = f.liquid_density, rg = f.gas_density;
  if (positive(rl) && rl < 100) {
    add("liquid_density", "liquid density " + shortest_text(rl) + " kg/m3", guess(rl, "g/cm3", 1000, 100, 20000));
    if (w.back().meant.empty()) w.back().text += " is below 100 kg/m3";
  } else if (positive(rl) && rl > 20000) {
    add("liquid_density", "liquid density " + shortest_text(rl) + " kg/m3 is above 20000 kg/m3", "");
  }
  // A gas denser than half its liquid is near the critical point, or the two were swapped.
  if (positive(rl) && positive(rg) && rg < rl && rg > rl / 2) {
    add("gas_density",
        "gas density " + shortest_text(rg) + " kg/m3 is above half the liquid density " + shortest_text(rl) + " kg/m3", "");
  }
  // Gases: about 1e-5 to 1e-4 Pa s; a value in cP or uPa s taken as Pa s is far above.
  const double mg = f.gas_viscosity;
  if (positive(mg) && mg > 1e-3) {
    std::string meant = guess(mg, "cP", 1e-3, 1e-6, 1e-3);
    if (meant.empty()) meant = guess(mg, "uPa s", 1e-6, 1e-6, 1e-3);
    add("gas_viscosity", "gas viscosity " + shortest_text(mg) + " Pa s", meant);
    if (w.back().meant.empty()) w.back().text += " is above 1e-3 Pa s";
  }
  // Liquids: from liquefied gases (1e-4 Pa s) to heavy oils (a few Pa s).
  const double ml = f.liquid_viscosity;
  if (positive(ml) && ml > 10) {
    add("liquid_viscosity", "liquid viscosity " + shortest_text(ml) + " Pa s", guess(ml, "cP", 1e-3, 1e-5, 10));
    if (w.back().meant.empty()) w.back().text += " is above 10 Pa s";
  } else if (positive(ml) && ml < 1e-5) {
    add("liquid_viscosity", "liquid viscosity " + shortest_text(ml) + " Pa s is below 1e-5 Pa s", "");
  }
  // Surface tensions: from a few mN/m (condensates) to 0.5 N/m (mercury).
  const double s = f.surface_tension;
  if (positive(s) && s > 1) {
    add("surface_tension", "surface tension " + shortest_text(s) + " N/m", guess(s, "mN/m", 1e-3, 1e-3, 1));
    if (w.back().meant.empty()) w.back().text += " is above 1 N/m";
  }
  return w;
}

}  // namespace regmap
