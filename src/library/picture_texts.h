// The words and measures of the map's picture that the library's file of regions carries
// for the plot script (plot/Regmap24.plt): the size of each region's name, for placing it,
// and the French note on a transition that is not drawn. They are the picture's, not the
// model's: the public headers hold none of them.
#pragma once

#include <string>

#include "regmap24/region_map.h"

namespace regmap {

// A fine cell is taken as one pixel, a character of the names as 8 x 17 pixels (the
// 12-point Sans of the picture).
inline constexpr double kCharWidthCells = 8.0;
inline constexpr double kCharHeightCells = 17.0;

// The name of each region on the picture in characters and lines ("stratifié|lisse",
// "stratifié|à vagues", "intermittent", "annulaire", "bulles dispersées", "bulles") and
// its code, by region code.
struct RegionText {
  const char* code;
  int chars;  // of its longest line
  int lines;
};
inline constexpr RegionText kRegionTexts[kRegionCodes] = {
    {"SS", 9, 2}, {"SW", 9, 2}, {"I", 12, 1}, {"A", 9, 1}, {"DB", 17, 1}, {"B", 6, 1}};

// The note of the picture on a transition (French, '|' where it may go on to a second
// line), accented (UTF-8) or in plain ASCII; "" for CurveWhy::None.
std::string curve_note_text(const CurveNote& note, bool accents);

}  // namespace regmap
