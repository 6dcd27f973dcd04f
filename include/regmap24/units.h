// Units of the inputs of Regmap24 and the checks of plausible values: pure functions, no
// input or output, for the command's options and column headers and for the Python module.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "regmap24/regmap24.h"

#pragma GCC visibility push(default)  // the interface (see regmap24.h)
namespace regmap {

// The quantities of the inputs, each with the unit the library takes: m, m/s, kg/m3,
// Pa s, N/m and degrees (positive downward).
enum class Quantity { Length, Velocity, Density, Viscosity, SurfaceTension, Angle };

// A unit of a quantity: a value in it times `to_base` is the value in the library's unit.
struct Unit {
  const char* name;  // as written in messages and in --help: "mm", "lb/ft3", "mPa s"
  double to_base;
};

// The units an engineer writes for `quantity`, the library's unit first:
//   length          m, mm, cm, in (0.0254 m)
//   velocity        m/s, ft/s (0.3048 m/s)
//   density         kg/m3, lb/ft3 (0.45359237 kg / 0.3048^3 m3), g/cm3
//   viscosity       Pa s, cP, mPa s (1e-3 Pa s), uPa s (1e-6 Pa s)
//   surface tension N/m, mN/m, dyn/cm (1e-3 N/m)
//   angle           deg
std::span<const Unit> units_of(Quantity quantity) noexcept;

// The name of a quantity in messages: "length", "velocity", ...
const char* quantity_name(Quantity quantity) noexcept;

// The unit of `quantity` that `name` spells, or null. Letter case, blanks, '.' and the
// middle dot are not significant ("Pa.s", "pa s", "Pa·s"; "cp" is cP); "m³" reads as "m3",
// "µ" and "μ" as "u", and "degrees" and "°" as deg. Allocates nothing.
const Unit* find_unit(Quantity quantity, std::string_view name) noexcept;

// A value with an optional unit after it ("200mm", "200 mm", "8in", "48 kg/m3"; a bare
// number is in the library's unit), in the library's unit. Throws std::invalid_argument
// with a message that names what is wrong: "'abc' is not a number", "not a finite number",
// "unknown unit 'ft' for a length (m, mm, cm, in)".
double parse_quantity(std::string_view text, Quantity quantity);

// A value that the model accepts but that is probably a slip of unit or of field.
struct PlausibilityWarning {
  // The field of Fluids ("diameter_m", "liquid_viscosity", ...).
  std::string field;
  // The warning: "diameter 200 m: did you mean 200 mm?", "gas density 600 kg/m3 is above
  // half the liquid density 1000 kg/m3".
  std::string text;
  // The value as it was probably meant, in the unit of that guess and written as
  // parse_quantity reads it ("200mm"); empty when there is no guess.
  std::string meant;
};

// The values of `fluids` out of the range of pipe flows, in the order of the fields:
//   diameter above 2 m (meant in mm when that gives 2 mm to 2 m) or below 2 mm;
//   liquid density below 100 kg/m3 (meant in g/cm3 when that gives 100 to 20000 kg/m3) or
//   above 20000 kg/m3; gas density above half the liquid density;
//   gas viscosity above 1e-3 Pa s (meant in cP, or else in uPa s, when that gives 1e-6 to
//   1e-3 Pa s); liquid viscosity above 10 Pa s (meant in cP) or below 1e-5 Pa s;
//   surface tension above 1 N/m (meant in mN/m).
// Values the model refuses (not above 0, not finite) give no warning.
std::vector<PlausibilityWarning> plausibility_warnings(const Fluids& fluids);

}  // namespace regmap
#pragma GCC visibility pop
