#include "hydraulics/slug_unit.h"

#include <algorithm>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

#include "hydraulics/shear.h"
#include "model/flow_state.h"

namespace regmap::hydraulics {

namespace {

// The ends of the scanned interface angles are kAngleMargin, as the 1976 model's scan of its
// layer.
// The film's interface angle to a relative width of 2^-40 (9e-13) ...
constexpr int kRootBits = 40;
// ... or until the balance holds to this share of its terms.
constexpr double kBalanceTolerance = 1e-12;
constexpr std::uintmax_t kMaxSolverEvaluations = 60;
// ... or until Newton's step from the newest point is at most this share of the angle.
const double kStepTolerance = std::ldexp(1.0, -kRootBits);

// The segment at DELTA, per unit D (areas over D^2, perimeters over D), cos DELTA for the
// balance's slope, and the reciprocals that the balance divides by (four divisions per
// segment, none for the scan's, which are computed once).
struct Segment {
  double a_L, a_G, s_L, s_G, s_i, cos_d;
  double inv_a_L, inv_a_G, inv_s_L, inv_s_Gi;  // 1 / a_L, 1 / a_G, 1 / s_L, 1 / (s_G + s_i)
};

Segment segment(double DELTA) {
  const double cos_d = std::cos(DELTA), sin_d = std::sin(DELTA);
  Segment g;
  g.a_G = 0.25 * (DELTA - cos_d * sin_d);
  g.a_L = kPi / 4 - g.a_G;
  g.s_L = kPi - DELTA;
  g.s_G = DELTA;
  g.s_i = sin_d;
  g.cos_d = cos_d;
  g.inv_a_L = 1 / g.a_L;
  g.inv_a_G = 1 / g.a_G;
  g.inv_s_L = 1 / g.s_L;
  g.inv_s_Gi = 1 / (g.s_G + g.s_i);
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
      t.seg[i] = segment(t.angle[i]);
    }
    return t;
  }();
  return table;
}

// What the zone's balance takes from the case and the point, with the factors that every
// evaluation shares worked out once: rho / mu of each phase for the Reynolds numbers, the
// numerators of the film's and the gas's velocities, the weights.
struct ZoneConstants {
  SlugKinematics s;
  double D = 0;
  double inv_D = 0;                   // 1 / D, 1/m
  double inv_AD = 0;                  // 1 / (pi/4 D), 1/m
  double rho_l = 0, rho_g = 0;
  double rho_mu_l = 0, rho_mu_g = 0;  // rho / mu, s/m^2
  double mu_l = 0, mu_g = 0;
  double film_flux = 0;               // (v_TB - v_LS) H_LS pi/4, m/s
  double gas_flux = 0;                // (v_TB - v_GLS)(1 - H_LS) pi/4, m/s
  double weight = 0;                  // delta_rho g sin theta, Pa/m
  double weight_abs = 0;              // its magnitude
  double film_gravity = 0;            // rho_L g sin theta, Pa/m
  double gas_gravity = 0;             // rho_G g sin theta, Pa/m
  bool upward = false;                // sin theta > 0: the solve works on R a_L^2
};

ZoneConstants zone_constants(const Case& c, const SlugKinematics& s) {
  const auto& k = c.k;
  ZoneConstants z;
  z.s = s;
  z.D = k.D;
  z.inv_D = 1 / k.D;
  z.inv_AD = 1 / (kPi / 4 * k.D);
  z.rho_l = k.rho_l;
  z.rho_g = k.rho_g;
  z.rho_mu_l = k.rho_l / k.mu_l;
  z.rho_mu_g = k.rho_g / k.mu_g;
  z.mu_l = k.mu_l;
  z.mu_g = k.mu_g;
  z.film_flux = (s.v_TB - s.v_LS) * s.H_LS * (kPi / 4);
  z.gas_flux = (s.v_TB - s.v_GLS) * (1 - s.H_LS) * (kPi / 4);
  z.weight = k.delta_rho * k.g * k.sin_theta;
  z.weight_abs = k.delta_rho * k.g * std::abs(k.sin_theta);
  z.film_gravity = k.rho_l * k.g * k.sin_theta;
  z.gas_gravity = k.rho_g * k.g * k.sin_theta;
  z.upward = k.sin_theta > 0;
  return z;
}

