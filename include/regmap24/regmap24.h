// Regmap24 as a library: the Taitel-Dukler flow-pattern map of gas-liquid flow in a
// horizontal or inclined pipe, traced with the same routines and in the same order as the
// interactive program, and the classification of single operating points with the same
// stratified-flow model.
//
// Units are SI except where a name says otherwise (diameter_m is in m, inclination_deg in
// degrees). The inclination is positive for downward flow, as in the program's menu.
//
// Every call works on a flow model record of its own thread: calls may run on several
// threads at once, and a call leaves nothing behind that a later call could see. Input
// that the program's menus refuse throws std::invalid_argument naming the field and the
// reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace regmap {

// The version of the library and of the programs built with it ("MAJOR.MINOR.PATCH").
const char* version() noexcept;

// The fluids and the pipe; the defaults are those of the program's fluid menu (air and
// water at about 20 degC in a 50 mm pipe, horizontal).
struct Fluids {
  double gas_density = 1.2;         // kg/m3, above 0
  double liquid_density = 1000;     // kg/m3, above the gas density
  double gas_viscosity = 1.812e-5;  // dynamic, Pa s, above 0
  double liquid_viscosity = 1e-3;   // dynamic, Pa s, above 0
  double diameter_m = 0.05;         // m, above 0
  double inclination_deg = 0;       // degrees, strictly between -90 and 90; > 0 downward
};

// The window of the map (superficial velocities, m/s) and its logarithmic grids, anchored
// at 1 m/s with the given number of points per decade; the defaults are those of the
// program's map menu.
struct Window {
  double jg_min = 0.005;
  double jg_max = 500;
  double jl_min = 0.005;
  double jl_max = 50;
  double points_per_decade_gas = 25;
  double points_per_decade_liquid = 25;
};

// Friction law of a phase: Fanning factor f = 0.046 Re^-0.2 (turbulent) or 16/Re
// (laminar), switched at the Reynolds number 1502 of the phase in the stratified layer.
enum class FrictionLaw { Turbulent, Laminar };

// One computed point of a curve or a triple point.
struct MapPoint {
  double jg = 0;  // superficial gas velocity, m/s
  double jl = 0;  // superficial liquid velocity, m/s (negative: liquid flowing back)
  FrictionLaw gas_law = FrictionLaw::Turbulent;
  FrictionLaw liquid_law = FrictionLaw::Turbulent;
  // The friction laws did not settle within the cap of the regime iteration; the last
  // result stands (the program says "Regime de frottement instable").
  bool regime_capped = false;
  // The criterion of the point's transition (A, D, C, or the triple point AC) has no sign
  // change on the angle interval [0.01, PI - 0.01] rad at this velocity: there is no
  // transition point here. The point stands at an end of the interval, as the program
  // writes it, and is not on the transition; leave it out when drawing or using the curve.
  // Always false on B and at AB and BD, which need no angle solve.
  bool no_root = false;
};

// A triple point; has_value is false where the model gives it no value (for example the
// triple point BD on a steep downward slope, where the gas pressure gradient is negative).
struct TriplePoint {
  bool has_value = false;
  MapPoint point;
};

// How a curve ended.
enum class CurveEnd {
  LeftWindow,   // its last point lies outside the window (the normal end)
  Skipped,      // not traced at all: its triple point or its first grid point has no value
  Interrupted,  // a point had no value; the points before it stand
  PointLimit,   // it reached the most points a curve may have
};

struct Curve {
  // The computed points in stepping order; the triple point at the head of the curve's
  // block in the program's curve file is not repeated here. Points with no_root set are
  // kept where the program writes them, and the curve's end does not change for them: a
  // curve whose criterion loses its sign change (curve A in a window reaching JL = 1e-12
  // and JG = 5000 m/s) still ends LeftWindow; only its points say where it is not solved.
  std::vector<MapPoint> points;
  CurveEnd end = CurveEnd::LeftWindow;
  std::string reason;  // in English; empty for CurveEnd::LeftWindow
};

// The whole map, with the curves in the order of the program's curve file.
struct Map {
  TriplePoint AB, BD, AC;
  Curve B, A_lower, A_upper, D, C;
};

// Traces the map: the numbers are exactly those that the program writes to Regmap24.out
// for the same menu values (diameter in mm = diameter_m x 1000).
Map trace(const Fluids& fluids = {}, const Window& window = {});

// ---------------------------------------------------------------- classification

enum class Regime { StratifiedSmooth, StratifiedWavy, Intermittent, Annular, DispersedBubble };

// "SS", "SW", "I", "A", "DB".
const char* regime_code(Regime regime) noexcept;

enum class ClassificationStatus {
  Ok,
  NoEquilibrium,  // the momentum balance of the stratified layers has no root (or the
                  // model overflows at the point): no regime, no numbers
};

// The regime of one operating point and the quantities behind it, all at the equilibrium
// liquid level of the stratified layer (the momentum balance AAV XL - BBV XG - 4 GSINB = 0
// solved for the interface angle), with the friction laws that the Reynolds numbers of
// that layer select. Where the balance has several roots (upward flow) the largest angle,
// the thinnest liquid layer, is taken. The friction laws start turbulent for both phases
// at every call, so a result never depends on an earlier call. The decisions are those of
// the map, in its order: not stratified above the Kelvin-Helmholtz limit (transition A);
// then intermittent where the liquid fills more than half the pipe (hl_over_d > 1/2,
// transition B), else annular; intermittent is dispersed bubble above transition D;
// stratified is wavy above transition C.
struct Classification {
  ClassificationStatus status = ClassificationStatus::NoEquilibrium;
  Regime regime = Regime::StratifiedSmooth;  // meaningful only when status is Ok
  double hl_over_d = 0;  // equilibrium liquid level over the diameter, (1 + cos DELTA)/2
  double DELTA = 0;      // interface angle, rad
  FrictionLaw gas_law = FrictionLaw::Turbulent;
  FrictionLaw liquid_law = FrictionLaw::Turbulent;
  bool regime_capped = false;  // the friction laws did not settle; the last result stands
  int roots = 0;               // roots of the momentum balance found (up to 3 upward)
  double X = 0;  // Lockhart-Martinelli parameter sqrt(XL / XG)
  double Y = 0;  // inclination parameter GSINB / XG
  double F = 0;  // Kelvin-Helmholtz group sqrt(FR2); stratified flow is unstable above F_threshold
  double F_threshold = 0;
  double K = 0;  // wave group sqrt(FR2 REL); stratified flow is wavy above K_threshold
  double K_threshold = 0;
  double T = 0;  // dispersed-bubble group sqrt(XL D / GCOSBD); dispersed above T_threshold
  double T_threshold = 0;
};

// Classifies the operating point (jg, jl) (superficial velocities, m/s, both finite and
// above 0; otherwise std::invalid_argument, as for fluids that the menus refuse).
// Allocates nothing unless it throws.
Classification classify(const Fluids& fluids, double jg, double jl);

}  // namespace regmap
