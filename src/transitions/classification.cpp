#include "transitions/classification.h"

#include <algorithm>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/conversions.h"
#include "model/flow_state.h"
#include "model/geometry.h"
#include "model/groups.h"
#include "model/regime.h"
#include "model/setup.h"
#include "transitions/friction_law.h"
#include "transitions/regime_iteration.h"
#include "transitions/root_finder.h"

namespace regmap {

namespace {

// The root of a bracket is solved to a relative width of 2^-42 (about 2.3e-13 rad near
// DELTA = 1), far below the tracer's 1e-6, so the classification of a point never hinges
// on the solver's tolerance.
constexpr int kRootBits = 42;
constexpr std::uintmax_t kMaxSolverEvaluations = 60;
// The half-width of the bracket tried around the interpolated guess. On the 100,000 points
// of a 250 x 400 grid of the default case 78 % of the guesses are that close, and on
// 120,000 points of three slopes the root of the line through the two ends lies within
// 4e-11 rad of the TOMS 748 root (the tracer solves to 1e-6).
constexpr double kGuessHalfWidth = 1e-6;

// AAV and BBV at the scan angles under both laws of each phase, computed once by GEOM, AA
// and BB themselves: a table value is bit for bit what the routines give at that angle,
// so the signs of the scan and of the bracket's ends agree with the balance evaluated by
// the routines. The groups depend on the angle and the friction exponents alone, not on
// the fluids, so one table serves every point and every thread.
//
// The entries are grouped in blocks of kScanBlock; for each block the table keeps the least
// and the greatest AAV and BBV of its entries. Since a rounded product and a rounded
// difference are monotone in each operand, for XL, XG >= 0 the balance at every entry of a
// block lies between (least AAV) XL - (greatest BBV) XG - 4 GSINB and (greatest AAV) XL -
// (least BBV) XG - 4 GSINB, each evaluated in that order. A block whose bounds share a
// sign has that sign at every entry and is passed over; only the blocks where the sign
// may change are scanned entry by entry, so the scan finds exactly the sign changes of a
// scan of every entry, at a fraction of the cost.
struct ScanTable {
  double angle[kScanIntervals + 1];
  double AAV[2][kScanIntervals + 1];  // [ITURBL]: 0 laminar, 1 turbulent
  double BBV[2][kScanIntervals + 1];  // [ITURBG]
  double AAV_min[2][kScanBlocks], AAV_max[2][kScanBlocks];
  double BBV_min[2][kScanBlocks], BBV_max[2][kScanBlocks];
};

ScanTable build_scan_table() {
  const FlowModelState saved = fm;
  ScanTable t;
  fm.PI = 4 * std::atan(1.0);
  for (int i = 0; i <= kScanIntervals; ++i) {
    t.angle[i] = scan_angle(i);
    fm.DELTA = t.angle[i];
    GEOM();
    for (int turbulent = 0; turbulent < 2; ++turbulent) {
      set_phase_law(Phase::Liquid, turbulent == 1);
      set_phase_law(Phase::Gas, turbulent == 1);
      AA();
      BB();
      t.AAV[turbulent][i] = fm.AAV;
      t.BBV[turbulent][i] = fm.BBV;
    }
  }
  for (int law = 0; law < 2; ++law) {
    for (int k = 0; k < kScanBlocks; ++k) {
      double a_min = t.AAV[law][scan_block_begin(k)], a_max = a_min;
      double b_min = t.BBV[law][scan_block_begin(k)], b_max = b_min;
      for (int i = scan_block_begin(k) + 1; i < scan_block_end(k); ++i) {
        a_min = std::min(a_min, t.AAV[law][i]);
        a_max = std::max(a_max, t.AAV[law][i]);
        b_min = std::min(b_min, t.BBV[law][i]);
        b_max = std::max(b_max, t.BBV[law][i]);
      }
      t.AAV_min[law][k] = a_min;
      t.AAV_max[law][k] = a_max;
      t.BBV_min[law][k] = b_min;
      t.BBV_max[law][k] = b_max;
    }
  }
  fm = saved;
  return t;
}

const ScanTable& scan_table() {
  static const ScanTable table = build_scan_table();
  return table;
}

// The residual of the momentum balance at the angle, through the model's routines; leaves
// the geometry, AAV and BBV of the angle in `fm`.
double balance(double angle) {
  fm.DELTA = angle;
  GEOM();
  AA();
  BB();
  return fm.AAV * fm.XL - fm.BBV * fm.XG - 4 * fm.GSINB;
}

// The equilibrium of one set of friction laws, for the point's JG and JL in `fm`: puts the
// phases on the laws, computes XG and XL under them and solves the balance. Returns the
// number of roots found; with a root, leaves `fm` in the state of the largest root (the
// thinnest liquid layer).
int solve_under_laws(bool gas_turbulent, bool liquid_turbulent) {
  set_phase_law(Phase::Gas, gas_turbulent);
  set_phase_law(Phase::Liquid, liquid_turbulent);
  JGXG();
  JLXL();
  double angle = 0;
  const int roots = balance_roots(angle);
  if (roots > 0 && fm.DELTA != angle) balance(angle);
  return roots;
}

// Where the regime iteration meets a set of laws whose balance has no root, the layer may
// still have an equilibrium under other laws. The typical case is a trickle of liquid: from
// both turbulent, the Blasius-type law (f = 0.046 Re^-0.2) gives the thin layer so little
// wall friction that no level on the interval holds the gas shear (or gravity downhill),
// while at the level where the laminar law (f = 16/Re) balances it the layer's Reynolds
// number is far below 1502, so the laminar law is the one CHREGM selects there. The
// iteration never tries it, because a pass without a root ends it.
// Here every combination of the two laws is solved, in the order gas, liquid: TT, TL, LT,
// LL. A combination counts only when it is self-consistent: CHREGM at its equilibrium
// selects the same two laws. Of those, the thinnest liquid layer (the largest angle) is
// kept, as the largest root is kept within one combination; an exact tie keeps the earlier
// one in that order. Returns the roots of the kept combination, 0 when none is
// self-consistent; leaves `fm` in the state of the kept equilibrium.
int self_consistent_laws() {
  const FlowModelState start = fm;
  FlowModelState kept;
  int kept_roots = 0;
  for (const bool gas_turbulent : {true, false}) {
    for (const bool liquid_turbulent : {true, false}) {
      fm = start;
      const int roots = solve_under_laws(gas_turbulent, liquid_turbulent);
      if (roots == 0 || CHREGM()) continue;
      if (kept_roots == 0 || fm.DELTA > kept.DELTA) {
        kept = fm;
        kept_roots = roots;
      }
    }
  }
  fm = kept_roots > 0 ? kept : start;
  return kept_roots;
}

bool all_finite(const Classification& c) {
  for (double v : {c.stratified.hl_over_d, c.stratified.DELTA, c.stratified.X, c.stratified.Y, c.stratified.F, c.stratified.F_threshold, c.stratified.K, c.stratified.K_threshold,
                   c.stratified.T, c.stratified.T_threshold}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

double scan_angle(int i) {
  const double a = kAngleMargin;
  const double b = 4 * std::atan(1.0) - kAngleMargin;
  return i == kScanIntervals ? b : a + (b - a) * i / kScanIntervals;
}

int balance_roots(double& largest) {
  const ScanTable& t = scan_table();
  const int liquid = fm.ITURBL == 1 ? 1 : 0;
  const int gas = fm.ITURBG == 1 ? 1 : 0;
  const double* AAV = t.AAV[liquid];
  const double* BBV = t.BBV[gas];
  const double XL = fm.XL;
  const double XG = fm.XG;
  const double W = 4 * fm.GSINB;
  // The balance at table entry i, bit for bit the value of balance(angle[i]).
  const auto g = [&](int i) { return AAV[i] * XL - BBV[i] * XG - W; };
  if (!(XL >= 0 && XG >= 0)) return 0;  // not finite, or not a point of positive velocities

  int roots = 0;
  int last = -1;  // the interval [angle[last], angle[last + 1]] of the largest root
  bool not_a_number = false;
  bool positive = g(0) > 0;  // the sign of the last entry passed
  // A stretch from entry `first` on whose bounds share a sign has that sign at every
  // entry: a change can only come at its first entry. Returns false when the bounds leave
  // the sign open.
  const auto one_sign = [&](double upper, double lower, int first) {
    not_a_number |= upper != upper || lower != lower;
    if (!(lower > 0) && upper > 0) return false;
    const bool p = lower > 0;
    if (p != positive && first > 0) {
      ++roots;
      last = first - 1;
    }
    positive = p;
    return true;
  };
  for (int k = 0; k < kScanBlocks; ++k) {
    if (one_sign(t.AAV_max[liquid][k] * XL - t.BBV_min[gas][k] * XG - W,
                 t.AAV_min[liquid][k] * XL - t.BBV_max[gas][k] * XG - W, scan_block_begin(k))) {
      continue;
    }
    for (int i = scan_block_begin(k); i < scan_block_end(k); ++i) {
      const double v = g(i);
      not_a_number |= v != v;
      const bool p = v > 0;
      if (p != positive && i > 0) {
        ++roots;
        last = i - 1;
      }
      positive = p;
    }
  }
  if (not_a_number || roots == 0) return 0;

  double lo = t.angle[last];
  double hi = t.angle[last + 1];
  double g_lo = g(last);
  double g_hi = g(last + 1);
  // No angle of an earlier evaluation (perhaps under other laws) may pass for the last one.
  fm.DELTA = std::numeric_limits<double>::quiet_NaN();
  // A close guess first: the root of the cubic through the four table values around the
  // bracket, as an inverse interpolation where they rise or fall strictly. Two evaluations
  // kGuessHalfWidth either side of it usually bracket the root; the root of the line
  // through them is then the answer, and one evaluation there gives the state: three
  // evaluations where TOMS 748 on the table's bracket takes four to five (3.7 on average
  // against 4.6). Otherwise the two evaluations narrow the bracket for TOMS 748.
  if (last >= 1 && last + 2 <= kScanIntervals && g_lo != 0 && g_hi != 0) {
    const double y[4] = {g(last - 1), g_lo, g_hi, g(last + 2)};
    const double x[4] = {t.angle[last - 1], lo, hi, t.angle[last + 2]};
    const bool rising = y[0] < y[1] && y[1] < y[2] && y[2] < y[3];
    const bool falling = y[0] > y[1] && y[1] > y[2] && y[2] > y[3];
    if (rising || falling) {
      double guess = 0;
      for (int a = 0; a < 4; ++a) {
        double term = x[a];
        for (int b = 0; b < 4; ++b) {
          if (b != a) term *= (0 - y[b]) / (y[a] - y[b]);
        }
        guess += term;
      }
      const double x1 = guess - kGuessHalfWidth, x2 = guess + kGuessHalfWidth;
      if (x1 > lo && x2 < hi) {
        const double g1 = balance(x1);
        const double g2 = balance(x2);
        if ((g1 > 0) != (g2 > 0) && g1 != 0 && g2 != 0) {
          const double root = x1 - g1 * (x2 - x1) / (g2 - g1);
          largest = root;
          balance(root);
          return roots;
        }
        // Narrow the bracket with what the two evaluations say.
        for (const auto& [xi, gi] : {std::pair{x1, g1}, std::pair{x2, g2}}) {
          if (gi == 0) {
            largest = xi;
            balance(xi);
            return roots;
          }
          if ((gi > 0) == (g_lo > 0)) {
            if (xi > lo) lo = xi, g_lo = gi;
          } else if (xi < hi) {
            hi = xi, g_hi = gi;
          }
        }
      }
    }
  }
  std::uintmax_t evaluations = kMaxSolverEvaluations;
  const auto bracket = boost::math::tools::toms748_solve(
      balance, lo, hi, g_lo, g_hi, boost::math::tools::eps_tolerance<double>(kRootBits),
      evaluations);
  // The end of the final bracket at which the balance was evaluated last (fm.DELTA) when
  // it is one of them, so that the state needs no further evaluation; otherwise its middle.
  if (fm.DELTA == bracket.first || fm.DELTA == bracket.second) {
    largest = fm.DELTA;
  } else {
    largest = bracket.first + (bracket.second - bracket.first) / 2;
  }
  return roots;
}

Classification classify_point(double JG, double JL) {
  Classification c;
  fm.JG = JG;
  fm.JL = JL;
  set_turbulent_laws();

  int roots = 0;
  const RegimeOutcome outcome = iterate_regime(
      [&roots] {
        JGXG();
        JLXL();
        double angle = 0;
        roots = balance_roots(angle);
        if (roots == 0) return false;
        // The state of the equilibrium angle for CHREGM and the decisions.
        if (fm.DELTA != angle) balance(angle);
        return true;
      },
      [] { return CHREGM(); });

  c.stratified.roots = roots;
  c.stratified.regime_capped = outcome == RegimeOutcome::Capped;
  // After a capped iteration CHREGM has switched the laws once more: one more solve under
  // the laws it left, so that the gradients, the angle, the groups and the reported laws
  // belong together.
  if (c.stratified.regime_capped) {
    JGXG();
    JLXL();
    double angle = 0;
    c.stratified.roots = balance_roots(angle);
    if (c.stratified.roots > 0 && fm.DELTA != angle) balance(angle);
  }
  if (outcome == RegimeOutcome::NoValue || c.stratified.roots == 0) {
    // A set of laws without a root: the self-consistent laws, if any, decide.
    const FlowModelState failed = fm;
    c.stratified.roots = self_consistent_laws();
    if (c.stratified.roots > 0) c.stratified.regime_capped = false;
    if (c.stratified.roots == 0) {
      // No equilibrium under any self-consistent laws; the laws of the pass that found
      // no root are reported, as the iteration left them.
      fm = failed;
      c.stratified.gas_law = friction_law(fm.ITURBG);
      c.stratified.liquid_law = friction_law(fm.ITURBL);
      return c;
    }
  }
  c.stratified.gas_law = friction_law(fm.ITURBG);
  c.stratified.liquid_law = friction_law(fm.ITURBL);

  // The groups of the decisions at the equilibrium angle (GEOM, AA and BB are current).
  JGFR2();
  CC();
  DD();
  EE();

  c.stratified.DELTA = fm.DELTA;
  c.stratified.hl_over_d = (1 + fm.COSD) / 2;
  c.stratified.X = std::sqrt(fm.XL / fm.XG);
  c.stratified.Y = fm.GSINB / fm.XG;
  c.stratified.F = std::sqrt(fm.FR2);
  c.stratified.F_threshold = 1 / std::sqrt(fm.CCV);
  c.stratified.K = std::sqrt(fm.FR2 * fm.REL);
  c.stratified.K_threshold = std::sqrt(fm.EEV);
  c.stratified.T = std::sqrt(fm.XL * fm.DIAM / fm.GCOSBD);
  c.stratified.T_threshold = std::sqrt(fm.DDV);
  if (!all_finite(c)) {
    // The model overflows at the point: no regime and no numbers, only what the solve
    // reached (the laws and the roots).
    Classification none;
    none.status = ClassificationStatus::Overflow;
    none.stratified.gas_law = c.stratified.gas_law;
    none.stratified.liquid_law = c.stratified.liquid_law;
    none.stratified.regime_capped = c.stratified.regime_capped;
    none.stratified.roots = c.stratified.roots;
    return none;
  }

  if (fm.CCV * fm.FR2 - 1 > 0) {
    if (fm.DELTA < fm.PI / 2) {
      c.regime = fm.XL / fm.GCOSBD * fm.DIAM - fm.DDV > 0 ? Regime::DispersedBubble
                                                           : Regime::Intermittent;
    } else {
      c.regime = Regime::Annular;
    }
  } else {
    c.regime = fm.FR2 * fm.REL - fm.EEV > 0 ? Regime::StratifiedWavy : Regime::StratifiedSmooth;
  }
  c.status = ClassificationStatus::Ok;
  return c;
}

}  // namespace regmap
