// Regmap24 as a library: the Taitel-Dukler flow-pattern map of gas-liquid flow in a
// horizontal or inclined pipe, traced with the same routines and in the same order as the
// interactive program, and the classification of single operating points with the same
// stratified-flow model or with the unified model of Barnea (1987), which holds at any
// slope from vertical downward to vertical upward.
//
// Units are SI except where a name says otherwise (diameter_m is in m, inclination_deg in
// degrees). The inclination is positive for downward flow, as in the program's menu.
//
// Every call works on a flow model record of its own thread: calls may run on several
// threads at once, and a call leaves nothing behind that a later call could see. Input
// that the program's menus refuse throws regmap::InputError (a std::invalid_argument)
// naming the field and the reason.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The declarations of the public headers are the library's interface: visible outside a
// shared library whose own code is compiled with hidden visibility (CMakeLists.txt).
#pragma GCC visibility push(default)
namespace regmap {

// The version of the library and of the programs built with it ("MAJOR.MINOR.PATCH").
const char* version() noexcept;

// The flow-pattern model that a classification uses. Every entry point of the
// classification takes one, so that another model is one more case, not another API.
enum class Model {
  TaitelDukler1976,  // Taitel & Dukler, AIChE J. 22 (1976) 47-55: the map the program traces;
                     // inclination strictly between -90 and 90 degrees
  Barnea1987,        // Barnea, Int. J. Multiphase Flow 13 (1987) 1-12: the unified model,
                     // any inclination from -90 to 90 degrees; uses the surface tension
};

// A refusal of the input: each refused field (the C++ name: "gas_density", "diameter_m",
// "jg", ...) with its reason in English, as data. what() is "field: reason", several
// refusals joined by "; " in the order of the program's menus.
class InputError : public std::invalid_argument {
 public:
  struct Refusal {
    std::string field;
    std::string reason;
  };
  InputError(std::string field, std::string reason);
  explicit InputError(std::vector<Refusal> refusals);  // at least one
  // The first refused field and its reason.
  const std::string& field() const noexcept { return refusals_.front().field; }
  const std::string& reason() const noexcept { return refusals_.front().reason; }
  // Every refused field, in the order of the menus.
  const std::vector<Refusal>& refusals() const noexcept { return refusals_; }

