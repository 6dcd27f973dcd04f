#include "hydraulics/hydraulics.h"

#include <cmath>

#include "hydraulics/annular.h"
#include "hydraulics/bubble.h"
#include "hydraulics/dispersed_bubble.h"
#include "hydraulics/slug_unit.h"
#include "hydraulics/stratified.h"
#include "unified/bubble_flow.h"

namespace regmap::hydraulics {

Case set_up(const Fluids& fluids) noexcept {
  Case c;
  c.k = unified::set_up(fluids);
  const auto& k = c.k;
  // U_0 as the bubble-flow mechanism writes it (unified/bubble_flow.cpp).
  const double rise_scale = std::sqrt(std::sqrt(k.g * k.delta_rho * k.sigma / (k.rho_l * k.rho_l)));
  c.rise_velocity = unified::kRiseVelocityFactor * rise_scale;
  c.sqrt_gD = std::sqrt(k.g * k.D);
  // inclination_deg > 0 downward.
  c.layer_annular = !k.vertical && fluids.inclination_deg >= 0 && fluids.inclination_deg <= kLayerAnnularDownDeg;
  return c;
}

Hydraulics evaluate(const Case& c, const PointInput& p, Closures closures) noexcept {
  const auto layer = [&] {
    return closures == Closures::Refined ? wavy_stratified(c, p) : stratified(c, p);
  };
  switch (p.regime) {
    case Regime::StratifiedSmooth:
    case Regime::StratifiedWavy:
      return layer();
    case Regime::Annular:
      // The unified model's annular flow by the downward stratified-to-annular criterion
      // (2a) keeps the layer that decided it; the film equation's root is often a blocked
      // film there.
      if (p.decided_by == DecisionStep::DownwardAnnular) return layer();
      // The refined set: in a horizontal or gently downward pipe the liquid of annular flow
      // lies mostly at the bottom, a wavy layer (point.h: Closures::Refined).
      if (closures == Closures::Refined && c.layer_annular) return layer();
      return annular(c, p);
    case Regime::DispersedBubble:
      return dispersed_bubble(c, p);
    case Regime::Bubble:
      return bubble(c, p);
    case Regime::Intermittent:
      return slug_unit(c, p);
    case Regime::None:
      break;
  }
  return Hydraulics{};
}

const char* status_name(Status status) noexcept {
  switch (status) {
    case Status::Ok: return "ok";
    case Status::NoRegime: return "no_regime";
    case Status::NoLevel: return "no_level";
    case Status::SlugBubbleStill: return "slug_bubble_still";
    case Status::SlugBodyGasStill: return "slug_body_gas_still";
    case Status::SlugHoldupOutside: return "slug_holdup_outside";
    case Status::FilmZoneNoRoot: return "film_zone_no_root";
    case Status::NotFinite: return "not_finite";
  }
  return "?";
}

const char* status_reason(Status status) noexcept {
  switch (status) {
    case Status::Ok: return "";
    case Status::NoRegime: return "the point has no flow regime";
    case Status::NoLevel: return "the stratified layer has no equilibrium level";
    case Status::SlugBubbleStill:
      return "slug unit without a solution: the elongated bubble does not move forward (v_TB <= 0)";
    case Status::SlugBodyGasStill:
      return "slug unit without a solution: the slug body's bubbles do not move forward (v_GLS <= 0)";
    case Status::SlugHoldupOutside:
      return "slug unit without a solution: its liquid holdup falls outside (0, 1]";
    case Status::FilmZoneNoRoot:
      return "slug unit without a solution: the film zone's momentum balance has no root";
    case Status::NotFinite:
      return "a quantity of the closure is not a finite number";
  }
  return "?";
}

const char* closure_name(Closure closure) noexcept {
  switch (closure) {
    case Closure::None: return "none";
    case Closure::Stratified: return "stratified";
    case Closure::Annular: return "annular";
    case Closure::DispersedBubble: return "dispersed_bubble";
    case Closure::Bubble: return "bubble";
    case Closure::SlugUnit: return "slug_unit";
    case Closure::SlugBody: return "slug_body";
  }
  return "?";
}

}  // namespace regmap::hydraulics
