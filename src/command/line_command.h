// regmap24-line: the pressure, the regime, the holdup and the velocities along a pipeline
// read as a CSV of straight segments, marched from the inlet pressure (or back from the
// outlet pressure) with the library's line march; the per-step table as CSV, the totals on
// standard error or in a summary file, and with --png a picture of the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "regmap24/line.h"

namespace regmap {

// Runs the command; returns its exit status: 0 the line was marched to its other end; 1
// the march stopped (the line cannot carry the flow, or a point without a regime or
// without a solution: the rows up to there are written, the reason on standard error), or
// an output that cannot be written; 2 refused input or options (nothing written).
int run_line_command(int argc, char** argv);

// The segments of a CSV text: an optional header naming the columns length, inclination
// and diameter (also length_m, inclination_deg, diameter_m) in any order, else those three
// in that order (a first row with a number in it is a segment); '#' comments and
// empty lines skipped; CR LF or LF. False with `error` set ("LINE: column: reason", LINE
// counted from 1) for the first refused row or field. `lines`, when given, receives the
// line of each segment.
bool read_segments(std::string_view text, std::vector<Segment>& segments, std::string& error,
                   std::vector<long>* lines = nullptr);

// The per-step table: x,elevation,pressure,gas_density,jg,jl,regime,holdup,dpdx,
// dpdx_friction,dpdx_gravity,segment, then jl_up,jl_down,jg_up,jg_down with margins;
// numbers in the shortest text that reads back to the same double, an empty field for a
// margin that does not exist.
std::string line_table_text(const LineResult& result, bool margins);

// The totals as name,value lines: inlet_pressure, outlet_pressure (empty where the march
// did not reach that end), friction_drop, gravity_drop, liquid_inventory, length_<REGIME>
// for each regime, end (arrived, pressure_exhausted, point_failed), and where it stopped,
// stop_x, stop_segment and reason.
std::string line_summary_text(const LineResult& result);

}  // namespace regmap
