// The traced curves of a map as exact numbers: the tracer is run on the set-up of the
// program and every curve point is taken from the flow model state at the moment it is
// written (the curve file's text is rounded to seven digits), with its friction laws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/console.h"
#include "driver/output_file.h"
#include "model/flow_state.h"
#include "support/test_support.h"
#include "transitions/map_tracing.h"

namespace regmap::test {

struct TracedPoint {
  double JG = 0;
  double JL = 0;
  int ITURBG = 1;
  int ITURBL = 1;
};

// The curve file's blocks in order; each block's head (a triple point) is left out.
enum TracedCurve { kCurveB, kCurveALower, kCurveAUpper, kCurveD, kCurveC, kTracedCurves };
inline const char* const kTracedCurveNames[kTracedCurves] = {"B", "A lower", "A upper", "D",
                                                             "C"};

struct TracedMap {
  std::vector<TracedPoint> curves[kTracedCurves];
  TriplePoints triple;
};

class PointCapture final : public LineWriter {
 public:
  void write_line(std::string_view text) override {
    if (text.empty()) {
      if (++empty_ == 2) {
        ++block_;
        head_ = true;
        empty_ = 0;
      }
      return;
    }
    empty_ = 0;
    if (head_) {  // the triple point at the head of the block
      head_ = false;
      return;
    }
    if (block_ < kTracedCurves) {
      map.curves[block_].push_back({fm.JG, fm.JL, fm.ITURBG, fm.ITURBL});
    }
  }
  TracedMap map;

 private:
  int block_ = 0;
  int empty_ = 0;
  bool head_ = true;
};

// Traces the map of the fluid menu values `fluid` (diameter in mm, inclination in degrees)
// on `window` with the program's set-up.
inline TracedMap trace_curves(const double fluid[6], const MapWindow& window) {
  set_up_model(fluid);
  NullSink sink;
  Console console(sink);
  PointCapture capture;
  trace_map(window, capture.map.triple, console, capture);
  return capture.map;
}

}  // namespace regmap::test
