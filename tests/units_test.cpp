// Units of the inputs (regmap24/units.h): every unit of the table read in its value, the
// other spellings, units refused by name, and the warnings on values out of pipe flows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "regmap24/regmap24.h"
#include "regmap24/units.h"

namespace regmap {
namespace {

// Each unit of the table: a value written in it and the same value in the library's unit,
// from the definitions (1 in = 25.4 mm, 1 ft = 0.3048 m, 1 lb = 0.45359237 kg,
// 1 cP = 1 mPa s, 1 dyn/cm = 1 mN/m).
TEST(Units, EveryUnitOfTheTableIsConverted) {
  struct Case {
    Quantity quantity;
    const char* text;
    double base;
  };
  const Case cases[] = {
      {Quantity::Length, "0.05", 0.05},           {Quantity::Length, "0.05 m", 0.05},
      {Quantity::Length, "200mm", 0.2},           {Quantity::Length, "5 cm", 0.05},
      {Quantity::Length, "8in", 0.2032},          {Quantity::Velocity, "2 m/s", 2},
      {Quantity::Velocity, "10ft/s", 3.048},      {Quantity::Density, "48kg/m3", 48},
      {Quantity::Density, "62.4 lb/ft3", 999.5521145351127},
      {Quantity::Density, "0.85 g/cm3", 850},     {Quantity::Viscosity, "0.001 Pa s", 0.001},
      {Quantity::Viscosity, "50 cP", 0.05},       {Quantity::Viscosity, "2 mPa s", 0.002},
      {Quantity::Viscosity, "18 uPa s", 18e-6},   {Quantity::SurfaceTension, "0.072 N/m", 0.072},
      {Quantity::SurfaceTension, "72 mN/m", 0.072}, {Quantity::SurfaceTension, "30 dyn/cm", 0.03},
      {Quantity::Angle, "-5 deg", -5},            {Quantity::Angle, "+2", 2},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(parse_quantity(c.text, c.quantity), c.base, 1e-12 * std::abs(c.base)) << c.text;
  }
  // Every unit of every quantity is found by its own name, and 1 of it is its factor.
  for (Quantity q : {Quantity::Length, Quantity::Velocity, Quantity::Density, Quantity::Viscosity,
                     Quantity::SurfaceTension, Quantity::Angle}) {
    ASSERT_FALSE(units_of(q).empty());
    EXPECT_EQ(units_of(q)[0].to_base, 1.0) << quantity_name(q);
    for (const Unit& u : units_of(q)) {
      EXPECT_EQ(find_unit(q, u.name), &u) << u.name;
      EXPECT_EQ(parse_quantity(std::string("1 ") + u.name, q), u.to_base) << u.name;
    }
  }
}

// The spellings of spreadsheets and of habit: case, dots, the middle dot, superscript 3,
// the micro sign, degrees.
TEST(Units, OtherSpellingsOfTheSameUnit) {
  struct Case {
    Quantity quantity;
    const char* spelled;
    const char* unit;
  };
  const Case cases[] = {
      {Quantity::Viscosity, "Pa.s", "Pa s"},        {Quantity::Viscosity, "Pa\xC2\xB7s", "Pa s"},
      {Quantity::Viscosity, "cp", "cP"},            {Quantity::Viscosity, "mPa.s", "mPa s"},
      {Quantity::Viscosity, "\xC2\xB5Pa s", "uPa s"}, {Quantity::Viscosity, "\xCE\xBCPa\xC2\xB7s", "uPa s"},
      {Quantity::Density, "kg/m\xC2\xB3", "kg/m3"}, {Quantity::Density, "LB/FT3", "lb/ft3"},
      {Quantity::Length, "MM", "mm"},               {Quantity::Length, "inch", "in"},
      {Quantity::Angle, "degrees", "deg"},          {Quantity::Angle, "\xC2\xB0", "deg"},
  };
  for (const Case& c : cases) {
    const Unit* u = find_unit(c.quantity, c.spelled);
    ASSERT_NE(u, nullptr) << c.spelled;
    EXPECT_STREQ(u->name, c.unit) << c.spelled;
  }
}

// A unit of another quantity, or of none, is refused with its name and the units that
// would do; a text without a number, or an infinite one, is refused too.
TEST(Units, WrongUnitsAndNumbersAreRefusedByName) {
  struct Case {
    Quantity quantity;
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {Quantity::Length, "200 ft/s", "unknown unit 'ft/s' for a length (m, mm, cm, in)"},
      {Quantity::Length, "8 furlong", "unknown unit 'furlong' for a length"},
      {Quantity::Density, "48 kg", "unknown unit 'kg' for a density (kg/m3, lb/ft3, g/cm3)"},
      {Quantity::Viscosity, "1 N/m", "unknown unit 'N/m' for a viscosity"},
      {Quantity::SurfaceTension, "72 cP", "unknown unit 'cP' for a surface tension"},
      {Quantity::Length, "mm", "'mm' is not a number"},
      {Quantity::Length, "", "'' is not a number"},
      {Quantity::Length, "inf", "not a finite number"},
      {Quantity::Length, "1e999 mm", "not a finite number"},
  };
  for (const Case& c : cases) {
    try {
      parse_quantity(c.text, c.quantity);
      ADD_FAILURE() << c.text << " was read";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
    }
  }
  EXPECT_EQ(find_unit(Quantity::Length, ""), nullptr);
  EXPECT_EQ(find_unit(Quantity::Length, std::string(100, 'm')), nullptr);
}

// Values that the model takes but that are probably a slip of unit: each warned about with
// the value and the guess; the defaults and values inside the ranges give no warning.
TEST(Units, ImplausibleValuesAreWarnedAboutWithAGuess) {
  EXPECT_TRUE(plausibility_warnings(Fluids{}).empty());
  // Near each bound, on the quiet side: a 2 m pipeline, a 2 mm capillary, 10 Pa s.
  EXPECT_TRUE(plausibility_warnings(Fluids{1.2, 1000, 1e-3, 10, 2, 0, 1}).empty());
  EXPECT_TRUE(plausibility_warnings(Fluids{500, 1000, 1e-5, 1e-5, 0.002, 0, 0.072}).empty());
  struct Case {
    Fluids fluids;
    const char* field;
    const char* text;
    const char* meant;
  };
  Fluids d200, d0, d5000, rl1, rg, mg18, mg0, ml50, ml1e6, s72;
  d200.diameter_m = 200;
  d0.diameter_m = 0.0015;
  d5000.diameter_m = 5000;
  rl1.liquid_density = 1.1;
  rl1.gas_density = 0.5;
  rg.gas_density = 600;
  mg18.gas_viscosity = 18;
  mg0.gas_viscosity = 0.018;
  ml50.liquid_viscosity = 50;
  ml1e6.liquid_viscosity = 1e-6;
  s72.surface_tension = 72;
  const Case cases[] = {
      {d200, "diameter_m", "diameter 200 m: did you mean 200 mm?", "200mm"},
      {d0, "diameter_m", "diameter 0.0015 m is below 2 mm", ""},
      {d5000, "diameter_m", "diameter 5000 m is above 2 m", ""},
      {rl1, "liquid_density", "liquid density 1.1 kg/m3: did you mean 1.1 g/cm3?", "1.1g/cm3"},
      {rg, "gas_density", "gas density 600 kg/m3 is above half the liquid density 1000 kg/m3", ""},
      {mg18, "gas_viscosity", "gas viscosity 18 Pa s: did you mean 18 uPa s?", "18uPa s"},
      {mg0, "gas_viscosity", "gas viscosity 0.018 Pa s: did you mean 0.018 cP?", "0.018cP"},
      {ml50, "liquid_viscosity", "liquid viscosity 50 Pa s: did you mean 50 cP?", "50cP"},
      {ml1e6, "liquid_viscosity", "liquid viscosity 1e-06 Pa s is below 1e-5 Pa s", ""},
      {s72, "surface_tension", "surface tension 72 N/m: did you mean 72 mN/m?", "72mN/m"},
  };
  for (const Case& c : cases) {
    const std::vector<PlausibilityWarning> w = plausibility_warnings(c.fluids);
    ASSERT_EQ(w.size(), 1u) << c.text;
    EXPECT_EQ(w[0].field, c.field);
    EXPECT_EQ(w[0].text, c.text);
    EXPECT_EQ(w[0].meant, c.meant);
    // The guess reads back, in its unit, to a value inside the range.
    if (!w[0].meant.empty()) {
      const Quantity q = w[0].field == "diameter_m"       ? Quantity::Length
                         : w[0].field == "liquid_density" ? Quantity::Density
                         : w[0].field == "surface_tension" ? Quantity::SurfaceTension
                                                           : Quantity::Viscosity;
      Fluids meant = c.fluids;
      const double v = parse_quantity(w[0].meant, q);
      if (q == Quantity::Length) meant.diameter_m = v;
      if (q == Quantity::Density) meant.liquid_density = v;
      if (q == Quantity::SurfaceTension) meant.surface_tension = v;
      if (w[0].field == "gas_viscosity") meant.gas_viscosity = v;
      if (w[0].field == "liquid_viscosity") meant.liquid_viscosity = v;
      EXPECT_TRUE(plausibility_warnings(meant).empty()) << w[0].meant;
    }
  }
  // Refused values are the model's to name, not warnings.
  Fluids refused;
  refused.diameter_m = -200;
  refused.liquid_viscosity = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(plausibility_warnings(refused).empty());
}

}  // namespace
}  // namespace regmap
