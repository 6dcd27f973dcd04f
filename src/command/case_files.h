// Reading back the files of a run for regmap24-classify: the fluids of Regmap24.cas and
// the window of Regmap24.plp.
#pragma once

#include <stdexcept>
#include <string>

#include "regmap24/regmap24.h"

namespace regmap {

// A file that cannot be read or does not hold what it should; the message names the file,
// the line and the fault, in English.
class CaseFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Regmap24.cas: six lines "cas_rho_G = 1.2", "cas_rho_L = ...", "cas_mu_G = ...",
// "cas_mu_L = ...", "cas_D_mm = ...", "cas_incl_deg = ...", in any order, ended by LF or
// CR LF; blank lines and '#' comments are skipped. The diameter is in mm there.
Fluids read_case_file(const std::string& path);

// Regmap24.plp: " set xrange[<JGMIN>:<JGMAX>]" and " set yrange[<JLMIN>:<JLMAX>]". Sets the
// window limits of `window` and leaves its points per decade as they are.
void read_range_file(const std::string& path, Window& window);

}  // namespace regmap