// A shear of the zone and its derivative's two parts. tau = f rho u |u| / 2 with f = C Re^-n
// (n = 0.2 turbulent, 1 laminar) goes as u |u|^(1 - n) Dh^-n, so that
//   dtau = (2 - n) (tau / u) du - n tau dDh / Dh,
// and tau / u = f rho |u| / 2: no transcendental function or division beyond the shear's own.
struct Shear {
  double tau = 0;     // Pa
  double by_u = 0;    // dtau / du, Pa s/m
  double by_lnD = 0;  // dtau / d(ln Dh), Pa
};

// wall_shear (shear.h) with the derivative's parts, Re as (rho / mu) |u| Dh.
Shear zone_shear(double rho, double rho_mu, double mu, double u, double Dh) {
  Shear s;
  if (u == 0) {
    s.by_u = kLaminarC / 2 * mu / Dh;  // the laminar tau = 8 mu u / Dh near u = 0
    return s;
  }
  const double speed = std::abs(u);
  const double reynolds = rho_mu * speed * Dh;
  const double f = law_fanning(reynolds);
  const double n = reynolds > kSwitchReynolds ? kTurbulentN : kLaminarN;
  s.tau = f * rho * u * speed / 2;
  s.by_u = (2 - n) * f * rho * speed / 2;
  s.by_lnD = -n * s.tau;
  return s;
}

// The film's side of the zone at a segment: its holdup, the two velocities and the film's
// wall shear, which the bound below and the whole balance share.
struct FilmSide {
  double H_LF, u_F, u_GF;
  Shear tau_F;
};

// The film's and the gas's velocities from the mass balances relative to the bubble:
// u_F = v_TB - (v_TB - v_LS) H_LS / H_LF, u_GF = v_TB - (v_TB - v_GLS)(1 - H_LS) / (1 - H_LF)
// with H_LF = a_L / (pi/4) and 1 - H_LF = a_G / (pi/4).
double film_velocity(const ZoneConstants& k, const Segment& g) { return k.s.v_TB - k.film_flux * g.inv_a_L; }
double gas_velocity(const ZoneConstants& k, const Segment& g) { return k.s.v_TB - k.gas_flux * g.inv_a_G; }

FilmSide film_side(const ZoneConstants& k, const Segment& g) {
  FilmSide f;
  f.H_LF = g.a_L * (4 / kPi);
  f.u_F = film_velocity(k, g);
  f.u_GF = gas_velocity(k, g);
  const double D_F = 4 * g.a_L * g.inv_s_L * k.D;
  f.tau_F = zone_shear(k.rho_l, k.rho_mu_l, k.mu_l, f.u_F, D_F);
  return f;
}

