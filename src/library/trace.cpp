// trace(): the map of the program, traced on the calling thread's flow model record and
// collected into a regmap::Map.
#include <cmath>
#include <string>

#include "library/input_checks.h"
#include "library/thread_record.h"
#include "model/flow_state.h"
#include "model/setup.h"
#include "regmap24/regmap24.h"
#include "transitions/friction_law.h"
#include "transitions/map_tracing.h"
#include "transitions/trace_report.h"

namespace regmap {

namespace {

MapPoint map_point(RegimeOutcome outcome, const TracedPoint& p) {
  MapPoint m;
  m.jg = p.JG;
  m.jl = p.JL;
  m.gas_law = friction_law(p.ITURBG);
  m.liquid_law = friction_law(p.ITURBL);
  m.regime_capped = outcome == RegimeOutcome::Capped;
  m.no_root = p.no_root;
  return m;
}

// Fills a Map from what the tracer reports; the curve file's block heads are left out.
class MapCollector final : public TraceReport {
 public:
  explicit MapCollector(Map& map) : map_(map) {}

  void triple_point(TriplePointName name, RegimeOutcome outcome, const TracedPoint& p) override {
    TriplePoint& t = triple(name);
    t.has_value = true;
    t.point = map_point(outcome, p);
  }

  void triple_point_missing(TriplePointName name, MissingTriplePoint cause) override {
    triple(name) = TriplePoint{};
    switch (name) {
      case TriplePointName::AB:
        skip(map_.B, "triple point AB has no value");
        skip(map_.A_lower, "triple point AB has no value");
        skip(map_.A_upper, "triple point AB has no value");
        break;
      case TriplePointName::BD:
        skip(map_.D, cause == MissingTriplePoint::NegativeXG
                         ? "triple point BD has no value: the gas pressure gradient is negative"
                         : "triple point BD has no value");
        break;
      case TriplePointName::AC:
        skip(map_.C, "triple point AC has no value");
        break;
    }
  }

  void block_head(CurveName, const TracedPoint*) override {}
  void curve_heading(CurveName) override {}

  void curve_point(CurveName name, RegimeOutcome outcome, const TracedPoint& p) override {
    curve(name).points.push_back(map_point(outcome, p));
  }

  void curve_not_traced(CurveName name, CurveNotTraced cause) override {
    switch (cause) {
      case CurveNotTraced::NoFirstGridPoint:
        skip(curve(name), "the grid has no first point (grid ratio too close to 1)");
        break;
      case CurveNotTraced::TriplePointJGNotPositive:
        skip(curve(name), "JG of triple point BD is negative or zero");
        break;
      case CurveNotTraced::TriplePointJLNotPositive:
        skip(curve(name), "JL of triple point AC is negative or zero (liquid flowing back)");
        break;
    }
  }

  void curve_stopped(CurveName name, CurveStopped cause) override {
    Curve& c = curve(name);
    if (cause == CurveStopped::PointLimit) {
      c.end = CurveEnd::PointLimit;
      c.reason = "reached the most points a curve may have (" +
                 std::to_string(kMaxCurvePoints) + ")";
    } else {
      c.end = CurveEnd::Interrupted;
      c.reason = "a point has no value";
    }
  }

 private:
  static void skip(Curve& c, const char* reason) {
    c.end = CurveEnd::Skipped;
    c.reason = reason;
  }

  TriplePoint& triple(TriplePointName name) {
    switch (name) {
      case TriplePointName::AB:
        return map_.AB;
      case TriplePointName::BD:
        return map_.BD;
      case TriplePointName::AC:
        break;
    }
    return map_.AC;
  }

  Curve& curve(CurveName name) {
    switch (name) {
      case CurveName::B:
        return map_.B;
      case CurveName::A_lower:
        return map_.A_lower;
      case CurveName::A_upper:
        return map_.A_upper;
      case CurveName::D:
        return map_.D;
      case CurveName::C:
        break;
    }
    return map_.C;
  }

  Map& map_;
};

}  // namespace

Map trace(const Fluids& fluids, const Window& window) {
  require_usable(fluids);
  require_usable(window);
  double PFLU[6];
  double PMAP[6];
  fluid_values(fluids, PFLU);
  window_values(window, PMAP);

  // The set-up of the program's run, on this thread's record: a fresh record and
  // root-finder storage, PI, the fluids (the diameter already in m), the window, the
  // gravity terms and both phases turbulent.
  const ThreadRecord record;
  fm.PI = 4 * std::atan(1.0);
  set_up_fluid(PFLU, DiameterUnit::Metre);
  const MapWindow w = map_window(PMAP);
  set_up_gravity_and_laws();

  Map map;
  MapCollector collector(map);
  TriplePoints triple;
  trace_map(w, triple, collector);
  return map;
}

}  // namespace regmap