 private:
  std::vector<Refusal> refusals_;
};

// The fluids and the pipe; the defaults are those of the program's fluid menu (air and
// water at about 20 degC in a 50 mm pipe, horizontal).
struct Fluids {
  double gas_density = 1.2;         // kg/m3, above 0
  double liquid_density = 1000;     // kg/m3, above the gas density
  double gas_viscosity = 1.812e-5;  // dynamic, Pa s, above 0
  double liquid_viscosity = 1e-3;   // dynamic, Pa s, above 0
  double diameter_m = 0.05;         // m, above 0
  double inclination_deg = 0;       // degrees, > 0 downward; strictly between -90 and 90
                                    // for the 1976 model, from -90 to 90 for Barnea1987
  double surface_tension = 0.072;   // N/m, above 0 (air-water near 20 degC); checked for
                                    // either model, used by Barnea1987 alone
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
// for the same menu values (diameter in mm = diameter_m x 1000). Refused input throws
// InputError.
Map trace(const Fluids& fluids = {}, const Window& window = {});

// ---------------------------------------------------------------- classification

// The regimes of the map; Bubble (small bubbles in an upward pipe) only from the unified
// model; None where a point has no regime (no equilibrium level, or its input was refused).
enum class Regime {
  StratifiedSmooth,
  StratifiedWavy,
  Intermittent,
  Annular,
  DispersedBubble,
  Bubble,
  None,
};

// "SS", "SW", "I", "A", "DB", "B"; "NONE" for Regime::None.
const char* regime_code(Regime regime) noexcept;

// What happened at a point. Every status but Ok gives Regime::None.
enum class ClassificationStatus {
  Ok,
  NoEquilibrium,  // the 1976 model: the momentum balance of the stratified layers has no
                  // root on the angle interval under any self-consistent friction laws; the
                  // point has no level and no regime (the
                  // unified model decides such a point by its other steps)
  Overflow,       // a quantity of the model is not a finite number at the point (velocities
                  // far beyond the range of the model's numbers), for either model
  Refused,        // the point's input was refused (refused_field names it); only from the
                  // batch calls and Classifier::classify
};

// "ok", "no_equilibrium", "overflow", "refused".
const char* status_name(ClassificationStatus status) noexcept;

// ---- the result of a classification, in parts
//
// A Classification is a common part (what was decided and why) and one part per group of
// quantities: `stratified`, the 1976 model's quantities at the equilibrium of the
// stratified layer, and `unified`, the quantities of the unified model's mechanisms. Every
// result carries every part, and one rule holds for all of them: a number that the model did
// not evaluate at the point (a part of another model, a step that did not run, a point
// without a regime) is NaN. include/regmap24/fields.h lists each part's quantities with
// their names and meanings, the table that the command's columns and the Python module's
// fields are made from; a new part is a struct here, a member of Classification and a table
// there.

// The 1976 model (Model::TaitelDukler1976), at the equilibrium liquid level of the
// stratified layer: the momentum balance AAV XL - BBV XG - 4 GSINB = 0 solved for the
// interface angle, with the friction laws that the Reynolds numbers of that layer select.
// Where the balance has several roots (upward flow) the largest angle, the thinnest liquid
// layer, is taken. The friction laws start turbulent for both phases at every call, so a
// result never depends on an earlier call; where laws met on the way have no root, the
// self-consistent laws (those that the Reynolds numbers at their own root select) decide,
// the thinnest layer among them. For the unified model, its stratified step: the
// same numbers, bit for bit, in a pipe that is not vertical (NaN in a vertical one, and
// where the layer has no equilibrium, roots 0). Where the point has no equilibrium the
// friction laws and roots say only what the solve reached.
struct StratifiedPart {
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  double hl_over_d = kNaN;  // equilibrium liquid level over the diameter, (1 + cos DELTA)/2
  double DELTA = kNaN;      // interface angle, rad
  FrictionLaw gas_law = FrictionLaw::Turbulent;
  FrictionLaw liquid_law = FrictionLaw::Turbulent;
  bool regime_capped = false;  // the friction laws did not settle; the last result stands
  int roots = 0;               // roots of the momentum balance found (up to 3 upward)
  double X = kNaN;  // Lockhart-Martinelli parameter sqrt(XL / XG)
  double Y = kNaN;  // inclination parameter GSINB / XG
  double F = kNaN;  // Kelvin-Helmholtz group sqrt(FR2); stratified flow is unstable above F_threshold
  double F_threshold = kNaN;
  double K = kNaN;  // wave group sqrt(FR2 REL); stratified flow is wavy above K_threshold
  double K_threshold = kNaN;
  double T = kNaN;  // dispersed-bubble group sqrt(XL D / GCOSBD); dispersed above T_threshold
  double T_threshold = kNaN;
};

// The unified model (Model::Barnea1987): the quantities of its steps (see DecisionStep).
struct UnifiedPart {
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // Step 1, dispersed bubble (Barnea, Int. J. Multiphase Flow 12 (1986) 733-744), with
  // U_M = jg + jl and f_M the Fanning factor at Re_M = rho_L U_M D / mu_L:
  double lambda_G = kNaN;  // no-slip gas fraction jg / U_M
  double d_max = kNaN;     // (0.725 + 4.15 lambda_G^1/2) (sigma/rho_L)^3/5 (2 f_M U_M^3/D)^-2/5, m
  double d_CD = kNaN;      // 2 [0.4 sigma / (delta_rho g)]^1/2: larger bubbles deform, m
  double d_CB = kNaN;      // (3/8)(rho_L/delta_rho) f_M U_M^2/(g cos theta): larger bubbles
                           // cream, m; +infinity in a vertical pipe
  // Step 2 downward (Barnea, Shoham & Taitel, Chem. Eng. Sci. 37 (1982) 735-744), at the
  // 1976 equilibrium; NaN unless downward, not vertical and with an equilibrium:
  double u_L = kNaN;             // the liquid's actual velocity in the layer, m/s
  double u_L2_threshold = kNaN;  // 2a: g D (1 - hl_over_d) cos theta / f_L, m2/s2
  double Fr_L = kNaN;            // 2b: u_L / (g h_L)^1/2, wavy from 1.5
  // Step 3, the annular film (Barnea 1986): the smallest holdup root of
  // Y = (1 + 75 H)/((1 - H)^5/2 H) - X^2/H^3, with X^2 and Y of the superficial gradients
  // (film_Y = delta_rho g sin theta / (dP/dx)_SG, theta upward: the sign opposite to the
  // stratified part's Y):
  double film_H = kNaN;
  double film_X2 = kNaN;
  double film_Y = kNaN;
  double film_Y_threshold = kNaN;  // (2 - 1.5 H) X^2 / (H^3 (1 - 1.5 H)); 0 where H >= 2/3
  // Step 4, bubble flow (Taitel, Barnea & Dukler, AIChE J. 26 (1980) 345-354; Barnea et
  // al., Chem. Eng. Sci. 40 (1985) 131-136); NaN unless upward:
  double bubble_D_min = kNaN;     // 19 [delta_rho sigma / (rho_L^2 g)]^1/2, m
  double angle_group = kNaN;      // cos theta / sin^2 theta
  double angle_limit = kNaN;      // (3/4) cos 45deg (U_0^2/g)(0.8 x 1.3^2 / D), U_0 the rise velocity
  double bubble_jl_limit = kNaN;  // 3 jg - 1.15 [g delta_rho sigma / rho_L^2]^1/4 sin theta, m/s
};

// ---- the holdup and the pressure gradient (asked for with a Hydraulics option)
//
// Where asked, a classification also gives the liquid holdup and the pressure gradient of
// its point from the closure of the regime it found (either model):
//   SS, SW           the stratified layer at its equilibrium level (Taitel & Dukler 1976);
//                    annular by the unified model's downward criterion 2a keeps that layer
//   A                the annular film equation and its gas core (Barnea 1986)
//   DB               homogeneous no-slip flow
//   B                bubbles slipping at U_0 sin theta, U_0 = 1.53 [g delta_rho sigma /
//                    rho_L^2]^1/4 (Taitel, Barnea & Dukler 1980)
//   I                the slug unit of Taitel & Barnea (1990): slug body (holdup of
//                    Gregory, Nicholson & Aziz 1978) and film zone
// -dp/dx is positive where the pressure falls along the flow, and is split into the weight
// of the mixture rho_s g sin theta (theta upward) and the rest, the friction. Acceleration
// is neglected (fully developed flow), the pipe is smooth.
enum class Hydraulics {
  Off,      // classification alone: the hydraulics part stays NaN (status NotAsked)
  Refined,  // the closures above, the stratified layer above the wave transition with the
            // wavy interface of Andritsos & Hanratty (1987) and its level solved again;
            // annular flow in a horizontal pipe or one sloping down by at most 10 degrees
            // as that wavy layer (gravity gathers the liquid at the bottom), not the film
  Sheet,    // the closures above as listed, the stratified interface smooth (Taitel & Dukler)
};

// "off", "refined", "sheet".
const char* hydraulics_name(Hydraulics hydraulics) noexcept;

// Why a point has a holdup or not.
enum class HydraulicsStatus {
  Ok,
  NoRegime,           // the point has no regime (or its input was refused)
  NoLevel,            // a stratified closure without the equilibrium level
  SlugBubbleStill,    // slug unit without a solution: the elongated bubble does not move forward
  SlugBodyGasStill,   // slug unit without a solution: the slug body's bubbles do not move forward
  SlugHoldupOutside,  // slug unit without a solution: the unit's holdup falls outside (0, 1]
  FilmZoneNoRoot,     // slug unit without a solution: the film zone's balance has no root
  NotFinite,          // a quantity of the closure is not a finite number (extreme input)
  NotAsked,           // the classification was made with Hydraulics::Off
};

// "ok", "no_regime", "no_level", "slug_bubble_still", "slug_body_gas_still",
// "slug_holdup_outside", "film_zone_no_root", "not_finite", "not_asked".
const char* hydraulics_status_name(HydraulicsStatus status) noexcept;
// A sentence in English saying why there is no holdup; "" for Ok.
const char* hydraulics_status_reason(HydraulicsStatus status) noexcept;

// The closure that gave the numbers.
enum class HoldupClosure {
  None,
  Stratified,       // the stratified layer (SS, SW; annular by the downward criterion 2a)
  Annular,          // the film equation and the gas core
  DispersedBubble,  // homogeneous, no slip
  Bubble,           // bubbles slipping at U_0 sin theta
  SlugUnit,         // slug body and film zone
  SlugBody,         // a slug unit without a film zone (little gas): all slug body
};

// "none", "stratified", "annular", "dispersed_bubble", "bubble", "slug_unit", "slug_body".
const char* holdup_closure_name(HoldupClosure closure) noexcept;

// The holdup and the pressure gradient of the point; NaN where not evaluated (not asked,
// no regime, a closure without a solution, or a quantity that its closure does not have).
struct HydraulicsPart {
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  HydraulicsStatus status = HydraulicsStatus::NotAsked;
  HoldupClosure closure = HoldupClosure::None;
  double holdup = kNaN;         // H_L, liquid volume fraction
  double dpdx = kNaN;           // -dp/dx, Pa/m, positive where the pressure falls
  double dpdx_friction = kNaN;  // -dp/dx less its gravity part, Pa/m
  double dpdx_gravity = kNaN;   // rho_s g sin theta, theta upward, Pa/m
  // The closure's own quantities:
  double hl_over_d = kNaN;  // level h_L/D of the stratified layer (with Refined above the
                            // wave transition, the level of the wavy interface)
  double film_H = kNaN;     // holdup of the annular film
  double H_LS = kNaN;       // holdup of the slug body
  double v_TB = kNaN;       // translational velocity of the elongated bubble, m/s
  double beta = kNaN;       // slug fraction L_S/L_U
  double H_LF = kNaN;       // holdup of the film zone
};

// The decisions of the 1976 model are those of the map, in its order: not stratified
// above the Kelvin-Helmholtz limit (transition A); then intermittent where the liquid fills
// more than half the pipe (hl_over_d > 1/2, transition B), else annular; intermittent is
// dispersed bubble above transition D; stratified is wavy above transition C.
//
// The unified model (Model::Barnea1987) decides in this order, and decided_by says which
// step gave the regime:
//   1. dispersed bubble when d_max < min(d_CD, d_CB) and lambda_G <= 0.52;
//   2. in a pipe that is not vertical, the 1976 classification at the point (the
//      stratified part). Where it is stratified (SS or SW): downward, annular when
//      u_L^2 >= u_L2_threshold (2a); wavy when the 1976 wave criterion holds or,
//      downward, Fr_L >= 1.5 (2b); else smooth;
//   3. annular when the film is stable and does not block the pipe: film_H < 2/3,
//      film_Y < film_Y_threshold and film_H < 0.24;
//   4. upward only, bubble when D > bubble_D_min, angle_group < angle_limit and
//      jl > bubble_jl_limit;
//   5. otherwise intermittent.
// Every step is evaluated at every point (step 2 except in a vertical pipe), so the
// quantities of the steps after the deciding one are there too.
enum class DecisionStep {
  None,             // the 1976 model, or a point without a regime
  DispersedBubble,  // step 1
  Stratified,       // step 2: smooth or wavy
  DownwardAnnular,  // step 2: annular by 2a (downward)
  Film,             // step 3: annular
  BubbleFlow,       // step 4: bubble
  Otherwise,        // step 5: intermittent
};

// "dispersed_bubble", "stratified", "downward_annular", "film", "bubble_flow",
// "otherwise"; "none" for DecisionStep::None.
const char* decision_step_name(DecisionStep step) noexcept;

// The regime of one operating point and the quantities behind it.
struct Classification {
  // ---- the common part: what was decided, and by which step
  ClassificationStatus status = ClassificationStatus::NoEquilibrium;
  Regime regime = Regime::None;
  DecisionStep decided_by = DecisionStep::None;  // the unified model's deciding step
  // For status Refused: the refused field ("jg", "jl", or a field of Fluids such as
  // "diameter_m") and the reason, static strings; null otherwise.
  const char* refused_field = nullptr;
  const char* refused_reason = nullptr;
  // ---- the parts of the quantities
  StratifiedPart stratified;
  UnifiedPart unified;
  HydraulicsPart hydraulics;  // status NotAsked unless the call asked for it
};

// Every entry point of the classification takes its arguments in one order: the case (the
// fluids, or a Classifier that holds them), the model, the points (jg, jl), then where
// batch calls put their results, then the threads, then the Hydraulics option (Off by
// default: a plain classification pays nothing for the hydraulics). A Hydraulics value
// that is not one of the enumeration throws InputError naming "hydraulics".

// Classifies the operating point (jg, jl) (superficial velocities, m/s, both finite and
// above 0; otherwise InputError, as for fluids that the menus refuse, a surface tension
// that is not a finite number above 0, an inclination of +-90 degrees for the 1976 model,
// or a model that does not exist).
// Allocates nothing unless it throws.
Classification classify(const Fluids& fluids, Model model, double jg, double jl,
                        Hydraulics hydraulics = Hydraulics::Off);

// Why the classification refuses a superficial velocity (the reason of its InputError or
// Refused status: not a finite number, or not above 0), or nullptr when it takes it.
const char* velocity_refusal(double v) noexcept;

// The classification of many points of one case with one model. Built once from the
// fluids (checked here for the model: InputError as for classify above); then classify
// may be called from any number of threads at once.
class Classifier {
 public:
  // `hydraulics` holds for every point the classifier classifies.
  Classifier(const Fluids& fluids, Model model, Hydraulics hydraulics = Hydraulics::Off);