// The zone at a segment, with the slope of its balance, dR/dDELTA. Per unit D, a_G' =
// sin^2 DELTA / 2 = -a_L', s_L' = -1, s_G' = 1, s_i' = cos DELTA, H_LF' = a_L' / (pi/4);
// from the mass balances and the hydraulic diameters
//   u_F'  = (v_TB - u_F) H_LF' / H_LF,     u_GF' = -(v_TB - u_GF) H_LF' / (1 - H_LF),
//   D_F' / D_F = a_L' / a_L - s_L' / s_L,  D_G' / D_G = a_G' / a_G - (1 + cos DELTA) / (s_G + s_i);
// the shears' derivatives as Shear gives them, and the film's and the gas's quotients
// differentiated as written: (N / (a D))' = N' / (a D) - (N / (a D)) a' / a.
FilmZone zone_at(const ZoneConstants& k, const Segment& g, const FilmSide& f) {
  const SlugKinematics& s = k.s;
  FilmZone z;
  z.H_LF = f.H_LF;
  const double u_F = f.u_F, u_GF = f.u_GF, tau_F = f.tau_F.tau;
  const double D_G = 4 * g.a_G * g.inv_s_Gi * k.D;
  const Shear gas_wall = zone_shear(k.rho_g, k.rho_mu_g, k.mu_g, u_GF, D_G);
  const Shear interface = zone_shear(k.rho_g, k.rho_mu_g, k.mu_g, u_GF - u_F, D_G);
  const double tau_GF = gas_wall.tau, tau_i = interface.tau;
  // S / A in metres: s D / (a D^2) = s / (a D).
  const double film = (tau_F * g.s_L - tau_i * g.s_i) * g.inv_a_L * k.inv_D;
  const double gas = (tau_GF * g.s_G + tau_i * g.s_i) * g.inv_a_G * k.inv_D;
  z.residual = film - gas + k.weight;
  z.terms = (std::abs(tau_F * g.s_L) + std::abs(tau_i * g.s_i)) * g.inv_a_L * k.inv_D +
            (std::abs(tau_GF * g.s_G) + std::abs(tau_i * g.s_i)) * g.inv_a_G * k.inv_D + k.weight_abs;
  z.friction = (tau_F * g.s_L + tau_GF * g.s_G) * k.inv_AD;
  z.film_balance = film + k.film_gravity;
  z.gas_balance = gas + k.gas_gravity;

  const double inv_a_L = g.inv_a_L, inv_a_G = g.inv_a_G;
  const double da_G = 0.5 * g.s_i * g.s_i;
  // H_LF' / H_LF = a_L' / a_L and H_LF' / (1 - H_LF) = a_L' / a_G.
  const double du_F = -(s.v_TB - u_F) * da_G * inv_a_L;
  const double du_GF = (s.v_TB - u_GF) * da_G * inv_a_G;
  const double dlnD_F = -da_G * inv_a_L + g.inv_s_L;
  const double dlnD_G = da_G * inv_a_G - (1 + g.cos_d) * g.inv_s_Gi;
  const double dtau_F = f.tau_F.by_u * du_F + f.tau_F.by_lnD * dlnD_F;
  const double dtau_GF = gas_wall.by_u * du_GF + gas_wall.by_lnD * dlnD_G;
  const double dtau_i = interface.by_u * (du_GF - du_F) + interface.by_lnD * dlnD_G;
  const double dN_F = dtau_F * g.s_L - tau_F - dtau_i * g.s_i - tau_i * g.cos_d;
  const double dN_G = dtau_GF * g.s_G + tau_GF + dtau_i * g.s_i + tau_i * g.cos_d;
  z.slope = (dN_F * k.inv_D + film * da_G) * inv_a_L - (dN_G * k.inv_D - gas * da_G) * inv_a_G;
  if (k.upward) {
    // (R a_L^2)' = R' a_L^2 + 2 R a_L a_L', a_L' = -sin^2 DELTA / 2.
    z.scaled = z.residual * g.a_L * g.a_L;
    z.scaled_slope = z.slope * g.a_L * g.a_L - z.residual * g.a_L * (g.s_i * g.s_i);
  } else {
    z.scaled = z.residual;
    z.scaled_slope = z.slope;
  }
  return z;
}

