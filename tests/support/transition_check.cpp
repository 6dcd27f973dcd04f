#include "support/transition_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/conversions.h"
#include "model/flow_state.h"
#include "model/geometry.h"
#include "model/groups.h"
#include "model/regime.h"
#include "support/test_support.h"

namespace regmap::test {

namespace {

// A written velocity has 7 significant digits: it lies within half a unit of the 7th
// digit of the value computed, which is at most 5e-7 of it.
constexpr double kPrintedDigits = 5e-7;
// The tracer's solve stops when the bisection bracket is narrower than 1e-6; over the
// interval [0.01, PI - 0.01] that is after 22 halvings, a bracket of 3.1216 / 2^22 =
// 7.44e-7, and the angle returned lies within that distance of the root. A point on a
// solved curve is therefore off its transition by as much as that angle error moves it.
constexpr double kSolveAngleError = 7.5e-7;

constexpr int kScanSteps = 1000;

double lower_angle() { return 0.01; }
double upper_angle() { return fm.PI - 0.01; }

struct Gradients {
  double XG;
  double XL;
};

// The superficial gradients of the point under the laws in force; the liquid gradient
// takes the sign of JL (JLXL depends on |JL| only).
Gradients gradients(double JG, double JL) {
  fm.JG = JG;
  JGXG();
  fm.JL = std::abs(JL);
  JLXL();
  return {fm.XG, JL < 0 ? -fm.XL : fm.XL};
}

double balance(double delta, const Gradients& g) {
  fm.DELTA = delta;
  GEOM();
  AA();
  BB();
  return fm.AAV * g.XL - fm.BBV * g.XG - 4 * fm.GSINB;
}

// Bisection down to adjacent doubles on a bracket [lo, hi] with a sign change.
double bisect(double lo, double hi, const Gradients& g) {
  double flo = balance(lo, g);
  for (int i = 0; i < 200; ++i) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    const double fmid = balance(mid, g);
    if (fmid == 0) return mid;
    if ((fmid > 0) == (flo > 0)) {
      lo = mid;
      flo = fmid;
    } else {
      hi = mid;
    }
  }
  return lo + (hi - lo) / 2;
}

std::vector<double> roots_of(const Gradients& g) {
  std::vector<double> roots;
  const double a = lower_angle();
  const double b = upper_angle();
  double x0 = a;
  double f0 = balance(x0, g);
  for (int i = 1; i <= kScanSteps; ++i) {
    const double x1 = i == kScanSteps ? b : a + (b - a) * i / kScanSteps;
    const double f1 = balance(x1, g);
    if (f0 == 0) {
      roots.push_back(x0);
    } else if ((f0 < 0 && f1 > 0) || (f0 > 0 && f1 < 0)) {
      roots.push_back(bisect(x0, x1, g));
    }
    x0 = x1;
    f0 = f1;
  }
  if (f0 == 0) roots.push_back(x0);
  return roots;
}

// The root of the momentum balance nearest to `near`, searched first in a small bracket
// around it: the perturbed points lie close to the written one.
double root_near(double JG, double JL, double near) {
  const Gradients g = gradients(JG, JL);
  for (double w = 1e-4; w < 0.1; w *= 4) {
    const double lo = std::max(lower_angle(), near - w);
    const double hi = std::min(upper_angle(), near + w);
    const double flo = balance(lo, g);
    const double fhi = balance(hi, g);
    if (flo == 0) return lo;
    if (fhi == 0) return hi;
    if ((flo < 0) != (fhi < 0)) return bisect(lo, hi, g);
  }
  const std::vector<double> roots = roots_of(g);
  if (roots.empty()) return std::numeric_limits<double>::quiet_NaN();
  return *std::min_element(roots.begin(), roots.end(), [near](double x, double y) {
    return std::abs(x - near) < std::abs(y - near);
  });
}

std::vector<Criterion> criteria_of(PointKind kind) {
  switch (kind) {
    case PointKind::AB: return {Criterion::A, Criterion::B};
    case PointKind::B: return {Criterion::B};
    case PointKind::A: return {Criterion::A};
    case PointKind::BD: return {Criterion::B, Criterion::D};
    case PointKind::D: return {Criterion::D};
    case PointKind::AC: return {Criterion::A, Criterion::C};
    case PointKind::C: return {Criterion::C};
  }
  return {};
}

// The point that the tracer's own computation gives at the angle `delta` for the same
// grid value: on A and D the gas velocity is the grid value and the liquid velocity comes
// from the momentum balance; on C the liquid velocity is the grid value and the gas
// velocity comes from the criterion; at AC both come from the angle. The triple points AB
// and BD and the curve B are set at PI/2 exactly and have no solve.
struct Velocities {
  double JG;
  double JL;
};
bool solved(PointKind kind) {
  return kind == PointKind::A || kind == PointKind::D || kind == PointKind::C ||
         kind == PointKind::AC;
}
Velocities along_curve(PointKind kind, double JG, double JL, double delta) {
  fm.DELTA = delta;
  GEOM();
  if (kind == PointKind::C) {
    fm.JL = JL;
    JLREL();
    EE();
    fm.FR2 = fm.EEV / fm.REL;
    FR2JG();
    return {fm.JG, JL};
  }
  if (kind == PointKind::AC) {
    CC();
    fm.FR2 = 1 / fm.CCV;
    FR2JG();
  } else {
    fm.JG = JG;
  }
  JGXG();
  AA();
  BB();
  XGXL1();
  XLJL();
  return {fm.JG, fm.JL};
}

// Max minus min of the residuals of a criterion over points moved from the written one,
// each with its angle found again next to the written point's.
double spread(Criterion c, const std::vector<Velocities>& moved, double delta, double r0) {
  double lo = r0;
  double hi = r0;
  for (const Velocities& v : moved) {
    const double d = root_near(v.JG, v.JL, delta);
    const double r = criterion_residual(c, v.JG, v.JL, d);
    if (!(r == r)) return std::numeric_limits<double>::infinity();
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  return hi - lo;
}

std::vector<CriterionCheck> check_under_laws(const double fluid[6], const WrittenPoint& p,
                                             bool gas_turbulent, bool liquid_turbulent,
                                             std::string& fault) {
  set_up_check_model(fluid, gas_turbulent, liquid_turbulent);
  const std::vector<double> roots = momentum_balance_roots(p.JG, p.JL);
  if (roots.empty()) {
    fault = "no root of the momentum balance";
    return {};
  }
  const std::vector<Criterion> criteria = criteria_of(p.kind);
  // The angle of the point: PI/2 for the points of B and the triple points on it; on the
  // other curves the root at which the first criterion holds best (an upward slope can
  // give the balance more than one root).
  double delta = roots.front();
  for (double r : roots) {
    if (criteria.front() == Criterion::B) {
      if (std::abs(r - fm.PI / 2) < std::abs(delta - fm.PI / 2)) delta = r;
    } else if (std::abs(criterion_residual(criteria.front(), p.JG, p.JL, r)) <
               std::abs(criterion_residual(criteria.front(), p.JG, p.JL, delta))) {
      delta = r;
    }
  }

  // The written digits: each velocity anywhere within 5e-7 of its value.
  std::vector<Velocities> printed;
  for (double sg : {-1.0, 1.0}) {
    for (double sl : {-1.0, 1.0}) {
      printed.push_back({p.JG * (1 + sg * kPrintedDigits), p.JL * (1 + sl * kPrintedDigits)});
    }
  }
  // The tracer's angle error: the point moved along its own computation by the largest
  // angle error of the solve, as relative changes of the written velocities.
  std::vector<Velocities> angle_moved;
  if (solved(p.kind)) {
    const Velocities at = along_curve(p.kind, p.JG, p.JL, delta);
    for (double s : {-1.0, 1.0}) {
      const Velocities v = along_curve(p.kind, p.JG, p.JL, delta + s * kSolveAngleError);
      angle_moved.push_back({p.JG * (v.JG / at.JG), p.JL * (v.JL / at.JL)});
    }
  }

  std::vector<CriterionCheck> checks;
  for (Criterion c : criteria) {
    CriterionCheck k;
    k.criterion = c;
    k.angle = delta;
    k.residual = criterion_residual(c, p.JG, p.JL, delta);
    k.bound = spread(c, printed, delta, k.residual) + spread(c, angle_moved, delta, k.residual);
    checks.push_back(k);
  }
  return checks;
}

// How far a set of checks is from passing: the largest residual over its bound.
double worst_ratio(const std::vector<CriterionCheck>& checks) {
  if (checks.empty()) return std::numeric_limits<double>::infinity();
  double worst = 0;
  for (const CriterionCheck& k : checks) {
    const double ratio = std::abs(k.residual) / k.bound;
    if (!(ratio == ratio)) return std::numeric_limits<double>::infinity();
    worst = std::max(worst, ratio);
  }
  return worst;
}

}  // namespace

void set_laws(bool gas_turbulent, bool liquid_turbulent) {
  set_phase_law(Phase::Gas, gas_turbulent);
  set_phase_law(Phase::Liquid, liquid_turbulent);
}

const char* criterion_name(Criterion c) {
  switch (c) {
    case Criterion::A: return "A (FR2 CCV - 1)";
    case Criterion::B: return "B (DELTA - PI/2)";
    case Criterion::C: return "C (FR2 REL - EEV)";
    case Criterion::D: return "D (XL DIAM/GCOSBD - DDV)";
  }
  return "?";
}

void set_up_check_model(const double fluid[6], bool gas_turbulent, bool liquid_turbulent) {
  set_up_model(fluid);
  set_laws(gas_turbulent, liquid_turbulent);
}

std::vector<double> momentum_balance_roots(double JG, double JL) {
  return roots_of(gradients(JG, JL));
}

double criterion_residual(Criterion c, double JG, double JL, double delta) {
  fm.DELTA = delta;
  GEOM();
  switch (c) {
    case Criterion::A:
      fm.JG = JG;
      JGFR2();
      CC();
      return fm.FR2 * fm.CCV - 1;
    case Criterion::B:
      return delta - fm.PI / 2;
    case Criterion::D: {
      const Gradients g = gradients(JG, JL);
      fm.DELTA = delta;
      GEOM();
      DD();
      return g.XL * fm.DIAM / fm.GCOSBD - fm.DDV;
    }
    case Criterion::C:
      fm.JG = JG;
      JGFR2();
      fm.JL = JL;
      JLREL();
      EE();
      return fm.FR2 * fm.REL - fm.EEV;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

double criterion_at_grid_value(Criterion c, double grid_value, double delta) {
  fm.DELTA = delta;
  GEOM();
  switch (c) {
    case Criterion::A:
      fm.JG = grid_value;
      JGFR2();
      CC();
      return fm.FR2 * fm.CCV - 1;
    case Criterion::D:
      fm.JG = grid_value;
      JGXG();
      AA();
      BB();
      XGXL1();
      DD();
      return fm.XL * fm.DIAM / fm.GCOSBD - fm.DDV;
    case Criterion::C: {
      fm.JL = grid_value;
      JLXL();
      const double XL = fm.XL;
      EE();
      fm.FR2 = fm.EEV / fm.REL;
      FR2JG();
      JGXG();
      AA();
      BB();
      return (fm.AAV * XL - fm.BBV * fm.XG - 4 * fm.GSINB) / (XL + fm.XG);
    }
    case Criterion::B:
      break;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

bool criterion_changes_sign(Criterion c, double grid_value) {
  const double a = lower_angle();
  const double b = upper_angle();
  double f0 = criterion_at_grid_value(c, grid_value, a);
  for (int i = 1; i <= kScanSteps; ++i) {
    const double x1 = i == kScanSteps ? b : a + (b - a) * i / kScanSteps;
    const double f1 = criterion_at_grid_value(c, grid_value, x1);
    if (f0 == 0 || f1 == 0 || (f0 < 0 && f1 > 0) || (f0 > 0 && f1 < 0)) return true;
    f0 = f1;
  }
  return false;
}

std::vector<CriterionCheck> check_point(const double fluid[6], const WrittenPoint& p,
                                        std::string& fault) {
  if (!p.capped) return check_under_laws(fluid, p, p.gas_turbulent, p.liquid_turbulent, fault);
  // A capped point was computed with the laws before the last switch, which its regime
  // line does not show: keep the pair of laws under which it lies best on its curve.
  std::vector<CriterionCheck> best;
  for (bool gas : {true, false}) {
    for (bool liquid : {true, false}) {
      std::string f;
      std::vector<CriterionCheck> checks = check_under_laws(fluid, p, gas, liquid, f);
      if (worst_ratio(checks) < worst_ratio(best)) best = checks;
    }
  }
  if (best.empty()) fault = "no root of the momentum balance under any laws";
  return best;
}

}  // namespace regmap::test