  // One point. A velocity that is not finite or not above 0 gives status Refused with
  // refused_field "jg" or "jl"; nothing throws. Allocates nothing.
  Classification classify(double jg, double jl) const noexcept;

  // out[i] = classify(jg[i], jl[i]) for every i, the points shared among `threads` threads
  // (0: one per processor; 1: the calling thread alone) of the library's thread pool. The
  // three spans have one length (otherwise std::invalid_argument before any work). A
  // refused point gets its status in out[i] and the others are still classified. The
  // results do not depend on the number of threads.
  void classify(std::span<const double> jg, std::span<const double> jl,
                std::span<Classification> out, unsigned threads = 0) const;

  const Fluids& fluids() const noexcept { return fluids_; }
  Model model() const noexcept { return model_; }
  Hydraulics hydraulics() const noexcept { return hydraulics_; }

 private:
  Fluids fluids_;
  Model model_;
  Hydraulics hydraulics_;
};

// Points of several cases at once: out[i] classifies (jg[i], jl[i]) for fluids[i] with
// `model`, on `threads` threads as Classifier::classify. A thread sets its flow model record up again
// only where a point's fluids differ from those of the point before it, so runs of equal
// fluids cost one set-up. Refused fluids give their points status Refused with the field
// (the first refused one) in refused_field; nothing throws for the values of a point. The
// four spans have one length (otherwise std::invalid_argument before any work).
void classify(std::span<const Fluids> fluids, Model model, std::span<const double> jg,
              std::span<const double> jl, std::span<Classification> out, unsigned threads = 0,
              Hydraulics hydraulics = Hydraulics::Off);

// ---------------------------------------------------------------- margins

// How far an operating point lies from the nearest transition along each velocity: the
// factor by which jl (or jg) must be multiplied, the other velocity and the fluids held, to
// reach the nearest point of another regime, looking up to kMarginDecades decades each way.
// jl_up and jg_up are above 1, jl_down and jg_down below 1 (0.5: halving jl reaches
// another regime). NaN where the regime holds over the whole range in that direction, and
// in all four for a point without a regime (Regime::None). A scan point without a regime
// (no equilibrium, or a velocity the model refuses) counts as another regime: the margin
// says how far the point's own regime reaches.
// Found by a logarithmic scan outward from the point, kMarginStepsPerDecade steps per
// decade, which stops at the first point of another regime, then by bisection of that step
// in log space until the bracket is narrower than kMarginLogTolerance (relative 1e-4); the
// factor is the bracket's end in the other regime. Every scan point between the point and
// the factor has the point's regime, so a boundary that the line crosses twice (a U-shaped
// transition near its tip) is found at its first crossing unless both crossings fall
// within one step (a ratio of 1.2 %).
// Beside each factor, what lies beyond it: the regime there (the regime of the bracket's
// end in the other regime; Regime::None where that point has no regime) and the velocity
// at the boundary, the point's velocity times the factor (m/s): "jl x0.954 gives
// stratified wavy at jl = 0.382 m/s". Regime::None and NaN where the factor is NaN.
struct Margins {
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  double jl_up = kNaN;
  double jl_down = kNaN;
  double jg_up = kNaN;
  double jg_down = kNaN;
  Regime jl_up_regime = Regime::None;
  Regime jl_down_regime = Regime::None;
  Regime jg_up_regime = Regime::None;
  Regime jg_down_regime = Regime::None;
  double jl_up_at = kNaN;  // jl x jl_up, m/s
  double jl_down_at = kNaN;
  double jg_up_at = kNaN;  // jg x jg_up, m/s
  double jg_down_at = kNaN;
};

inline constexpr double kMarginDecades = 3;
inline constexpr int kMarginStepsPerDecade = 200;
inline constexpr double kMarginLogTolerance = 1e-4;

// The margins of (jg, jl) under the classifier's fluids and model. A velocity that is not
// finite or not above 0 gives the margins of a point without a regime (all NaN). Costs one
// classification per scan step until the first change, plus about seven per bisection:
// up to 2,400 + 28 classifications for a point deep inside its region. Allocates nothing.
Margins margins(const Classifier& classifier, double jg, double jl) noexcept;

// The margins of (jg, jl) for the fluids under `model`: margins(Classifier(fluids, model),
// jg, jl), refused fluids throwing InputError as Classifier does.
Margins margins(const Fluids& fluids, Model model, double jg, double jl);

// out[i] = margins(classifier, jg[i], jl[i]), the points shared among `threads` threads of
// the library's pool as Classifier::classify (same lengths, or std::invalid_argument).
void margins(const Classifier& classifier, std::span<const double> jg, std::span<const double> jl,
             std::span<Margins> out, unsigned threads = 0);

// Points of several cases: out[i] is the margins of (jg[i], jl[i]) for fluids[i] under
// `model`, on `threads` threads. A Classifier is built again only where a point's fluids
// differ from those of the point before it; refused fluids give all-NaN margins. The four
// spans have one length (otherwise std::invalid_argument before any work).
void margins(std::span<const Fluids> fluids, Model model, std::span<const double> jg,
             std::span<const double> jl, std::span<Margins> out, unsigned threads = 0);

}  // namespace regmap
#pragma GCC visibility pop
