// Regmap24.reg: what the picture needs beyond the curves of Regmap24.out, computed by the
// program so that the plot script only draws. Its text is the library's region_file_text()
// for the region map of the 1976 model (include/regmap24/region_map.h describes the
// format); this writes it beside the program's other files.
//
// The file is written after Regmap24.out and Regmap24.plp are complete. It is not one of
// the program's output files: a failure to compute or write it is a warning on the error
// stream, and the console, the other files and the exit status stay as without it.
#pragma once

#include <string>

#include "regmap24/region_map.h"

namespace regmap {

class ByteSink;
struct FileSystem;

inline constexpr const char* kRegionFileName = "Regmap24.reg";

// Computes the region map of the fluid menu values PFLU and the map menu values PMAP (menu
// order and units, as the run has checked them) and writes the region file. On a failure
// it writes one warning line to `errors` and returns false.
bool write_region_file(const double PFLU[6], const double PMAP[6], FileSystem& files,
                       ByteSink& errors);

}  // namespace regmap
