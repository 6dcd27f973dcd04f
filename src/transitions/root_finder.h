// Bisection root finder for the transition criteria, and the grid helper of curve C.
#pragma once

#include <cstdint>

namespace regmap {

// The search interval of the angle in map tracing and classification: 0.01 rad away from
// the degenerate full pipe (0) and empty pipe (PI). The map's solves end when the bracket
// is no wider than kAngleTolerance.
inline constexpr double kAngleMargin = 0.01;
inline constexpr double kAngleTolerance = 1e-6;

// A transition criterion: a function of the interface angle (passed by reference, only
// read) with side effects on the flow model state, returning a residual that is zero on
// the transition.
using Criterion = double (*)(const double& angle);

// Working storage of SV, kept between calls and overwritten by each call; one per thread,
// like the flow model record. The criterion is always called with a reference to one of
// these values.
struct RootFinderStorage {
  double xa = 0;  // lower end of the bracket
  double xb = 0;  // upper end of the bracket
  double fa = 0;  // f(xa)
  double xm = 0;  // current midpoint
  double fm = 0;  // f(xm)
  double fb = 0;  // f(xb): f(b) at the start, then the fm that moved xb; only kept, so
                  // that the end of a solve can tell whether its bracket holds a sign change
};
extern thread_local constinit RootFinderStorage sv_storage;

// SV: bisection with an absolute tolerance eps on the argument.
//   xa = a, xb = b; fa = f(xa); f(xb) is evaluated once and takes no part in the search
//   (its value is kept in fb for SV_sign_change);
//   repeat: xm = (xb + xa)/2, fm = f(xm); if fm fa > 0 then xa = xm, fa = fm else xb = xm;
//   until |xb - xa| <= eps; return xm, the last point evaluated.
// No sign test at the start and no failure result: without a sign change the result lies
// near one end. On [0.01, PI - 0.01] with eps = 1e-6 a solve takes 22 passes, 24 calls of f.
// The search also ends when the bracket can no longer be halved in double precision (a
// tolerance at or below the spacing of doubles, or not positive), so it always returns.
double SV(Criterion f, const double& a, const double& b, const double& eps);

// Whether the last SV on this thread ended on a sign change of its criterion: fa fb <= 0
// over the final bracket [xa, xb]. fa keeps the sign of f(a) through the search (xa moves
// only to a midpoint of the same sign) and xb moves only to a midpoint where fm fa <= 0, so
// this is false exactly when xb never moved: f(a), f(b) and every midpoint have the same
// sign, and the result stands within eps of b, an end of the interval, not at a root. Also false when a value was NaN.
bool SV_sign_change();

// INTHL: x truncated toward zero, minus 1 when x < 0. The largest integer not above x,
// except for negative whole numbers: INTHL(-2.0) = -3. Saturates at the int32 range; NaN
// gives the minimum.
std::int32_t INTHL(const double& x);

}  // namespace regmap