FilmZone zone_at(const ZoneConstants& k, const Segment& g) { return zone_at(k, g, film_side(k, g)); }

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
// The bound tau_F S_F / A_F + delta_rho g sin theta where it holds, else NaN.
double balance_bound(const ZoneConstants& k, const Segment& g, const FilmSide& f) {
  if (!(f.u_GF >= 0 && f.u_GF - f.u_F >= 0 && f.u_GF < kBoundedVelocity &&
        std::abs(f.u_F) < kBoundedVelocity)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const double film_wall = f.tau_F.tau * g.s_L * g.inv_a_L * k.inv_D;
  return film_wall + k.weight;
}

bool balance_negative(const ZoneConstants& k, const Segment& g, const FilmSide& f) {
  return balance_bound(k, g, f) < 0;
}

// The bound as the solve takes it (FilmZone::scaled: times a_L^2 upward).
double scaled_bound(const ZoneConstants& k, const Segment& g, const FilmSide& f) {
  const double bound = balance_bound(k, g, f);
  return k.upward ? bound * g.a_L * g.a_L : bound;
}

// The scan index whose film is tested first (H_LF about 0.09): where the bound shows its
// balance negative, every thinner film's is too (film_zone_holdup), and the scan goes on
// from the next index. In the maps' pipes the first film in balance is thicker than this
// at every slope.
constexpr int kFirstTested = 4;

// The film's and the gas's velocities at the segment below kBoundedVelocity in size.
bool velocities_bounded(const ZoneConstants& k, const Segment& g) {
  return std::abs(film_velocity(k, g)) < kBoundedVelocity && std::abs(gas_velocity(k, g)) < kBoundedVelocity;
}

// x(v) through two evaluated points (a, v_a, v'_a) and (b, v_b, v'_b) of the solved function
// v (FilmZone::scaled, v' its slope), evaluated at v = 0: the cubic whose values are a, b at
// v_a, v_b and whose slopes are 1 / v'_a, 1 / v'_b (inverse Hermite interpolation). With
// t = (0 - v_a) / (v_b - v_a), u = 1 - t:
//   x = a + t^2 (3 - 2t)(b - a) - v_a u (u v'_b - t v'_a) / (v'_a v'_b).
double inverse_hermite(double a, const FilmZone& z_a, double b, const FilmZone& z_b) {
  const double t = -z_a.scaled / (z_b.scaled - z_a.scaled), u = 1 - t;
  return a + t * t * (3 - 2 * t) * (b - a) -
         z_a.scaled * u * (u * z_b.scaled_slope - t * z_a.scaled_slope) /
             (z_a.scaled_slope * z_b.scaled_slope);
}

// Newton's step on the solved function from an evaluated point.
double newton_step(double x, const FilmZone& z) { return x - z.scaled / z.scaled_slope; }

// The root of the balance between the angles lo < hi, where the balances at the ends have
// opposite signs (z_lo's not 0). The zone at hi is known where hi_known, else only the sign
// of its balance and hi_bound, the bound there as scaled_bound gives it (the scan passed it
// with balance_negative). The solve works on
// FilmZone::scaled: R, or in an upward pipe R a_L^2. There the film's wall shear, which
// goes as about a_L^-3 toward the thin end where the film runs back under gravity, is
// what R is made of on the thin side of the root; times a_L^2 it is nearly straight across
// the scan's bracket, and the first steps land near the root (about 3.6 evaluations in
// place of 4.2 at 10 degrees upward, 3.3 in place of 3.9 at 45). In a horizontal or
// downward pipe the root lies where
// the film's shear and its friction law change over, and R is steadier than R a_L^2.
// Each step takes the angle as a cubic function of the solved function through the two
// newest points evaluated, with their values and slopes (inverse_hermite; at first the
// bracket's two ends, or a step from lo alone where hi is not evaluated), where that falls
// inside the bracket, else through the bracket's ends; after a step that did not cut the
// balance to a quarter, Newton's step from the newest point (the bracket's middle where
// that leaves it). Each evaluation replaces the end of its sign, so that the bracket narrows
// at every step. It stops when the bracket is 2^-kRootBits of the angle wide, when the
// balance holds to kBalanceTolerance of its terms, or when Newton's step from the newest
// point is at most kStepTolerance of the angle (that zone is returned: the root lies as
// near it). Otherwise the zone returned is the evaluated one nearest to balance (the ends
// included).
FilmZone solve_bracket(const ZoneConstants& k, double lo, double hi, FilmZone z_lo,
                       FilmZone z_hi, bool hi_known, double hi_bound) {
  boost::math::tools::eps_tolerance<double> narrow(kRootBits);
  const bool rising = z_lo.residual < 0;  // R(lo) < 0 < R(hi); else R(lo) > 0 > R(hi)
  FilmZone best = hi_known && std::abs(z_hi.residual) < std::abs(z_lo.residual) ? z_hi : z_lo;
  if (std::abs(best.residual) <= kBalanceTolerance * best.terms) return best;
  bool bisect = false;
  double last = std::abs(best.residual);
  // The two newest points evaluated (two: both are), for the cubic through them.
  bool two = hi_known;
  double x_old = lo, x_new = hi_known ? hi : lo;
  FilmZone z_old = z_lo, z_new = hi_known ? z_hi : z_lo;
  for (std::uintmax_t n = 0; n < kMaxSolverEvaluations; ++n) {
    double x = lo + (hi - lo) / 2;
    if (two && !bisect) {
      const double near = inverse_hermite(x_old, z_old, x_new, z_new);
      if (near > lo && near < hi) {
        x = near;
      } else if (hi_known) {
        if (const double ends = inverse_hermite(lo, z_lo, hi, z_hi); ends > lo && ends < hi) x = ends;
      }
    } else {
      // Newton's step from the newest point, where it stays inside the bracket, else the
      // bracket's middle: after a step that did not cut the balance to a quarter, or from
      // lo where hi was not evaluated. Upward, that first step is the secant through lo
      // and the bound at hi (which is at least R a_L^2 there): the film's wall shear that
      // the bound holds is most of R on the thin side.
      double newton = newton_step(x_new, z_new);
      if (!two && k.upward && hi_bound < 0) {
        newton = lo + (hi - lo) * z_lo.scaled / (z_lo.scaled - hi_bound);
      }
      if (newton > lo && newton < hi) x = newton;
    }
    const FilmZone z = zone_at(k, segment(x));
    x_old = x_new;
    z_old = z_new;
    x_new = x;
    z_new = z;
    two = true;
    if (std::abs(z.residual) < std::abs(best.residual)) best = z;
    if (z.residual == 0 || std::abs(best.residual) <= kBalanceTolerance * best.terms) break;
    if (z.residual != z.residual) break;
    // Newton's step from here below 2^-kRootBits of the angle: the root is as near.
    if (std::abs(z.scaled) <= kStepTolerance * x * std::abs(z.scaled_slope)) {
      best = z;
      break;
    }
    bisect = !bisect && !(std::abs(z.residual) < 0.25 * last);
    last = std::abs(z.residual);
    if ((z.residual < 0) == rising) {
      lo = x;
      z_lo = z;
    } else {
      hi = x;
      z_hi = z;
      hi_known = true;
    }
    if (narrow(lo, hi)) break;
  }
  return best;
}

}  // namespace

