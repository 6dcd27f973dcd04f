// The traced curves of a map as exact numbers, with the friction laws of each point: the
// tracer is run on the program's set-up and its report is collected.
#pragma once

#include <vector>

#include "model/flow_state.h"
#include "model/setup.h"
#include "support/test_support.h"
#include "transitions/map_tracing.h"
#include "transitions/trace_report.h"

namespace regmap::test {

// The curves in the order of their blocks.
enum TracedCurve { kCurveB, kCurveALower, kCurveAUpper, kCurveD, kCurveC, kTracedCurves };
inline const char* const kTracedCurveNames[kTracedCurves] = {"B", "A lower", "A upper", "D",
                                                             "C"};

struct TracedMap {
  std::vector<TracedPoint> curves[kTracedCurves];  // without the triple points at the heads
  std::vector<TracedPoint> heads[kTracedCurves];   // the head of each block, when it has one
  TriplePoints triple;

  // The line that the plot draws for a curve: its head, then its points.
  std::vector<TracedPoint> polyline(int curve) const {
    std::vector<TracedPoint> line = heads[curve];
    line.insert(line.end(), curves[curve].begin(), curves[curve].end());
    return line;
  }
};

class CurveCollector final : public TraceReport {
 public:
  void triple_point(TriplePointName, RegimeOutcome, const TracedPoint&) override {}
  void triple_point_missing(TriplePointName, MissingTriplePoint) override {}
  void block_head(CurveName block, const TracedPoint* head) override {
    if (head != nullptr) map.heads[static_cast<int>(block)].push_back(*head);
  }
  void curve_heading(CurveName) override {}
  void curve_point(CurveName curve, RegimeOutcome, const TracedPoint& p) override {
    map.curves[static_cast<int>(curve)].push_back(p);
  }
  void curve_not_traced(CurveName, CurveNotTraced) override {}
  void curve_stopped(CurveName, CurveStopped) override {}
  TracedMap map;
};

// Traces the map of the fluid menu values `fluid` (diameter in mm, inclination in degrees)
// on `window` with the program's set-up.
inline TracedMap trace_curves(const double fluid[6], const MapWindow& window) {
  set_up_model(fluid);
  CurveCollector collector;
  trace_map(window, collector.map.triple, collector);
  return collector.map;
}

}  // namespace regmap::test
