#include "hydraulics/slug_unit.h"

#include <algorithm>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>

#include "hydraulics/shear.h"
#include "model/flow_state.h"

namespace regmap::hydraulics {

namespace {

// The ends of the scanned interface angles are kAngleMargin, as the 1976 model's scan of its
// layer.
// The film's interface angle to a relative width of 2^-40 (9e-13).
constexpr int kRootBits = 40;
// ... or until the balance holds to this share of its terms.
constexpr double kBalanceTolerance = 1e-10;
constexpr std::uintmax_t kMaxSolverEvaluations = 60;

// The segment at DELTA, per unit D (areas over D^2, perimeters over D).
struct Segment {
  double a_L, a_G, s_L, s_G, s_i;
};

Segment segment(double DELTA, double cos_d, double sin_d) {
  Segment g;
  g.a_G = 0.25 * (DELTA - cos_d * sin_d);
  g.a_L = kPi / 4 - g.a_G;
  g.s_L = kPi - DELTA;
  g.s_G = DELTA;
  g.s_i = sin_d;
  return g;
}

// The scan angles from the thin-film end and their segments, computed once.
struct ScanTable {
  double angle[kFilmScanIntervals + 1];
  Segment seg[kFilmScanIntervals + 1];
};

const ScanTable& scan_table() {
  static const ScanTable table = [] {
    ScanTable t;
    const double hi = kPi - kAngleMargin, lo = kAngleMargin;
    for (int i = 0; i <= kFilmScanIntervals; ++i) {
      t.angle[i] = i == kFilmScanIntervals ? lo : hi - (hi - lo) * i / kFilmScanIntervals;
      t.seg[i] = segment(t.angle[i], std::cos(t.angle[i]), std::sin(t.angle[i]));
    }
    return t;
  }();
  return table;
}

// wall_shear (shear.h) as the film zone's solve evaluates it many times per point: the
// turbulent Re^-0.2 as exp(-0.2 ln Re), about a third cheaper than pow and within a few
// units in the last place of it; the laminar 16 Re^-1 as 16 / Re.
double zone_shear(double rho, double mu, double u, double Dh) {
  if (u == 0) return 0;
  const double speed = std::abs(u);
  const double reynolds = rho * speed * Dh / mu;
  const double f = reynolds > kSwitchReynolds
                       ? kTurbulentC * std::exp(-kTurbulentN * std::log(reynolds))
                       : kLaminarC / reynolds;
  return f * rho * u * speed / 2;
}

// The film's side of the zone at a segment: its holdup, the two velocities and the film's
// wall shear, which the bound below and the whole balance share.
struct FilmSide {
  double H_LF, u_F, u_GF, tau_F;
};

FilmSide film_side(const Case& c, const SlugKinematics& s, const Segment& g) {
  FilmSide f;
  f.H_LF = g.a_L / (kPi / 4);
  f.u_F = s.v_TB - (s.v_TB - s.v_LS) * s.H_LS / f.H_LF;
  f.u_GF = s.v_TB - (s.v_TB - s.v_GLS) * (1 - s.H_LS) / (1 - f.H_LF);
  const double D_F = 4 * g.a_L / g.s_L * c.k.D;
  f.tau_F = zone_shear(c.k.rho_l, c.k.mu_l, f.u_F, D_F);
  return f;
}

FilmZone zone_at(const Case& c, const Segment& g, const FilmSide& f) {
  const auto& k = c.k;
  FilmZone z;
  z.H_LF = f.H_LF;
  const double u_F = f.u_F, u_GF = f.u_GF, tau_F = f.tau_F;
  const double D_G = 4 * g.a_G / (g.s_G + g.s_i) * k.D;
  const double tau_GF = zone_shear(k.rho_g, k.mu_g, u_GF, D_G);
  const double tau_i = zone_shear(k.rho_g, k.mu_g, u_GF - u_F, D_G);
  // S / A in metres: s D / (a D^2) = s / (a D).
  const double film = (tau_F * g.s_L - tau_i * g.s_i) / (g.a_L * k.D);
  const double gas = (tau_GF * g.s_G + tau_i * g.s_i) / (g.a_G * k.D);
  z.residual = film - gas + k.delta_rho * k.g * k.sin_theta;
  z.terms = (std::abs(tau_F * g.s_L) + std::abs(tau_i * g.s_i)) / (g.a_L * k.D) +
            (std::abs(tau_GF * g.s_G) + std::abs(tau_i * g.s_i)) / (g.a_G * k.D) +
            k.delta_rho * k.g * std::abs(k.sin_theta);
  z.friction = (tau_F * g.s_L + tau_GF * g.s_G) / (kPi / 4 * k.D);
  z.film_balance = film + k.rho_l * k.g * k.sin_theta;
  z.gas_balance = gas + k.rho_g * k.g * k.sin_theta;
  return z;
}

FilmZone zone_at(const Case& c, const SlugKinematics& s, const Segment& g) {
  return zone_at(c, g, film_side(c, s, g));
}

// Velocities below this size keep every shear, Reynolds number and u |u| of the balance
// finite (no inf - inf, no 0 * inf), so that its residual is a number.
constexpr double kBoundedVelocity = 1e100;

// True when the balance at the segment is certainly negative, from the film's side alone:
// where the gas moves forward and faster than the film (u_GF >= 0, u_GF - u_F >= 0), the
// interface shear tau_i and the gas wall's tau_GF are >= 0, so that
//   R = tau_F S_F / A_F - tau_i S_i / A_F - (tau_GF S_G + tau_i S_i) / A_G + delta_rho g sin theta
//     <= tau_F S_F / A_F + delta_rho g sin theta.
// The same holds for the rounded numbers (rounding is monotonic and the dropped terms are
// computed >= 0 from the same tau_F), so a negative bound means the residual that zone_at
// would compute is negative: the scan may pass the point without the gas side's two shears.
// A thin film running back under a fast bubble (u_F -> -infinity) is where it holds.
bool balance_negative(const Case& c, const Segment& g, const FilmSide& f) {
  const auto& k = c.k;
  if (!(f.u_GF >= 0 && f.u_GF - f.u_F >= 0 && f.u_GF < kBoundedVelocity &&
        std::abs(f.u_F) < kBoundedVelocity)) {
    return false;
  }
  const double film_wall = f.tau_F * g.s_L / (g.a_L * k.D);
  return film_wall + k.delta_rho * k.g * k.sin_theta < 0;
}

}  // namespace

double slug_body_holdup(double v_m) {
  return 1 / (1 + std::pow(v_m / kGregoryVelocity, kGregoryExponent));
}

double translational_velocity(const Case& c, double v_m) {
  const auto& k = c.k;
  const double Fr = v_m / c.sqrt_gD;
  double C0 = 0, drift = 0;
  if (Fr < kBendiksenFroude) {
    C0 = 1.05 + 0.15 * k.sin_theta * k.sin_theta;
    drift = (0.54 * k.cos_theta + 0.35 * k.sin_theta) * c.sqrt_gD;
  } else {
    C0 = 1.2;
    drift = 0.35 * k.sin_theta * c.sqrt_gD;
  }
  if (k.rho_l * v_m * k.D / k.mu_l < kLaminarSlugReynolds) C0 = kLaminarDistribution;
  return C0 * v_m + drift;
}

double slug_bubble_velocity(const Case& c, double v_m, double H_LS) {
  return kSlugBubbleDistribution * v_m + c.rise_velocity * std::sqrt(H_LS) * c.k.sin_theta;
}

double unit_holdup(double v_TB, double H_LS, double v_GLS, double jg) {
  return (v_TB * H_LS + v_GLS * (1 - H_LS) - jg) / v_TB;
}

FilmZone film_zone(const Case& c, const SlugKinematics& s, double DELTA) {
  return zone_at(c, s, segment(DELTA, std::cos(DELTA), std::sin(DELTA)));
}

Status film_zone_holdup(const Case& c, const SlugKinematics& s, FilmZone& zone) {
  const ScanTable& t = scan_table();
  // The scan evaluates the balance at each angle from the thin end until its sign changes.
  // While the balance is negative, a point that balance_negative shows negative is passed
  // with its film side alone (its residual, were it evaluated, would be negative: the same
  // first sign change), and is evaluated in full only if it becomes the bracket's end.
  FilmZone prev;
  bool prev_known = false;  // prev holds the zone at the previous angle
  for (int i = 0; i <= kFilmScanIntervals; ++i) {
    const FilmSide side = film_side(c, s, t.seg[i]);
    if ((!prev_known || prev.residual < 0) && balance_negative(c, t.seg[i], side)) {
      prev_known = false;
      continue;
    }
    const FilmZone next = zone_at(c, t.seg[i], side);
    if (next.residual != next.residual) return Status::FilmZoneNoRoot;
    if (i == 0) {
      prev = next;
      prev_known = true;
      continue;
    }
    if (!prev_known) {
      // The previous angle was passed as negative: its zone is needed as the bracket's end
      // only where the sign changes here.
      if (!(next.residual >= 0)) {
        prev = next;
        prev_known = true;
        continue;
      }
      prev = zone_at(c, s, t.seg[i - 1]);
    }
    if (prev.residual == 0) {
      zone = prev;
      return Status::Ok;
    }
    if ((next.residual > 0) != (prev.residual > 0) || next.residual == 0) {
      // The angle falls from t.angle[i - 1] to t.angle[i]: the bracket is [angle[i], angle[i - 1]].
      // The zone returned is the evaluated one nearest to balance (the bracket's ends
      // included), so that the root costs no evaluation beyond the solver's own.
      FilmZone best = std::abs(next.residual) < std::abs(prev.residual) ? next : prev;
      std::uintmax_t evaluations = kMaxSolverEvaluations;
      const auto f = [&](double DELTA) {
        const FilmZone z = film_zone(c, s, DELTA);
        if (std::abs(z.residual) < std::abs(best.residual)) best = z;
        return z.residual;
      };
      boost::math::tools::eps_tolerance<double> narrow(kRootBits);
      const auto done = [&](double a, double b) mutable {
        return narrow(a, b) || std::abs(best.residual) <= kBalanceTolerance * best.terms;
      };
      boost::math::tools::toms748_solve(f, t.angle[i], t.angle[i - 1], next.residual,
                                        prev.residual, done, evaluations);
      zone = best;
      return Status::Ok;
    }
    prev = next;
    prev_known = true;
  }
  return Status::FilmZoneNoRoot;
}

Hydraulics slug_unit(const Case& c, const PointInput& p) {
  const auto& k = c.k;
  Hydraulics none;
  SlugKinematics s;
  s.v_m = p.jl + p.jg;
  s.H_LS = slug_body_holdup(s.v_m);
  s.v_TB = translational_velocity(c, s.v_m);
  s.v_GLS = slug_bubble_velocity(c, s.v_m, s.H_LS);
  s.v_LS = (s.v_m - s.v_GLS * (1 - s.H_LS)) / s.H_LS;
  none.H_LS = s.H_LS;
  none.v_TB = s.v_TB;
  if (!(s.v_TB > 0)) {
    none.status = std::isfinite(s.v_TB) ? Status::SlugBubbleStill : Status::NotFinite;
    return none;
  }
  if (!(s.v_GLS > 0)) {
    none.status = std::isfinite(s.v_GLS) ? Status::SlugBodyGasStill : Status::NotFinite;
    return none;
  }
  const double H_LU = unit_holdup(s.v_TB, s.H_LS, s.v_GLS, p.jg);

  Hydraulics h;
  if (p.jg <= s.v_GLS * (1 - s.H_LS)) {
    // Little gas: the slug body alone carries it (Gregory's H_LS, a function of v_m alone,
    // would hold more gas than flows).
    const double H = 1 - p.jg / s.v_GLS;
    const double rho_S = slip_density(c, H);
    const double mu_S = H * k.mu_l + (1 - H) * k.mu_g;
    h = result(c, Closure::SlugBody, H, mixture_friction(c, rho_S, mu_S, s.v_m));
    if (h.status == Status::Ok) h.beta = 1;
  } else {
    // H_LU < H_LS here; H_LU above 1 (small bubbles outrunning the elongated bubble, as in
    // an upward pipe narrower than about 50 mm) only happens where there is no film zone,
    // and the unit's holdup is then not H_LU.
    if (!(H_LU > 0 && H_LU <= 1)) {
      none.status = std::isfinite(H_LU) ? Status::SlugHoldupOutside : Status::NotFinite;
      return none;
    }
    FilmZone zone;
    const Status found = film_zone_holdup(c, s, zone);
    if (found != Status::Ok) {
      none.status = found;
      return none;
    }
    const double beta = std::clamp((H_LU - zone.H_LF) / (s.H_LS - zone.H_LF), 0.0, 1.0);
    const double rho_S = slip_density(c, s.H_LS);
    const double mu_S = s.H_LS * k.mu_l + (1 - s.H_LS) * k.mu_g;
    const double friction =
        beta * mixture_friction(c, rho_S, mu_S, s.v_m) + (1 - beta) * zone.friction;
    h = result(c, Closure::SlugUnit, H_LU, friction);
    if (h.status == Status::Ok) {
      h.beta = beta;
      h.H_LF = zone.H_LF;
    }
  }
  if (h.status == Status::Ok) {
    h.H_LS = s.H_LS;
    h.v_TB = s.v_TB;
  }
  return h;
}

}  // namespace regmap::hydraulics
