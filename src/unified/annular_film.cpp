#include "unified/annular_film.h"

#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

namespace regmap::unified {

namespace {

// Roots are solved to a relative width of 2^-44 of the bracket ends.
constexpr int kRootBits = 44;
constexpr std::uintmax_t kMaxEvaluations = 200;

// The film equation T(H) - Y times H^3 (1 - H)^(5/2), a positive factor on (0, 1):
//   G(H) = H^2 (1 + 75 H) - (X^2 + Y H^3) (1 - H)^(5/2).
// Same sign as T(H) - Y on (0, 1), finite at both ends: G(0) = -X^2 < 0, G(1) = 76 > 0.
double film_residual(double H, double X2, double Y) {
  const double one_minus = 1 - H;
  return H * H * (1 + kWallisFactor * H) -
         (X2 + Y * H * H * H) * (one_minus * one_minus * std::sqrt(one_minus));
}

// G and its slope, for Newton's steps:
//   G'(H) = 2 H + 225 H^2 - 3 Y H^2 (1 - H)^(5/2) + (5/2)(X^2 + Y H^3)(1 - H)^(3/2).
struct ValueSlope {
  double value, slope;
};
ValueSlope film_residual_slope(double H, double X2, double Y) {
  const double one_minus = 1 - H;
  const double root = std::sqrt(one_minus);
  const double p15 = one_minus * root, p25 = one_minus * p15;
  const double load = X2 + Y * H * H * H;
  return {H * H * (1 + kWallisFactor * H) - load * p25,
          2 * H + 3 * kWallisFactor * H * H - 3 * Y * H * H * p25 + 2.5 * load * p15};
}

// psi(H) = H^4 T'(H) - 3 X^2 = H^2 (187.5 H^2 + 3.5 H - 1) (1 - H)^(-7/2).
double psi(double H) {
  const double one_minus = 1 - H;
  return H * H * (187.5 * H * H + 3.5 * H - 1) /
         (one_minus * one_minus * one_minus * std::sqrt(one_minus));
}

// The cubic c(H) = -93.75 H^3 + 751.75 H^2 + 9 H - 2 of psi'(H) = H (1 - H)^(-9/2) c(H).
double psi_slope_cubic(double H) { return ((-93.75 * H + 751.75) * H + 9) * H - 2; }

// psi and psi'.
ValueSlope psi_slope(double H) {
  const double one_minus = 1 - H;
  const double p45 = one_minus * one_minus * one_minus * std::sqrt(one_minus) * one_minus;
  return {psi(H), H * psi_slope_cubic(H) / p45};
}

// The root of f on [lo, hi], where f(lo) and f(hi) differ in sign (or one is 0). Should
// rounding leave both ends of one sign (a root at an end, within rounding), the end
// nearer to 0 is the root: TOMS 748 is never called without a bracket (it would throw).
template <class F>
double solve(F f, double lo, double hi, double f_lo, double f_hi) {
  if (f_lo == 0) return lo;
  if (f_hi == 0) return hi;
  if ((f_lo > 0) == (f_hi > 0)) return std::abs(f_lo) <= std::abs(f_hi) ? lo : hi;
  std::uintmax_t evaluations = kMaxEvaluations;
  const auto bracket = boost::math::tools::toms748_solve(
      f, lo, hi, f_lo, f_hi, boost::math::tools::eps_tolerance<double>(kRootBits), evaluations);
  return bracket.first + (bracket.second - bracket.first) / 2;
}

// The root of G on (lo, hi), where G(lo) < 0 < G(hi) and G has one root there, from a
// narrower bracket found first: from the guess, steps by factors of 2 (towards hi while G
// stays negative, towards lo while it stays positive) until the sign changes, then TOMS
// 748 on that factor-2 bracket. The same root as TOMS 748 on (lo, hi), in about half the
// evaluations where the guess is near it (each step costs one evaluation of G, cheaper
// than an iteration of TOMS 748).
template <class F>
double solve_from_guess(F G, double lo, double hi, double f_lo, double f_hi, double guess) {
  if (!(guess > lo && guess < hi)) return solve(G, lo, hi, f_lo, f_hi);
  double a = lo, b = hi, fa = f_lo, fb = f_hi;
  double h = guess;
  double fh = G(h);
  if (fh < 0) {
    for (;;) {
      a = h;
      fa = fh;
      const double next = 2 * h;
      if (!(next < hi)) break;
      h = next;
      fh = G(h);
      if (fh >= 0) {
        b = h;
        fb = fh;
        break;
      }
    }
  } else {
    for (;;) {
      b = h;
      fb = fh;
      const double next = h / 2;
      if (!(next > lo)) break;
      h = next;
      fh = G(h);
      if (fh <= 0) {
        a = h;
        fa = fh;
        break;
      }
    }
  }
  return solve(G, a, b, fa, fb);
}

// The root of f on [lo, hi], where f(lo) and f(hi) differ in sign (or one is 0), by
// Newton's steps with f's slope (fd gives both) from the guess, each kept inside the
// bracket that the signs of the values narrow; a step that would leave it, or a value that
// did not fall to half of the last, is replaced by the bracket's middle. It stops when a
// step is at most 2^-kRootBits of the point, or the bracket as narrow as TOMS 748's: the
// root to the same width or better, where the values and slopes near it are smooth (G and
// psi are, on each of their stretches), in about 4 evaluations from a guess near it.
template <class FD>
double newton_solve(FD fd, double lo, double hi, double f_lo, double f_hi, double guess) {
  if (f_lo == 0) return lo;
  if (f_hi == 0) return hi;
  if ((f_lo > 0) == (f_hi > 0)) return std::abs(f_lo) <= std::abs(f_hi) ? lo : hi;
  const bool rising = f_lo < 0;
  const double width = std::ldexp(1.0, 1 - kRootBits);
  double x = guess > lo && guess < hi ? guess : lo + (hi - lo) / 2;
  double last = std::numeric_limits<double>::infinity();
  for (std::uintmax_t n = 0; n < kMaxEvaluations; ++n) {
    const ValueSlope v = fd(x);
    if (v.value == 0 || v.value != v.value) return x;
    if ((v.value < 0) == rising) {
      lo = x;
    } else {
      hi = x;
    }
    const double step = v.value / v.slope;
    double next = x - step;
    if (std::abs(step) <= width * std::abs(x)) return next > lo && next < hi ? next : x;
    if (!(next > lo && next < hi) || !(std::abs(v.value) <= 0.5 * last)) next = lo + (hi - lo) / 2;
    last = std::abs(v.value);
    if (hi - lo <= width * std::fmin(std::abs(lo), std::abs(hi))) return lo + (hi - lo) / 2;
    x = next;
  }
  return x;
}

// The minimum of psi on (0, 1): psi'(H) = H (1 - H)^(-9/2) c(H) with
// c(H) = -93.75 H^3 + 751.75 H^2 + 9 H - 2, rising on [0, 1] (c' > 0 there), c(0) < 0 <
// c(1): one root, H_m (about 0.046), where psi falls before and rises after. psi vanishes
// again at the positive root of 187.5 H^2 + 3.5 H - 1 (about 0.064) and is positive at
// H_up = 0.1 (about 0.018), where a bracket above the minimum can end.
struct PsiMinimum {
  double H_m;
  double psi_m;
  double H_up;
};

PsiMinimum psi_minimum() {
  PsiMinimum m;
  m.H_m = solve(psi_slope_cubic, 0.0, 1.0, psi_slope_cubic(0.0), psi_slope_cubic(1.0));
  m.psi_m = psi(m.H_m);
  m.H_up = 0.1;
  return m;
}

// The smallest root of the film equation, each stretch solved by TOMS 748 (Newton false)
// or by Newton's steps with the slopes (Newton true). With Newton, roots is not counted
// where the root lies on the first stretch (H2 is not needed): it is left at 1 there.
template <bool Newton>
double smallest_film_root(double X2, double Y, int& roots) {
  roots = 0;
  if (!(std::isfinite(X2) && std::isfinite(Y) && X2 > 0)) return 0;
  static const PsiMinimum m = psi_minimum();
  const auto G = [X2, Y](double H) { return film_residual(H, X2, Y); };
  const auto GD = [X2, Y](double H) { return film_residual_slope(H, X2, Y); };

  // T' = (psi + 3 X^2) / H^4 >= 0 everywhere: T rises on (0, 1), one root.
  const double level = -3 * X2;
  if (!(m.psi_m < level)) {
    roots = 1;
    // A thin film carries the liquid where H^2 (1 + 75 H) ~ X^2: H ~ X is the guess.
    const double guess = std::fmin(std::sqrt(X2), 0.5);
    if constexpr (Newton) return newton_solve(GD, 0.0, 1.0, G(0.0), G(1.0), guess);
    return solve_from_guess(G, 0.0, 1.0, G(0.0), G(1.0), guess);
  }
  // T rises on (0, H1], falls on [H1, H2], rises on [H2, 1): psi = -3 X^2 at H1 in
  // (0, H_m) and at H2 in (H_m, H_up), psi being monotonic on each.
  const auto P = [level](double H) { return psi(H) - level; };
  if constexpr (Newton) {
    // psi ~ -H^2 for a thin film: H1 ~ (3 X^2)^1/2. H2 lies below psi's zero (about 0.064).
    const auto PD = [level](double H) {
      const ValueSlope v = psi_slope(H);
      return ValueSlope{v.value - level, v.slope};
    };
    const double H1 = newton_solve(PD, 0.0, m.H_m, P(0.0), P(m.H_m), std::sqrt(-level));
    const double G1 = G(H1);
    // The smallest root: on the first rising stretch when T reaches Y there, else on the
    // last one (T(H2) <= T(H1) < Y).
    if (G1 >= 0) {
      roots = 1;
      return newton_solve(GD, 0.0, H1, G(0.0), G1, std::fmin(std::sqrt(X2), H1 / 2));
    }
    const double H2 = newton_solve(PD, m.H_m, m.H_up, P(m.H_m), P(m.H_up), 0.06);
    const double G2 = G(H2);
    roots = 1;
    const double guess = std::fmin(std::fmax(std::sqrt(X2), 2 * H2), 0.5);
    return newton_solve(GD, H2, 1.0, G2, G(1.0), guess);
  } else {
    const double H1 = solve(P, 0.0, m.H_m, P(0.0), P(m.H_m));
    const double H2 = solve(P, m.H_m, m.H_up, P(m.H_m), P(m.H_up));
    const double G1 = G(H1);
    const double G2 = G(H2);
    roots = 1 + (G1 >= 0 && G2 <= 0 ? 1 : 0) + (G1 > 0 && G2 < 0 ? 1 : 0);
    // The smallest root: on the first rising stretch when T reaches Y there, else on the
    // last one (T(H2) <= T(H1) < Y).
    if (G1 >= 0) return solve(G, 0.0, H1, G(0.0), G1);
    const double guess = std::fmin(std::fmax(std::sqrt(X2), 2 * H2), 0.5);
    return solve_from_guess(G, H2, 1.0, G2, G(1.0), guess);
  }
}

}  // namespace

double film_equation_right_side(double H, double X2) {
  return (1 + kWallisFactor * H) / (std::pow(1 - H, 2.5) * H) - X2 / (H * H * H);
}

double film_holdup(double X2, double Y, int& roots) { return smallest_film_root<false>(X2, Y, roots); }

double film_holdup_newton(double X2, double Y) {
  int roots = 0;
  const double H = smallest_film_root<true>(X2, Y, roots);
  return roots == 0 ? std::numeric_limits<double>::quiet_NaN() : H;
}

AnnularFilm film_state(double X2, double Y) {
  AnnularFilm r;
  r.X2 = X2;
  r.Y = Y;
  r.H = film_holdup(X2, Y, r.roots);
  if (r.roots == 0) return r;  // no film for X2, Y that are not finite, or X2 <= 0
  const double H = r.H;
  if (H >= kUnstableHoldup) {
    r.unstable = true;
  } else {
    r.instability_threshold = (2 - 1.5 * H) * X2 / (H * H * H * (1 - 1.5 * H));
    r.unstable = Y >= r.instability_threshold;
  }
  r.blocked = H >= kBlockingHoldup;
  return r;
}

FilmGroups film_groups(const Conditions& k, double jg, double jl) {
  FilmGroups g;
  g.liquid_gradient = superficial_gradient(k.rho_l, k.mu_l, jl, k.D);
  g.gas_gradient = superficial_gradient(k.rho_g, k.mu_g, jg, k.D);
  g.X2 = g.liquid_gradient / g.gas_gradient;
  g.Y = k.delta_rho * k.g * k.sin_theta / g.gas_gradient;
  return g;
}

AnnularFilm annular_film(const Conditions& k, double jg, double jl) {
  const FilmGroups g = film_groups(k, jg, jl);
  AnnularFilm r = film_state(g.X2, g.Y);
  r.liquid_gradient = g.liquid_gradient;
  r.gas_gradient = g.gas_gradient;
  return r;
}

}  // namespace regmap::unified
