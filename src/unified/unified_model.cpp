#include "unified/unified_model.h"

#include <cmath>
#include <initializer_list>

#include "model/flow_state.h"
#include "transitions/classification.h"

namespace regmap::unified {

namespace {

bool finite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Every number of the result is finite (d_CB may be +infinity in a vertical pipe, where
// no bubble creams).
bool all_finite(const UnifiedResult& r, bool vertical) {
  const DispersedBubble& d = r.dispersed;
  if (!finite({d.gas_fraction, d.mixture_reynolds, d.mixture_friction, d.d_max, d.d_cd})) {
    return false;
  }
  if (!(std::isfinite(d.d_cb) || (vertical && d.d_cb > 0))) return false;
  const DownwardStratified& s = r.stratified.downward;
  if (r.stratified.downward_evaluated &&
      !finite({s.h_over_d, s.liquid_velocity, s.liquid_friction, s.annular_threshold,
               s.froude})) {
    return false;
  }
  const AnnularFilm& f = r.film;
  if (f.roots == 0 || !finite({f.liquid_gradient, f.gas_gradient, f.X2, f.Y, f.H,
                               f.instability_threshold})) {
    return false;
  }
  const BubbleFlow& b = r.bubble;
  return finite({b.minimum_diameter, b.rise_velocity, b.angle_group, b.angle_limit,
                 b.liquid_limit});
}

// Step 2 on the thread's record: the 1976 classification and, downward, criteria 2a and
// 2b at its equilibrium, with the liquid's actual velocity u_L = U_SL ULT (ULT = A / A_L)
// and its Fanning factor under the law the classification settled on,
// f_L = CL REYL^-NL, REYL = |JL| DLT ULT D / NUL (the layer's Reynolds number, as CHREGM
// evaluates it).
StratifiedStep stratified_step(const Conditions& k, double jg, double jl) {
  StratifiedStep s;
  s.evaluated = true;
  fm = k.stratified_record;
  s.taitel_dukler = regmap::classify_point(jg, jl);
  if (s.taitel_dukler.status != ClassificationStatus::Ok) return s;
  s.stable = s.taitel_dukler.regime == Regime::StratifiedSmooth ||
             s.taitel_dukler.regime == Regime::StratifiedWavy;
  if (k.theta < 0) {
    const double u_l = fm.JL * fm.ULT;
    const double REYL = std::abs(fm.JL) * fm.DLT * fm.ULT * fm.DIAM / fm.NUL;
    const double f_l = fm.CL * std::pow(REYL, -fm.NL);
    s.downward = downward_stratified(k, s.taitel_dukler.stratified.hl_over_d, u_l, f_l);
    s.downward_evaluated = true;
  }
  return s;
}

}  // namespace


UnifiedResult classify_point(const Conditions& k, double jg, double jl) {
  UnifiedResult r;
  if (!(std::isfinite(jg) && std::isfinite(jl) && jg > 0 && jl > 0)) return r;

  r.dispersed = dispersed_bubble(k, jg, jl);
  // The 1976 model divides by cos theta: never run in a vertical pipe.
  if (!k.vertical) r.stratified = stratified_step(k, jg, jl);
  r.film = annular_film(k, jg, jl);
  r.bubble = bubble_flow(k, jg, jl);
  if (!all_finite(r, k.vertical)) return r;

  const StratifiedStep& s = r.stratified;
  if (r.dispersed.holds) {
    r.regime = UnifiedRegime::DispersedBubble;
    r.decided_by = DecidedBy::DispersedBubble;
  } else if (s.stable) {
    if (s.downward_evaluated && s.downward.annular) {
      r.regime = UnifiedRegime::Annular;
      r.decided_by = DecidedBy::DownwardAnnular;
    } else {
      // Either criterion makes the layer wavy: the 1976 wave criterion (transition C) or,
      // downward, the supercritical layer (2b).
      const bool wavy = s.taitel_dukler.regime == Regime::StratifiedWavy ||
                        (s.downward_evaluated && s.downward.wavy);
      r.regime = wavy ? UnifiedRegime::StratifiedWavy : UnifiedRegime::StratifiedSmooth;
      r.decided_by = DecidedBy::Stratified;
    }
  } else if (r.film.annular()) {
    r.regime = UnifiedRegime::Annular;
    r.decided_by = DecidedBy::Film;
  } else if (r.bubble.holds) {
    r.regime = UnifiedRegime::Bubble;
    r.decided_by = DecidedBy::BubbleFlow;
  } else {
    r.regime = UnifiedRegime::Intermittent;
    r.decided_by = DecidedBy::Otherwise;
  }
  r.status = UnifiedStatus::Ok;
  return r;
}

}  // namespace regmap::unified
