// The liquid holdup and the pressure gradient of one operating point: what a closure is
// given (the case, the point and what the classification already solved there) and what
// it gives back. Plain numbers only, so that whatever record the classification fills, a
// few lines turn it into the input here.
//
// Conventions (those of the unified model, unified/conventions.h): SI units, theta the
// inclination measured upward from the horizontal (theta = -inclination_deg), g = 9.81,
// A = pi D^2 / 4, U_SL = jl, U_SG = jg, v_m = U_SL + U_SG, lambda_L = U_SL / v_m.
// -dp/dx is positive when the pressure falls along the flow; it is split into a gravity
// part rho_s g sin theta, rho_s = H_L rho_L + (1 - H_L) rho_G, and a friction part (the
// rest). Acceleration is neglected: fully developed flow, the gas density constant over
// one point.
#pragma once

#include <limits>

#include "regmap24/regmap24.h"
#include "unified/conventions.h"

namespace regmap::hydraulics {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The constants of one case (fluids and pipe) that every closure reads: the unified
// model's conditions (densities, viscosities, D, sigma, theta and its sine and cosine,
// g), and what the closures derive from them once.
struct Case {
  unified::Conditions k;
  double rise_velocity = 0;  // U_0 = 1.53 [g delta_rho sigma / rho_L^2]^1/4, m/s
  double sqrt_gD = 0;        // (g D)^1/2, m/s
  // The pipe horizontal or sloping down by at most kLayerAnnularDownDeg: where the refined
  // set takes annular flow as a layer (Closures::Refined).
  bool layer_annular = false;
};

// Down to this slope (degrees below the horizontal) the refined set takes annular flow as a
// layer at the bottom of the pipe (Closures::Refined).
inline constexpr double kLayerAnnularDownDeg = 10;

// Derives the case from fluids that passed the library's checks (for either model: the
// unified model's rules hold for every case the 1976 model takes). Allocates nothing.
Case set_up(const Fluids& fluids) noexcept;

// What the classification decided and solved at the point.
struct PointInput {
  double jg = 0;  // U_SG, m/s
  double jl = 0;  // U_SL, m/s
  Regime regime = Regime::None;  // the model's own regime at the point
  DecisionStep decided_by = DecisionStep::None;  // the unified model's deciding step
  // The 1976 equilibrium of the stratified layers (the thinnest layer), NaN where not
  // solved: the interface angle DELTA, rad (h_L/D = (1 + cos DELTA)/2), and the friction
  // laws of the two phases that the layer's Reynolds numbers settled on.
  double DELTA = kNaN;
  FrictionLaw gas_law = FrictionLaw::Turbulent;
  FrictionLaw liquid_law = FrictionLaw::Turbulent;
  // The annular film holdup (smallest root of the film equation) where the classification
  // evaluated it (the unified model); NaN otherwise, and the annular closure solves it.
  double film_H = kNaN;
};

// The set of closures a point is evaluated with.
//   Sheet:   the closures as hydraulics.h lists them.
//   Refined: the same, but the stratified layer's interface is that of a wavy interface
//            above the transition gas velocity (Andritsos & Hanratty 1987, stratified.h:
//            wavy_stratified), with the layer's level solved again with it; below that
//            velocity it is the sheet's layer. And annular flow in a horizontal pipe, or
//            one sloping down by at most kLayerAnnularDownDeg, is that wavy layer too, not
//            the uniform film: gravity gathers most of the liquid at the bottom of such a
//            pipe (the 1976 model's annular-dispersed region is a layer of this kind, and
//            the wavy interface was measured up to the atomizing, annular flows of
//            horizontal pipes). There the layer's balance has one thin root, continuous
//            with the stratified region. Not upward: there the balance has several roots,
//            and near the slug boundary the thinnest is a thick layer (h_L/D about 0.5 at
//            10 degrees, 50 mm air-water), no annular flow; the uniform film stays.
enum class Closures { Sheet, Refined };

// Why a point has no holdup and no gradient.
enum class Status {
  Ok,
  NoRegime,         // the classification gave the point no regime
  NoLevel,          // a stratified closure without the equilibrium level (DELTA not given)
  SlugBubbleStill,  // slug unit: the elongated bubble does not move forward, v_TB <= 0
  SlugBodyGasStill, // slug unit: the slug body's small bubbles do not move forward, v_GLS <= 0
  SlugHoldupOutside,  // slug unit: the unit holdup H_LU falls outside (0, 1]
  FilmZoneNoRoot,   // slug unit: the film zone's momentum balance has no root
  NotFinite,        // a quantity of the closure is not a finite number (extreme input)
};

// The closure that gave the numbers.
enum class Closure {
  None,
  Stratified,       // the 1976 equilibrium layer (SS, SW; annular by the downward criterion 2a)
  Annular,          // the film equation and the gas core
  DispersedBubble,  // homogeneous, no slip
  Bubble,           // bubbles slipping at U_0 sin theta
  SlugUnit,         // slug body and film zone
  SlugBody,         // slug unit without a film zone (little gas): all slug body
};

struct Hydraulics {
  Status status = Status::NoRegime;
  Closure closure = Closure::None;
  double holdup = kNaN;         // H_L, liquid volume fraction, -
  double dpdx = kNaN;           // -dp/dx, Pa/m, positive when the pressure falls
  double dpdx_friction = kNaN;  // -dp/dx minus the gravity part, Pa/m
  double dpdx_gravity = kNaN;   // rho_s g sin theta, Pa/m
  // The closure's own quantities; NaN where the closure does not evaluate them.
  double hl_over_d = kNaN;  // stratified level h_L / D
  double film_H = kNaN;     // annular film holdup
  double H_LS = kNaN;       // slug-body holdup
  double v_TB = kNaN;       // translational velocity of the elongated bubble, m/s
  double beta = kNaN;       // slug fraction L_S / L_U
  double H_LF = kNaN;       // film-zone holdup
};

// "ok", "no_regime", "no_level", "slug_bubble_still", "slug_body_gas_still",
// "slug_holdup_outside", "film_zone_no_root", "not_finite".
const char* status_name(Status status) noexcept;
// A sentence in English saying why there is no holdup; "" for Status::Ok.
const char* status_reason(Status status) noexcept;
// "none", "stratified", "annular", "dispersed_bubble", "bubble", "slug_unit", "slug_body".
const char* closure_name(Closure closure) noexcept;

}  // namespace regmap::hydraulics
