#include "transitions/map_tracing.h"

#include <cmath>
#include <optional>

#include "model/conversions.h"
#include "model/flow_state.h"
#include "model/geometry.h"
#include "model/groups.h"
#include "model/regime.h"
#include "transitions/criteria.h"
#include "transitions/grid.h"
#include "transitions/root_finder.h"

namespace regmap {

namespace {


// Which way a curve steps along its grid from its first point.
enum class GridDirection {
  Up,    // the stepped velocity is multiplied by the grid ratio
  Down,  // the stepped velocity is divided by the grid ratio
};

bool finite_pair(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

class Tracer {
 public:
  Tracer(const MapWindow& w, TriplePoints& t, TraceReport& r) : w_(w), t_(t), report_(r) {}

  TraceSummary run() {
    if (triple_point_AB()) {
      summary_.points_B = curve_B();
      summary_.points_A_lower = curve_A_lower();
      summary_.points_A_upper = curve_A_upper();
    } else {
      report_.block_head(CurveName::B, nullptr);
      report_.block_head(CurveName::A_lower, nullptr);
      report_.block_head(CurveName::A_upper, nullptr);
    }
    if (triple_point_BD()) {
      summary_.points_D = curve_D();
    } else {
      report_.block_head(CurveName::D, nullptr);
    }
    if (triple_point_AC()) {
      summary_.points_C = curve_C();
    } else {
      report_.block_head(CurveName::C, nullptr);
    }
    return summary_;
  }

 private:
  // The regime iteration of the tracer, with CHREGM deciding whether a pass is repeated.
  // Each pass starts with no_root_ clear, so the point carries the flag of its last pass
  // only, and a pass without a solve (B, AB, BD) never has it.
  template <class Pass>
  RegimeOutcome iterate_point(Pass pass) {
    return iterate_regime(
        [this, &pass] {
          no_root_ = false;
          return pass();
        },
        [] { return CHREGM(); });
  }

  // The current point of the record, with the friction laws now in force and the outcome
  // of the last solve.
  TracedPoint current_point() const {
    return TracedPoint{fm.JG, fm.JL, fm.ITURBG, fm.ITURBL, no_root_};
  }

  // A solve: the angle of the criterion's root, stored in DELTA. SV evaluates the
  // criterion last at the returned angle, so the state belongs to that angle. Without a
  // sign change on the interval SV returns an end of it; no_root_ records that, and the
  // angle is kept all the same, as the program writes it.
  void solve(Criterion f) {
    const double a = kAngleMargin;
    const double b = fm.PI - kAngleMargin;
    const double eps = kAngleTolerance;
    fm.DELTA = SV(f, a, b, eps);
    no_root_ = !SV_sign_change();
    ++summary_.solves;
  }

  void head(CurveName block, double jg, double jl) {
    const TracedPoint p{jg, jl, fm.ITURBG, fm.ITURBL};
    report_.block_head(block, &p);
  }

  // The window test after a reported point: the JG limits belong to the window, the JL
  // limits do not.
  bool inside_window() const {
    return !(fm.JG < w_.JGMIN || fm.JG > w_.JGMAX || fm.JL <= w_.JLMIN || fm.JL >= w_.JLMAX);
  }

  // Steps a curve: computes each point with `pass` under the regime iteration, reports it
  // and steps the velocity `stepped` by `factor` until the point leaves the window.
  template <class Pass>
  int step_curve(CurveName curve, double& stepped, double factor, GridDirection direction,
                 Pass pass) {
    int points = 0;
    for (;;) {
      const RegimeOutcome o = iterate_point(pass);
      if (o == RegimeOutcome::NoValue) {
        report_.curve_stopped(curve, CurveStopped::PointWithoutValue);
        return points;
      }
      report_.curve_point(curve, o, current_point());
      ++points;
      if (!inside_window()) return points;
      if (points == kMaxCurvePoints) {
        report_.curve_stopped(curve, CurveStopped::PointLimit);
        return points;
      }
      stepped = direction == GridDirection::Down ? stepped / factor : stepped * factor;
    }
  }

  // Grid start: the first grid value R^k of a curve from the triple-point velocity v on
  // ratio r, into `stepped`. When it has none (a ratio of 1 or one so close to 1 that the
  // exponent leaves the integer range), the curve is reported as not traced and its block
  // keeps only its head.
  bool start_curve(CurveName curve, double v, double r, GridStart start, double& stepped) {
    const std::optional<std::int32_t> k = grid_exponent(v, r, start);
    if (!k) {
      report_.curve_not_traced(curve, CurveNotTraced::NoFirstGridPoint);
      return false;
    }
    stepped = integer_power(r, *k);
    return true;
  }

  bool triple_point_AB() {
    const RegimeOutcome o = iterate_point([this] {
      fm.DELTA = fm.PI / 2;
      GEOM();
      AA();
      BB();
      CC();
      fm.FR2 = 1 / fm.CCV;
      FR2JG();
      t_.JGAB = fm.JG;
      JGXG();
      XGXL1();
      XLJL();
      t_.JLAB = fm.JL;
      return fm.JG > 0 && finite_pair(fm.JG, fm.JL);
    });
    if (o == RegimeOutcome::NoValue) {
      report_.triple_point_missing(TriplePointName::AB, MissingTriplePoint::NoValue);
      return false;
    }
    report_.triple_point(TriplePointName::AB, o, current_point());
    head(CurveName::B, t_.JGAB, t_.JLAB);
    return true;
  }

  int curve_B() {
    report_.curve_heading(CurveName::B);
    if (!start_curve(CurveName::B, t_.JGAB, w_.RJG, GridStart::Upward, fm.JG)) return 0;
    // DELTA stays PI/2 with the geometry of the last pass at AB; AA and BB are rerun at
    // every pass so that they belong to the friction laws in force.
    return step_curve(CurveName::B, fm.JG, w_.RJG, GridDirection::Up, [] {
      liquid_from_momentum_balance();
      return finite_pair(fm.JG, fm.JL);
    });
  }

  // The liquid velocity that the momentum balance at the current angle gives for the gas
  // velocity JG, under the friction laws in force.
  static void liquid_from_momentum_balance() {
    AA();
    BB();
    JGXG();
    XGXL1();
    XLJL();
  }

  bool point_on_A() {
    JGFR2();
    solve(TA);
    liquid_from_momentum_balance();
    return finite_pair(fm.JG, fm.JL);
  }

  int curve_A_lower() {
    head(CurveName::A_lower, t_.JGAB, t_.JLAB);
    report_.curve_heading(CurveName::A_lower);
    if (!start_curve(CurveName::A_lower, t_.JGAB, w_.RJG, GridStart::Downward, fm.JG)) {
      return 0;
    }
    return step_curve(CurveName::A_lower, fm.JG, w_.RJG, GridDirection::Down,
                      [this] { return point_on_A(); });
  }

  int curve_A_upper() {
    head(CurveName::A_upper, t_.JGAB, t_.JLAB);
    report_.curve_heading(CurveName::A_upper);
    if (!start_curve(CurveName::A_upper, t_.JGAB, w_.RJG, GridStart::Upward, fm.JG)) {
      return 0;
    }
    return step_curve(CurveName::A_upper, fm.JG, w_.RJG, GridDirection::Up,
                      [this] { return point_on_A(); });
  }

  bool triple_point_BD() {
    fm.DELTA = fm.PI / 2;
    const RegimeOutcome o = iterate_point([this] {
      GEOM();
      DD();
      fm.XL = fm.GCOSBD * fm.DDV / fm.DIAM;
      XLJL();
      t_.JLBD = fm.JL;
      AA();
      BB();
      XLXG1();
      XGJG();
      t_.JGBD = fm.JG;
      return finite_pair(fm.JG, fm.JL);
    });
    if (o == RegimeOutcome::NoValue) {
      // On a steep downward slope 4 GSINB exceeds AAV XL: the gas gradient is negative
      // and has no root under the turbulent gas law. Other causes are overflows of the
      // model.
      report_.triple_point_missing(TriplePointName::BD, fm.XG < 0
                                                            ? MissingTriplePoint::NegativeXG
                                                            : MissingTriplePoint::NoValue);
      return false;
    }
    report_.triple_point(TriplePointName::BD, o, current_point());
    return true;
  }

  int curve_D() {
    report_.curve_heading(CurveName::D);
    // A negative JGBD (the laminar gas law at a steep downward slope) has no logarithm for
    // the grid start, and the placeholder stands for the head of the block.
    if (!(t_.JGBD > 0)) {
      report_.curve_not_traced(CurveName::D, CurveNotTraced::TriplePointJGNotPositive);
      report_.block_head(CurveName::D, nullptr);
      return 0;
    }
    const bool started =
        start_curve(CurveName::D, t_.JGBD, w_.RJG, GridStart::Downward, fm.JG);
    head(CurveName::D, t_.JGBD, t_.JLBD);
    if (!started) return 0;
    return step_curve(CurveName::D, fm.JG, w_.RJG, GridDirection::Down, [this] {
      JGXG();
      solve(TD);
      XLJL();
      return finite_pair(fm.JG, fm.JL);
    });
  }

  bool triple_point_AC() {
    const RegimeOutcome o = iterate_point([this] {
      solve(TAC);
      return finite_pair(fm.JG, fm.JL);
    });
    t_.JLAC = fm.JL;
    t_.JGAC = fm.JG;
    if (o == RegimeOutcome::NoValue) {
      report_.triple_point_missing(TriplePointName::AC, MissingTriplePoint::NoValue);
      return false;
    }
    report_.triple_point(TriplePointName::AC, o, current_point());
    head(CurveName::C, t_.JGAC, t_.JLAC);
    return true;
  }

  int curve_C() {
    report_.curve_heading(CurveName::C);
    // The liquid flowing back at AC (an upward slope) leaves no logarithm for the grid
    // start; the block keeps its head AC.
    if (!(t_.JLAC > 0)) {
      report_.curve_not_traced(CurveName::C, CurveNotTraced::TriplePointJLNotPositive);
      return 0;
    }
    if (!start_curve(CurveName::C, t_.JLAC, w_.RJL, GridStart::Liquid, fm.JL)) return 0;
    return step_curve(CurveName::C, fm.JL, w_.RJL, GridDirection::Down, [this] {
      JLREL();
      JLXL();
      solve(TC);
      return finite_pair(fm.JG, fm.JL);
    });
  }

  const MapWindow& w_;
  TriplePoints& t_;
  TraceReport& report_;
  TraceSummary summary_;
  bool no_root_ = false;  // the last solve of the current pass found no sign change
};

}  // namespace

TraceSummary trace_map(const MapWindow& window, TriplePoints& triple, TraceReport& report) {
  return Tracer(window, triple, report).run();
}

}  // namespace regmap
