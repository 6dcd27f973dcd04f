// Regmap24.reg: what the picture needs beyond the curves of Regmap24.out, computed by the
// program so that the plot script only draws. Text that gnuplot reads as it stands, lines
// ended by CR LF like the program's other files, '#' lines for the reader. Four data sets
// (gnuplot's `index`), separated by two empty lines; region codes are 0 SS, 1 SW, 2 I,
// 3 A, 4 DB and -1 for no regime (the momentum balance has no root):
//
//   index 0  one line: jg_min jg_max jl_min jl_max (the window, m/s), columns rows (of
//            the grid of fine cells), rectangles (the lines of set 1), plain_names
//            boxed_names (the names of set 2 without and with a box), then the number of
//            fine cells of each code: none SS SW I A DB
//   index 1  the regions: jg_lo jg_hi jl_lo jl_hi code, a rectangle of cells of one code
//            a line; together they cover the window once, without gaps or overlaps
//   index 2  the names of the regions: jg jl code form, at the centre of the text; form 0
//            the name, 1 the code, 2 the code on an opaque box; a region without room for
//            its code has no line
//   index 3  the transitions A, B, C, D, one line each: name state "note" "note without
//            accents" "reason"; state 0 drawn, 1 traced but with no point in the window,
//            2 not drawn; the note (French, '|' where it may break) says why the curve is
//            not drawn or drawn only in part, the reason is trace()'s (English); both ""
//            for a curve that ended by leaving the window
//
// Set 2 without a name holds the line "? ? ? ?", which gnuplot reads as missing, so that
// set 3 keeps its index.
//
// The file is written after Regmap24.out and Regmap24.plp are complete. It is not one of
// the program's output files: a failure to compute or write it is a warning on the error
// stream, and the console, the other files and the exit status stay as without it.
#pragma once

#include <string>

#include "driver/region_map.h"

namespace regmap {

class ByteSink;
struct FileSystem;

inline constexpr const char* kRegionFileName = "Regmap24.reg";

// The bytes of the region file for `map`.
std::string region_file_text(const RegionMap& map);

// Computes the region map of the fluid menu values PFLU and the map menu values PMAP (menu
// order and units, as the run has checked them) and writes the region file. On a failure
// it writes one warning line to `errors` and returns false.
bool write_region_file(const double PFLU[6], const double PMAP[6], FileSystem& files,
                       ByteSink& errors);

}  // namespace regmap
