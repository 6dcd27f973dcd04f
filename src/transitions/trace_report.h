// What map tracing reports as it computes: the triple points, the heads of the five
// blocks of the map, each computed point with its friction laws, and every curve that is
// not traced or stops early, with the cause. The program writes these as console lines
// and as the blocks of its curve file; the library collects them into a map. Events come
// in the order of computation, so a reader may show them as they arrive.
#pragma once

#include <cstdint>

#include "transitions/regime_iteration.h"

namespace regmap {

enum class TriplePointName { AB, BD, AC };

// The five curves, in the order of their blocks.
enum class CurveName { B, A_lower, A_upper, D, C };

// A computed point: the velocities (m/s) and the regime flags of the friction laws in
// force when it is reported (1 turbulent, 0 laminar). no_root is set when the angle solve
// of the point's last pass (A, D, C and the triple point AC) found no sign change of its
// criterion on [kAngleMargin, PI - kAngleMargin] (SV_sign_change false): the angle, and so
// the point, stands at an end of the interval, not on the transition.
struct TracedPoint {
  double JG;
  double JL;
  std::int32_t ITURBG;
  std::int32_t ITURBL;
  bool no_root = false;
};

// Why a triple point has no value.
enum class MissingTriplePoint {
  NoValue,     // the model gives none (an overflow, a root outside the range)
  NegativeXG,  // BD: the gas gradient is negative (4 GSINB above AAV XL, steep downward)
};

// Why a curve is not traced.
enum class CurveNotTraced {
  NoFirstGridPoint,     // the grid ratio gives no first grid point
  TriplePointJGNotPositive,  // D: JG of BD is negative or zero, without a logarithm
  TriplePointJLNotPositive,  // C: JL of AC is negative or zero (liquid flowing back)
};

// Why a curve stops before it leaves the window.
enum class CurveStopped {
  PointWithoutValue,  // a point has no value; the points before it stand
  PointLimit,         // kMaxCurvePoints points
};

class TraceReport {
 public:
  virtual ~TraceReport() = default;
  // A triple point has been computed (outcome Settled or Capped) with the values of `p`.
  virtual void triple_point(TriplePointName name, RegimeOutcome outcome,
                            const TracedPoint& p) = 0;
  // A triple point has no value: the curves that start from it are not traced (AB: B and
  // both branches of A; BD: D; AC: C), and their blocks keep only their head.
  virtual void triple_point_missing(TriplePointName name, MissingTriplePoint cause) = 0;
  // The head of a block: the triple point the curve starts from, or none (a missing
  // point's placeholder). Every block has one head, reported before the block's points.
  virtual void block_head(CurveName block, const TracedPoint* head) = 0;
  // The tracing of a curve begins.
  virtual void curve_heading(CurveName curve) = 0;
  // A point of the curve, computed with the given outcome of its regime iteration.
  virtual void curve_point(CurveName curve, RegimeOutcome outcome, const TracedPoint& p) = 0;
  virtual void curve_not_traced(CurveName curve, CurveNotTraced cause) = 0;
  virtual void curve_stopped(CurveName curve, CurveStopped cause) = 0;
};

}  // namespace regmap