double slug_body_holdup(double v_m) {
  // (v_m / 8.66)^1.39 as exp(1.39 ln(v_m / 8.66)): a third cheaper than pow.
  return 1 / (1 + std::exp(kGregoryExponent * std::log(v_m / kGregoryVelocity)));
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
  return zone_at(zone_constants(c, s), segment(DELTA));
}

Status film_zone_holdup(const Case& c, const SlugKinematics& s, FilmZone& zone) {
  const ScanTable& t = scan_table();
  const ZoneConstants k = zone_constants(c, s);
  // The scan evaluates the balance at each angle from the thin end until its sign changes.
  // While the balance is negative, a point that balance_negative shows negative is passed
  // with its film side alone (its residual, were it evaluated, would be negative: the same
  // first sign change); where it becomes the bracket's thin end, the solve starts from the
  // other end alone.
  // A film thinner than one the bound shows negative is negative too, where the film runs
  // back there (u_F < 0), the film flux (v_TB - v_LS) H_LS and the gas flux
  // (v_TB - v_GLS)(1 - H_LS) are >= 0, and the thinnest film's velocities are bounded: a
  // thinner film runs back faster (u_F = v_TB - film flux / a_L falls with a_L), under gas
  // that moves faster (u_GF rises as 1 - H_LF grows), so u_GF >= 0 and u_GF - u_F >= 0 hold
  // there too; its wall shear is more negative (|tau_F| rises with |u_F| and as D_F falls,
  // the two laws meeting at their switch) over a larger S_F / A_F, so that the bound
  // tau_F S_F / A_F + delta_rho g sin theta is lower. Such films are passed unseen.
  int first = 0;
  double prev_bound = 0;  // the bound at the previous angle, where it was passed
  if (k.film_flux > 0 && k.gas_flux >= 0 && velocities_bounded(k, t.seg[0])) {
    const FilmSide side = film_side(k, t.seg[kFirstTested]);
    if (side.u_F < 0 && balance_negative(k, t.seg[kFirstTested], side)) {
      first = kFirstTested + 1;
      prev_bound = scaled_bound(k, t.seg[kFirstTested], side);
    }
  }
  FilmZone prev;
  bool prev_known = false;  // prev holds the zone at the previous angle
  for (int i = first; i <= kFilmScanIntervals; ++i) {
    const FilmSide side = film_side(k, t.seg[i]);
    if ((!prev_known || prev.residual < 0) && balance_negative(k, t.seg[i], side)) {
      prev_known = false;
      prev_bound = scaled_bound(k, t.seg[i], side);
      continue;
    }
    const FilmZone next = zone_at(k, t.seg[i], side);
    if (next.residual != next.residual) return Status::FilmZoneNoRoot;
    if (i == 0) {
      prev = next;
      prev_known = true;
      continue;
    }
    if (!prev_known) {
      // The previous angle was passed as negative. Where the sign changes here, the bracket
      // is [angle[i], angle[i - 1]] with the zone at its thin end not evaluated.
      if (!(next.residual >= 0)) {
        prev = next;
        prev_known = true;
        continue;
      }
      zone = next.residual == 0 ? next : solve_bracket(k, t.angle[i], t.angle[i - 1], next, next, false, prev_bound);
      return Status::Ok;
    }
    if (prev.residual == 0) {
      zone = prev;
      return Status::Ok;
    }
    if ((next.residual > 0) != (prev.residual > 0) || next.residual == 0) {
      // The angle falls from t.angle[i - 1] to t.angle[i]: the bracket is [angle[i], angle[i - 1]].
      zone = solve_bracket(k, t.angle[i], t.angle[i - 1], next, prev, true, 0);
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
