#include "hydraulics/stratified.h"

#include <algorithm>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

#include "hydraulics/shear.h"
#include "model/flow_state.h"
#include "transitions/classification.h"  // kScanIntervals: the 1976 classification's scan of the angle

namespace regmap::hydraulics {

namespace {

// The Fanning factor of the 1976 model's law at Re: C Re^-n.
double law_factor(FrictionLaw law, double reynolds) {
  return law == FrictionLaw::Turbulent ? kTurbulentC * reynolds_power(reynolds, kTurbulentN)
                                       : kLaminarC * reynolds_power(reynolds, kLaminarN);
}

}  // namespace

Layer stratified_layer(const Case& c, double jg, double jl, double DELTA, FrictionLaw gas_law,
                       FrictionLaw liquid_law, double interface_ratio) {
  const auto& k = c.k;
  const double pi = kPi;
  Layer s;
  const double D2 = k.D * k.D;
  s.A = pi / 4 * D2;
  s.A_G = 0.25 * (DELTA - std::cos(DELTA) * std::sin(DELTA)) * D2;
  s.A_L = s.A - s.A_G;
  s.S_L = (pi - DELTA) * k.D;
  s.S_G = DELTA * k.D;
  s.S_i = std::sin(DELTA) * k.D;
  s.H_L = s.A_L / s.A;
  const double u_L = jl / s.H_L;
  const double u_G = jg / (1 - s.H_L);
  const double D_L = 4 * s.A_L / s.S_L;
  const double D_G = 4 * s.A_G / (s.S_G + s.S_i);
  const double f_L = law_factor(liquid_law, k.rho_l * u_L * D_L / k.mu_l);
  const double f_G = law_factor(gas_law, k.rho_g * u_G * D_G / k.mu_g);
  s.tau_WL = f_L * k.rho_l * u_L * u_L / 2;
  s.tau_WG = f_G * k.rho_g * u_G * u_G / 2;
  s.tau_i = interface_ratio * s.tau_WG;
  return s;
}

namespace {

Hydraulics layer_at(const Case& c, const PointInput& p, double DELTA, double interface_ratio) {
  const Layer s = stratified_layer(c, p.jg, p.jl, DELTA, p.gas_law, p.liquid_law,
                                   interface_ratio);
  const double friction = (s.tau_WL * s.S_L + s.tau_WG * s.S_G) / s.A;
  Hydraulics h = result(c, Closure::Stratified, s.H_L, friction);
  if (h.status == Status::Ok) h.hl_over_d = (1 + std::cos(DELTA)) / 2;
  return h;
}

// The angle functions of the wavy layer's residual (stratified.h) at DELTA, for a liquid
// law of exponent n_L and a gas law of exponent n_G.
struct LayerGroups {
  double L = 0, B = 0, E = 0;
  double A_L = 0;  // the liquid's area over D^2
};
LayerGroups layer_groups(double DELTA, double n_L, double n_G) {
  const double A = kPi / 4;
  const double cos_d = std::cos(DELTA), sin_d = std::sin(DELTA);
  const double A_G = 0.25 * (DELTA - cos_d * sin_d), A_L = A - A_G;
  const double S_L = kPi - DELTA, S_G = DELTA, S_i = sin_d;
  // Four divisions; the rest as products with these reciprocals.
  const double inv_A_L = 1 / A_L, inv_A_G = 1 / A_G;
  const double inv_S_L = 1 / S_L, inv_S_Gi = 1 / (S_G + S_i);
  const double u_L = A * inv_A_L, u_G = A * inv_A_G;
  const double D_L = 4 * A_L * inv_S_L, D_G = 4 * A_G * inv_S_Gi;
  const double gas = reynolds_power(u_G * D_G, n_G) * u_G * u_G;
  const double interface = S_i * (inv_A_L + inv_A_G);
  LayerGroups g;
  g.L = reynolds_power(u_L * D_L, n_L) * u_L * u_L * S_L * inv_A_L;
  g.B = gas * (S_G * inv_A_G + interface);
  g.E = gas * interface * std::sqrt((1 + cos_d) / 2);
  g.A_L = A_L;
  return g;
}

double law_exponent(FrictionLaw law) { return law == FrictionLaw::Turbulent ? kTurbulentN : kLaminarN; }

// The tables over the 1976 classification's scan angles, in its blocks: [law] 0 laminar,
// 1 turbulent; L by the liquid's law, B and E by the gas's.
struct LayerTable {
  double angle[kScanIntervals + 1];
  double L[2][kScanIntervals + 1], B[2][kScanIntervals + 1], E[2][kScanIntervals + 1];
  double A_L[kScanIntervals + 1];  // the liquid's area over D^2
  // Per block, the bounds that give its least residual: the least L, the greatest B and E.
  double L_min[2][kScanBlocks], B_max[2][kScanBlocks], E_max[2][kScanBlocks];
};

// The least (sign 1) or the greatest (sign -1) value of each block.
void block_bound(const double* v, double* bound, int sign) {
  for (int k = 0; k < kScanBlocks; ++k) {
    bound[k] = v[scan_block_begin(k)];
    for (int i = scan_block_begin(k) + 1; i < scan_block_end(k); ++i) {
      bound[k] = sign > 0 ? std::min(bound[k], v[i]) : std::max(bound[k], v[i]);
    }
  }
}

LayerTable build_layer_table() {
  LayerTable t;
  for (int i = 0; i <= kScanIntervals; ++i) {
    t.angle[i] = scan_angle(i);
    for (int law = 0; law < 2; ++law) {
      const double n = law == 1 ? kTurbulentN : kLaminarN;
      const LayerGroups g = layer_groups(t.angle[i], n, n);
      t.L[law][i] = g.L;
      t.B[law][i] = g.B;
      t.E[law][i] = g.E;
      t.A_L[i] = g.A_L;  // the same for both laws
    }
  }
  for (int law = 0; law < 2; ++law) {
    block_bound(t.L[law], t.L_min[law], 1);
    block_bound(t.B[law], t.B_max[law], -1);
    block_bound(t.E[law], t.E_max[law], -1);
  }
  return t;
}

const LayerTable& layer_table() {
  static const LayerTable table = build_layer_table();
  return table;
}

constexpr int kLevelRootBits = 40;
constexpr std::uintmax_t kMaxLevelEvaluations = 60;

// The points that the level's solve interpolates through: angles and residuals.
struct Known {
  double x[4], f[4];
  int n = 0;
  // Adds (x, f), in place of the point farthest from x once there are four.
  void add(double x_new, double f_new) {
    int slot = n;
    if (n == 4) {
      slot = 0;
      for (int k = 1; k < 4; ++k) {
        if (std::abs(x[k] - x_new) > std::abs(x[slot] - x_new)) slot = k;
      }
    } else {
      ++n;
    }
    x[slot] = x_new;
    f[slot] = f_new;
  }
  // The angle where the polynomial through the points, the angle as a function of the
  // residual, gives 0 (Neville's scheme); NaN where two residuals are equal.
  double inverse_at_zero() const {
    double p[4];
    for (int k = 0; k < n; ++k) p[k] = x[k];
    for (int m = 1; m < n; ++m) {
      for (int k = 0; k + m < n; ++k) {
        const double span = f[k + m] - f[k];
        if (span == 0) return std::numeric_limits<double>::quiet_NaN();
        p[k] = (f[k + m] * p[k] - f[k] * p[k + 1]) / span;
      }
    }
    return p[0];
  }
};

}  // namespace

Hydraulics stratified(const Case& c, const PointInput& p) {
  const double pi = kPi;
  if (!(p.DELTA > 0 && p.DELTA < pi)) {
    Hydraulics h;
    h.status = Status::NoLevel;
    return h;
  }
  return layer_at(c, p, p.DELTA, 1);
}

double wave_transition_velocity(const Case& c) {
  return kWaveTransitionVelocity * std::sqrt(kAtmosphericAirDensity / c.k.rho_g);
}

double wavy_interface_ratio(const Case& c, double jg, double hl_over_d) {
  const double transition = wave_transition_velocity(c);
  if (!(jg > transition)) return 1;
  return 1 + kWaveFrictionFactor * std::sqrt(hl_over_d) * (jg / transition - 1);
}

Hydraulics wavy_stratified(const Case& c, const PointInput& p) {
  const double pi = kPi;
  const double transition = wave_transition_velocity(c);
  if (!(p.DELTA > 0 && p.DELTA < pi) || !(p.jg > transition)) return stratified(c, p);
  Hydraulics none;
  none.status = Status::NoLevel;
  const auto& k = c.k;
  const int liquid = p.liquid_law == FrictionLaw::Turbulent ? 1 : 0;
  const int gas = p.gas_law == FrictionLaw::Turbulent ? 1 : 0;
  const double n_L = law_exponent(p.liquid_law), n_G = law_exponent(p.gas_law);
  const double P_L = law_factor(p.liquid_law, k.rho_l * p.jl * k.D / k.mu_l) * k.rho_l * p.jl * p.jl / (2 * k.D);
  const double P_G = law_factor(p.gas_law, k.rho_g * p.jg * k.D / k.mu_g) * k.rho_g * p.jg * p.jg / (2 * k.D);
  const double cP_G = kWaveFrictionFactor * (p.jg / transition - 1) * P_G;
  const double W = k.delta_rho * k.g * k.sin_theta;
  if (!(P_L >= 0 && P_G >= 0 && cP_G >= 0 && std::isfinite(P_L) && std::isfinite(P_G) &&
        std::isfinite(cP_G) && std::isfinite(W))) {
    return none;
  }
  // The residual from the angle functions, in one order of operations: at a table angle
  // bit for bit the table's entry, so the scan's signs and the solve's agree. A rounded
  // product and a rounded sum are monotone in each operand, so with P_L, P_G, c P_G >= 0
  // no residual of a block lies below its bound (least L, greatest B and E) evaluated in
  // the same order.
  const auto residual = [&](double l, double b, double e) { return P_L * l - P_G * b - cP_G * e + W; };
  const LayerTable& t = layer_table();
  const auto entry = [&](int i) { return residual(t.L[liquid][i], t.B[gas][i], t.E[gas][i]); };
  const auto level = [&](double DELTA) {
    return layer_at(c, p, DELTA, wavy_interface_ratio(c, p.jg, (1 + std::cos(DELTA)) / 2));
  };
  // From the thinnest layer toward the thickest: the first entry whose sign differs from
  // the thinner entry before it closes the bracket [angle[i], angle[i + 1]].
  const double thinnest = entry(kScanIntervals);
  if (thinnest != thinnest) return none;
  if (thinnest == 0) return level(t.angle[kScanIntervals]);
  const bool positive = thinnest > 0;
  int found = -1;
  for (int b = kScanBlocks - 1; b >= 0 && found < 0; --b) {
    const int first = scan_block_begin(b);
    // The last block's last entry was evaluated above.
    const int last = b == kScanBlocks - 1 ? kScanIntervals - 1 : scan_block_end(b) - 1;
    // A block whose bound is above 0 keeps the positive sign of the thin end: the thin
    // layer's wall shear grows without bound, so the scan starts positive but for a
    // vanishing liquid flow downhill, where every entry is looked at.
    const double lower = residual(t.L_min[liquid][b], t.B_max[gas][b], t.E_max[gas][b]);
    if (lower != lower) return none;
    if (positive && lower > 0) continue;
    for (int i = last; i >= first; --i) {
      const double v = entry(i);
      if (v != v) return none;
      if ((v > 0) != positive || v == 0) {
        found = i;
        break;
      }
    }
  }
  if (found < 0) return none;

  const double lo = t.angle[found], hi = t.angle[found + 1];
  const double f_lo = entry(found), f_hi = entry(found + 1);
  if (f_lo == 0) return level(lo);
  if ((f_lo > 0) == (f_hi > 0)) return none;  // never: the entry above kept the thin end's sign
  // The residual times the liquid's area, R A_L / D^2 (the forces on the layer per unit
  // length rather than per unit area: the liquid's wall term, which grows as A_L^-3 toward a
  // thin layer, then only as A_L^-2), is smooth and nearly straight across the table's few
  // neighbouring angles (the laws are fixed): the angle as a cubic in it through the four
  // table entries around the bracket puts the first step near the root, and each evaluation
  // then takes the place of the farthest point. Each step is kept inside the bracket that
  // the residuals' signs narrow; it stops when a step moves the angle by at most
  // 2^-kLevelRootBits of it. About 2 evaluations per point (TOMS 748 on the bracket, used
  // where the interpolation does not settle, takes about 5).
  Known known;
  for (int i = std::max(found - 1, 0); i <= std::min(found + 2, kScanIntervals); ++i) {
    known.add(t.angle[i], entry(i) * t.A_L[i]);
  }
  const double width = std::ldexp(1.0, 1 - kLevelRootBits);
  double a = lo, b = hi, f_a = f_lo, f_b = f_hi;
  double x = known.inverse_at_zero();
  for (int step = 0; step < 6; ++step) {
    if (!(x > a && x < b)) break;
    const LayerGroups g = layer_groups(x, n_L, n_G);
    const double v = residual(g.L, g.B, g.E);
    if (v != v) return none;
    if (v == 0) return level(x);
    if ((v > 0) == (f_a > 0)) {
      a = x;
      f_a = v;
    } else {
      b = x;
      f_b = v;
    }
    known.add(x, v * g.A_L);
    const double next = known.inverse_at_zero();
    if (std::abs(next - x) <= width * x) return level(next > a && next < b ? next : x);
    x = next;
  }
  const auto f = [&](double DELTA) {
    const LayerGroups g = layer_groups(DELTA, n_L, n_G);
    return residual(g.L, g.B, g.E);
  };
  std::uintmax_t evaluations = kMaxLevelEvaluations;
  const auto bracket = boost::math::tools::toms748_solve(
      f, a, b, f_a, f_b, boost::math::tools::eps_tolerance<double>(kLevelRootBits), evaluations);
  return level(bracket.first + (bracket.second - bracket.first) / 2);
}

}  // namespace regmap::hydraulics
