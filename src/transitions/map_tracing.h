// Map tracing: the triple points AB, BD, AC and the transitions B, A (two branches), D
// and C of the Taitel-Dukler map, on logarithmic grids in JG (JL for curve C).
#pragma once

#include <cstdint>

#include "model/map_window.h"
#include "transitions/trace_report.h"

namespace regmap {

// Triple points (m/s), each set by the final pass of its regime iteration.
struct TriplePoints {
  double JGAB = 0;
  double JLAB = 0;
  double JGBD = 0;
  double JLBD = 0;
  double JGAC = 0;
  double JLAC = 0;
};

// What one trace did: computed points per curve (block heads not counted) and the solves
// of the root finder (24 criterion evaluations each).
struct TraceSummary {
  int points_B = 0;
  int points_A_lower = 0;
  int points_A_upper = 0;
  int points_D = 0;
  int points_C = 0;
  std::int64_t solves = 0;
};

// Most points one curve may write. The map menu admits at most 1e5 grid steps across the
// window (points per decade x decades), so a curve started from the program never comes
// near it; it keeps a trace called with a ratio barely above 1 from stepping without end.
// A curve that reaches it stops there (CurveStopped::PointLimit).
inline constexpr int kMaxCurvePoints = 100010;

// Traces the whole map. Needs the fluid, pipe and gravity fields of the flow model state
// and both friction laws set. Reports the triple points, the block heads and every point
// to `report` as it computes them. A triple point or a curve that cannot be computed (a
// value without meaning, such as a negative gas gradient at BD on a steep downward slope,
// or a negative JL at AC on an upward slope) is reported and skipped; the rest of the map
// is still traced. Allocates nothing of its own.
TraceSummary trace_map(const MapWindow& window, TriplePoints& triple, TraceReport& report);

}  // namespace regmap
