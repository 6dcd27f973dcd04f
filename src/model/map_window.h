// The window of the map and the ratios of its logarithmic grids.
#pragma once

namespace regmap {

// Map window (m/s) and grid ratios 10^(1/points per decade), set from the map menu.
struct MapWindow {
  double JGMIN = 0;
  double JGMAX = 0;
  double JLMIN = 0;
  double JLMAX = 0;
  double RJG = 0;
  double RJL = 0;
};

}  // namespace regmap
