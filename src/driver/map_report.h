// The program's account of map tracing: the console lines (headings, the regime line of
// each point, notes on triple points and curves that are skipped or stop early) and the
// five blocks of the curve file, written as the tracer computes.
#pragma once

#include "model/map_window.h"
#include "regmap24/run_files.h"
#include "transitions/map_tracing.h"
#include "transitions/trace_report.h"

namespace regmap {

class Console;
class LineWriter;

// The line that stands for a triple point without a value at the head of its block in the
// curve file, so the later blocks keep their index; the plot script reads "?" as missing.
inline constexpr const char* kMissingPointLine = kCurveFileMissingPoint;

// Writes what the tracer reports to the console and the curve file. Allocates nothing
// per point.
class ConsoleCurveReport final : public TraceReport {
 public:
  ConsoleCurveReport(Console& console, LineWriter& curve) : console_(console), curve_(curve) {}

  void triple_point(TriplePointName name, RegimeOutcome outcome, const TracedPoint& p) override;
  void triple_point_missing(TriplePointName name, MissingTriplePoint cause) override;
  void block_head(CurveName block, const TracedPoint* head) override;
  void curve_heading(CurveName curve) override;
  void curve_point(CurveName curve, RegimeOutcome outcome, const TracedPoint& p) override;
  void curve_not_traced(CurveName curve, CurveNotTraced cause) override;
  void curve_stopped(CurveName curve, CurveStopped cause) override;

 private:
  void note_capped(RegimeOutcome outcome);

  Console& console_;
  LineWriter& curve_;
};

// SORT: writes the regime line of the current point of the flow model record to the
// console: gas and liquid law letters (T/L), " JG=", JG, " JL=", JL (scientific, width 10,
// 2 decimals).
void SORT(Console& console);

// Traces the whole map (see the tracer's trace_map) with its headings and regime lines
// on `console` and the five blocks in `curve`.
TraceSummary trace_map(const MapWindow& window, TriplePoints& triple, Console& console,
                       LineWriter& curve);

}  // namespace regmap
