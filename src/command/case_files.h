// Reading back the files of a run for regmap24-classify: the fluids of Regmap24.cas and
// the window of Regmap24.plp.
#pragma once

#include <stdexcept>
#include <string>

#include "regmap24/run_files.h"
#include "regmap24/regmap24.h"

namespace regmap {

// A file that cannot be read or does not hold what it should (CaseFileError of
// include/regmap24/run_files.h); the message names the file, the line and the fault, in
// English.

// Regmap24.cas, read by the library's parse_case_file: the fluids, and the model when the
// file names one (as the case file of regmap24-classify --png does).
CaseFile read_case_file(const std::string& path);

// Regmap24.plp: " set xrange[<JGMIN>:<JGMAX>]" and " set yrange[<JLMIN>:<JLMAX>]". Sets the
// window limits of `window` and leaves its points per decade as they are.
void read_range_file(const std::string& path, Window& window);

}  // namespace regmap
