// The rules that fluid and map values must pass before the model can use them, shared by
// the menus (which show each refusal as a French console line) and the library (which
// throws an English message). A check lists every refused value with the rule it breaks.
#pragma once

#include "model/setup.h"

namespace regmap {

// Bounds that keep every curve finite in length and every grid exponent in range.
inline constexpr double kMaxPointsPerDecade = 1.0e6;
// Grid steps across the window (points per decade x decades of the window): bounds the
// points of one curve from the program (a bound on the menu values, not the cap of the
// tracer, kMaxCurvePoints).
inline constexpr double kMaxGridStepsAcrossWindow = 1.0e5;

enum class InputRule {
  // Fluid values, one by one.
  GasDensityPositive,
  LiquidDensityAboveGas,
  GasViscosityPositive,
  LiquidViscosityPositive,
  DiameterPositive,
  InclinationBetweenLimits,  // strictly between -90 and 90 degrees
  // The run constants that the set-up derives from fluid values that pass one by one.
  GasKinematicViscosityUsable,     // NUG finite and above zero
  LiquidKinematicViscosityUsable,  // NUL finite and above zero
  DiameterAboveZeroInMetres,       // DIAM above zero once converted
  GravityTermUsable,               // GCOSBD finite and above zero, GSINB finite
  // Map values.
  MinimumPositive,       // JG or JL minimum
  MaximumAboveMinimum,   // JG or JL maximum
  PointsPositive,        // points per decade
  PointsAtMost,          // at most kMaxPointsPerDecade, grid ratio above 1
  PointsRatioFinite,     // 10^(1/N) does not overflow
  GridStepsAtMost,       // at most kMaxGridStepsAcrossWindow grid steps across the window
};

// A refused value: its item (1 to 6, in menu order) and the rule it breaks.
struct Refusal {
  int item;
  InputRule rule;
};

// The refusals of one check, in the order the menu reports them; empty when all pass.
struct Refusals {
  static constexpr int kCapacity = 8;
  Refusal list[kCapacity];
  int count = 0;
  bool empty() const { return count == 0; }
  void add(int item, InputRule rule) {
    if (count < kCapacity) list[count++] = Refusal{item, rule};
  }
};

// The English words of the rules: one table for every program and layer that reports a
// refused value in English (the library's InputError, the unified model's set-up, the rows
// of regmap24-classify), so that a rule reads the same wherever it is broken. The menus of
// the interactive program show their own French lines.
inline constexpr const char* kReasonNotFinite = "not a finite number";
inline constexpr const char* kReasonAboveZero = "must be above 0";

// The field names of the items 1 to 6 of the fluid menu (diameter in m, inclination in
// degrees) and of the map menu, as the library's structures Fluids and Window name them.
const char* fluid_field(int item) noexcept;
const char* window_field(int item) noexcept;

// Which inclinations the model takes: the 1976 model strictly between -90 and 90 degrees
// (it divides by cos(inclination)), the unified model also the vertical pipe.
enum class InclinationRange { Open1976, ClosedUnified };

// Why `value` (item r.item) breaks rule r.rule, a static string: a NaN or an infinity
// breaks any rule and is named as what it is rather than by the first rule it breaks.
const char* refusal_reason(const Refusal& r, double value,
                           InclinationRange inclinations = InclinationRange::Open1976) noexcept;

// Why a value that must be a finite number above 0 (a superficial velocity, a surface
// tension) is refused, or nullptr when it passes.
const char* positive_refusal(double value) noexcept;

// Fluid values in menu order (gas and liquid density, gas and liquid dynamic viscosity,
// diameter, inclination in degrees): gas density > 0, liquid density > gas density, both
// viscosities > 0, diameter > 0, -90 < inclination < 90 degrees; then, when all these
// pass, the constants the set-up derives from them (NUG, NUL, DIAM, GSINB, GCOSBD) must be
// finite and those divided by must be above zero in double precision.
Refusals fluid_refusals(const double values[6], DiameterUnit unit);

// Map values in menu order (JG minimum and maximum, JL minimum and maximum, points per
// decade of the gas and of the liquid grid): 0 < minimum < maximum for JG and for JL;
// points per decade > 0, at most kMaxPointsPerDecade, with a finite grid ratio 10^(1/N)
// above 1, and at most kMaxGridStepsAcrossWindow grid steps across the window.
Refusals map_refusals(const double values[6]);

}  // namespace regmap
