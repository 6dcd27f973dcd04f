// The input rules shared by the menus and the library: the same values are refused by
// both, the menu with its French console lines and the library with std::invalid_argument
// naming the field and the reason in English.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "driver/console.h"
#include "driver/menu_checks.h"
#include "library/input_checks.h"
#include "support/test_support.h"
#include "unified/conventions.h"

namespace regmap::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The menu's console lines for `values`, each ended by CR LF.
template <class Check>
std::string menu_lines(Check check, const double values[6], bool& passed) {
  StringSink sink;
  {
    Console console(sink);
    passed = check(values, console);
    console.finish();
  }
  return sink.text;
}

// The library's message for `input`, or "" when it passes.
template <class Input>
std::string library_message(const Input& input) {
  try {
    require_usable(input);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "";
}

struct FluidCase {
  double values[6];  // menu order; the diameter in m for the library, x 1000 for the menu
  const char* menu;     // the French lines ("" when accepted)
  const char* library;  // the English message ("" when accepted)
};

TEST(InputChecks, FluidValuesRefusedAlikeByMenuAndLibrary) {
  const FluidCase cases[] = {
      {{1.2, 1000, 1.812e-5, 1e-3, 0.05, 0}, "", ""},
      {{1e-300, 1e300, 1e-300, 1e300, 1e-3, 89.999}, "", ""},
      {{0, 1000, 1.812e-5, 1e-3, 0.05, 0},
       "Parametre 1 refuse : la masse volumique du gaz doit etre positive\r\n",
       "gas_density: must be above 0"},
      {{1.2, 1.2, 1.812e-5, 1e-3, 0.05, 0},
       "Parametre 2 refuse : la masse volumique du liquide doit etre superieure a celle du "
       "gaz\r\n",
       "liquid_density: must be above the gas density"},
      {{1.2, 1000, -1, kNaN, 0.05, 90},
       "Parametre 3 refuse : la viscosite dynamique du gaz doit etre positive\r\n"
       "Parametre 4 refuse : la viscosite dynamique du liquide doit etre positive\r\n"
       "Parametre 6 refuse : la pente doit etre comprise entre -90 et +90 degres (bornes "
       "exclues)\r\n",
       // A NaN is named as what it is, not by the first rule it breaks.
       "gas_viscosity: must be above 0; liquid_viscosity: not a finite number; inclination_deg: "
       "must lie strictly between -90 and 90 for the 1976 model; the unified model (Barnea "
       "1987) takes any slope from -90 to 90"},
      {{1.2, 1000, 1.812e-5, 1e-3, -0.05, -90},
       "Parametre 5 refuse : le diametre doit etre positif\r\n"
       "Parametre 6 refuse : la pente doit etre comprise entre -90 et +90 degres (bornes "
       "exclues)\r\n",
       "diameter_m: must be above 0; inclination_deg: must lie strictly between -90 and 90 for "
       "the 1976 model; the unified model (Barnea 1987) takes any slope from -90 to 90"},
      // Derived constants: MU/RHO overflows for the gas, underflows for the liquid.
      {{1e-300, 1000, 1e300, 5e-324, 0.05, 0},
       "Parametre 3 refuse : la viscosite cinematique du gaz (viscosite / masse volumique) "
       "est nulle ou infinie\r\n"
       "Parametre 4 refuse : la viscosite cinematique du liquide (viscosite / masse "
       "volumique) est nulle ou infinie\r\n",
       "gas_viscosity: the gas kinematic viscosity (viscosity / density) is zero or infinite; "
       "liquid_viscosity: the liquid kinematic viscosity (viscosity / density) is zero or "
       "infinite"},
      // (RHOL - RHOG) g D overflows.
      {{1.2, 1e300, 1.812e-5, 1e300, 1e300, 0},
       "Parametre 2 refuse : le terme de pesanteur (masse vol. liquide - masse vol. gaz) x g x "
       "diametre est nul ou infini\r\n",
       "liquid_density: the gravity term (liquid density - gas density) x g x diameter is "
       "zero or infinite"},
      {{1.2, kInf, 1.812e-5, 1e-3, 0.05, 0},
       "Parametre 4 refuse : la viscosite cinematique du liquide (viscosite / masse "
       "volumique) est nulle ou infinie\r\n"
       "Parametre 2 refuse : le terme de pesanteur (masse vol. liquide - masse vol. gaz) x g x "
       "diametre est nul ou infini\r\n",
       "liquid_viscosity: the liquid kinematic viscosity (viscosity / density) is zero or "
       "infinite; liquid_density: not a finite number"},
  };
  for (const FluidCase& c : cases) {
    double menu[6];
    for (int i = 0; i < 6; ++i) menu[i] = c.values[i];
    menu[4] = c.values[4] * 1000;
    bool passed = false;
    EXPECT_EQ(menu_lines(check_fluid_values, menu, passed), c.menu) << c.library;
    EXPECT_EQ(passed, std::string(c.menu).empty());

    const Fluids f{c.values[0], c.values[1], c.values[2], c.values[3], c.values[4], c.values[5]};
    EXPECT_EQ(library_message(f), c.library);
  }
}

// A diameter that is usable in m but not once the menu's mm are divided by 1000.
TEST(InputChecks, DiameterZeroOnceConvertedIsTheMenusAlone) {
  const double menu[6] = {1.2, 1000, 1.812e-5, 1e-3, 1e-322, 0};
  bool passed = true;
  EXPECT_EQ(menu_lines(check_fluid_values, menu, passed),
            "Parametre 5 refuse : le diametre est trop petit : nul une fois converti en m\r\n");
  EXPECT_FALSE(passed);
  // The library takes the diameter in m as it is: 1e-322 m is a usable (if absurd) pipe.
  Fluids f;
  f.diameter_m = 1e-322;
  EXPECT_EQ(library_message(f), "");
}

struct WindowCase {
  double values[6];
  const char* menu;
  const char* library;
};

TEST(InputChecks, WindowValuesRefusedAlikeByMenuAndLibrary) {
  const WindowCase cases[] = {
      {{0.005, 500, 0.005, 50, 25, 25}, "", ""},
      {{1e-300, 1e300, 1e-300, 1e300, 80, 80}, "", ""},
      {{0, 0, -1, -2, 25, 25},
       "Parametre 1 refuse : la vitesse JG mini doit etre positive\r\n"
       "Parametre 2 refuse : la vitesse JG maxi doit etre superieure a la vitesse JG mini\r\n"
       "Parametre 3 refuse : la vitesse JL mini doit etre positive\r\n"
       "Parametre 4 refuse : la vitesse JL maxi doit etre superieure a la vitesse JL mini\r\n",
       "jg_min: must be above 0; jg_max: must be above jg_min; jl_min: must be above 0; "
       "jl_max: must be above jl_min"},
      {{0.005, 500, 0.005, 50, 0, 2e6},
       "Parametre 5 refuse : le nombre de points par decade doit etre positif\r\n"
       "Parametre 6 refuse : le nombre de points par decade doit etre au plus 1000000\r\n",
       "points_per_decade_gas: must be above 0; points_per_decade_liquid: must be at most "
       "1000000"},
      {{0.005, 500, 0.005, 50, 0.001, 30000},
       "Parametre 5 refuse : le nombre de points par decade est trop petit : 10 puissance 1/N "
       "depasse les reels\r\n"
       "Parametre 6 refuse : trop de points : points par decade x decades de la fenetre doit "
       "etre au plus 100000\r\n",
       "points_per_decade_gas: too small: 10^(1/points per decade) overflows; "
       "points_per_decade_liquid: too many points: points per decade x decades of the window "
       "must be at most 100000"},
  };
  for (const WindowCase& c : cases) {
    bool passed = false;
    EXPECT_EQ(menu_lines(check_map_values, c.values, passed), c.menu) << c.library;
    EXPECT_EQ(passed, std::string(c.menu).empty());
    const Window w{c.values[0], c.values[1], c.values[2], c.values[3], c.values[4], c.values[5]};
    EXPECT_EQ(library_message(w), c.library);
  }
}

// The unified model's own check (unified::set_up) and the library's InputError name the
// first refused value of a case in the same words: one table of reasons serves both.
TEST(InputChecks, UnifiedSetUpNamesARefusalInTheLibrarysWords) {
  const auto with = [](double Fluids::*member, double value) {
    Fluids f;
    f.*member = value;
    return f;
  };
  Fluids thin_gas;  // a kinematic viscosity that overflows
  thin_gas.gas_density = 1e-300;
  thin_gas.gas_viscosity = 1e300;
  const Fluids cases[] = {
      with(&Fluids::gas_density, -1.0),      with(&Fluids::liquid_density, 1.0),
      with(&Fluids::gas_viscosity, kNaN),    with(&Fluids::liquid_viscosity, 0.0),
      with(&Fluids::diameter_m, -kInf),      with(&Fluids::inclination_deg, 95.0),
      with(&Fluids::surface_tension, 0.0),   with(&Fluids::surface_tension, kInf),
      thin_gas,
  };
  for (const Fluids& f : cases) {
    std::string library;
    try {
      require_usable(f, Model::Barnea1987);
    } catch (const InputError& e) {
      library = e.refusals().front().field + ": " + e.refusals().front().reason;
    }
    std::string unified_model;
    try {
      unified::set_up(f);
    } catch (const std::invalid_argument& e) {
      unified_model = e.what();
    }
    EXPECT_FALSE(library.empty());
    EXPECT_EQ(unified_model, library);
  }
}

}  // namespace
}  // namespace regmap::test
