#include "transitions/classification.h"

#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>

#include "model/conversions.h"
#include "model/flow_state.h"
#include "model/geometry.h"
#include "model/groups.h"
#include "model/regime.h"
#include "transitions/regime_iteration.h"

namespace regmap {

namespace {

// The tracer's search interval for the angle, 0.01 rad away from the full pipe (0) and
// the empty pipe (PI).
constexpr double kAngleMargin = 0.01;

// The root of a bracket is solved to a relative width of 2^-42 (about 2.3e-13 rad near
// DELTA = 1), far below the tracer's 1e-6, so the classification of a point never hinges
// on the solver's tolerance.
constexpr int kRootBits = 42;
constexpr std::uintmax_t kMaxSolverEvaluations = 60;

// AAV and BBV at the scan angles under both laws of each phase, computed once by GEOM, AA
// and BB themselves: a table value is bit for bit what the routines give at that angle,
// so the signs of the scan and of the bracket's ends agree with the balance evaluated by
// the routines. The groups depend on the angle and the friction exponents alone, not on
// the fluids, so one table serves every point and every thread.
struct ScanTable {
  double angle[kScanIntervals + 1];
  double AAV[2][kScanIntervals + 1];  // [ITURBL]: 0 laminar, 1 turbulent
  double BBV[2][kScanIntervals + 1];  // [ITURBG]
};

ScanTable build_scan_table() {
  const FlowModelState saved = fm;
  ScanTable t;
  fm.PI = 4 * std::atan(1.0);
  const double a = kAngleMargin;
  const double b = fm.PI - kAngleMargin;
  for (int i = 0; i <= kScanIntervals; ++i) {
    t.angle[i] = i == kScanIntervals ? b : a + (b - a) * i / kScanIntervals;
    fm.DELTA = t.angle[i];
    GEOM();
    for (int turbulent = 0; turbulent < 2; ++turbulent) {
      fm.NL = turbulent ? kTurbulentN : kLaminarN;
      fm.NG = turbulent ? kTurbulentN : kLaminarN;
      AA();
      BB();
      t.AAV[turbulent][i] = fm.AAV;
      t.BBV[turbulent][i] = fm.BBV;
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

void set_turbulent_laws() {
  fm.CL = kTurbulentC;
  fm.CG = kTurbulentC;
  fm.NL = kTurbulentN;
  fm.NG = kTurbulentN;
  fm.ITURBL = 1;
  fm.ITURBG = 1;
}

FrictionLaw law(std::int32_t iturb) {
  return iturb == 1 ? FrictionLaw::Turbulent : FrictionLaw::Laminar;
}

bool all_finite(const Classification& c) {
  for (double v : {c.hl_over_d, c.DELTA, c.X, c.Y, c.F, c.F_threshold, c.K, c.K_threshold,
                   c.T, c.T_threshold}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

int balance_roots(double& largest) {
  const ScanTable& t = scan_table();
  const double* AAV = t.AAV[fm.ITURBL == 1 ? 1 : 0];
  const double* BBV = t.BBV[fm.ITURBG == 1 ? 1 : 0];
  const double XL = fm.XL;
  const double XG = fm.XG;
  const double W = 4 * fm.GSINB;

  int roots = 0;
  int last = -1;  // the interval [angle[last], angle[last + 1]] of the largest root
  double g_prev = AAV[0] * XL - BBV[0] * XG - W;
  if (std::isnan(g_prev)) return 0;
  for (int i = 1; i <= kScanIntervals; ++i) {
    const double g = AAV[i] * XL - BBV[i] * XG - W;
    if (std::isnan(g)) return 0;
    if ((g > 0) != (g_prev > 0)) {
      ++roots;
      last = i - 1;
    }
    g_prev = g;
  }
  if (roots == 0) return 0;

  const double lo = t.angle[last];
  const double hi = t.angle[last + 1];
  const double g_lo = AAV[last] * XL - BBV[last] * XG - W;
  const double g_hi = AAV[last + 1] * XL - BBV[last + 1] * XG - W;
  std::uintmax_t evaluations = kMaxSolverEvaluations;
  const auto bracket = boost::math::tools::toms748_solve(
      balance, lo, hi, g_lo, g_hi, boost::math::tools::eps_tolerance<double>(kRootBits),
      evaluations);
  largest = bracket.first + (bracket.second - bracket.first) / 2;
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
        balance(angle);
        return true;
      },
      [] { return CHREGM(); });

  c.gas_law = law(fm.ITURBG);
  c.liquid_law = law(fm.ITURBL);
  c.roots = roots;
  if (outcome == RegimeOutcome::NoValue) return c;
  c.regime_capped = outcome == RegimeOutcome::Capped;
  // After a capped iteration CHREGM has switched the laws once more: one more solve under
  // the laws it left, so that the gradients, the angle, the groups and the reported laws
  // belong together.
  if (c.regime_capped) {
    JGXG();
    JLXL();
    double angle = 0;
    c.roots = balance_roots(angle);
    if (c.roots == 0) return c;
    balance(angle);
    c.gas_law = law(fm.ITURBG);
    c.liquid_law = law(fm.ITURBL);
  }

  // The groups of the decisions at the equilibrium angle (GEOM, AA and BB are current).
  JGFR2();
  CC();
  DD();
  EE();

  c.DELTA = fm.DELTA;
  c.hl_over_d = (1 + fm.COSD) / 2;
  c.X = std::sqrt(fm.XL / fm.XG);
  c.Y = fm.GSINB / fm.XG;
  c.F = std::sqrt(fm.FR2);
  c.F_threshold = 1 / std::sqrt(fm.CCV);
  c.K = std::sqrt(fm.FR2 * fm.REL);
  c.K_threshold = std::sqrt(fm.EEV);
  c.T = std::sqrt(fm.XL * fm.DIAM / fm.GCOSBD);
  c.T_threshold = std::sqrt(fm.DDV);
  if (!all_finite(c)) return c;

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
