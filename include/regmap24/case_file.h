// The case file Regmap24.cas, as text: the one writer and the one reader of its format,
// used by the interactive program (which writes it beside its map), by regmap24-classify
// (--png writes it for the picture, --case reads it) and by the plot script's reader.
// Pure functions on strings: opening and writing files is the programs' part.
//
// The format: lines "name = value" ended by CR LF, values in the shortest text that reads
// back to the same double:
//     cas_rho_G = 1.2         gas density, kg/m3
//     cas_rho_L = 1000        liquid density, kg/m3
//     cas_mu_G = 1.812e-05    gas dynamic viscosity, Pa s
//     cas_mu_L = 0.001        liquid dynamic viscosity, Pa s
//     cas_D_mm = 50           pipe diameter, mm
//     cas_incl_deg = 0        inclination, degrees, positive for downward flow
// and, when the file names a model (regmap24-classify --png):
//     cas_model = "td1976"    or "barnea1987"
//     cas_sigma = 0.072       surface tension, N/m
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "regmap24/regmap24.h"

namespace regmap {

// The six values of the fluid menu, in its order and units (diameter in mm).
struct CaseValues {
  double values[6] = {1.2, 1000, 1.812e-5, 1e-3, 50, 0};
};

// A case file as read: the fluids (diameter in m, as Fluids has it; the surface tension
// the default unless the file gives it), and the model when the file names one.
struct CaseFile {
  Fluids fluids;
  bool has_model = false;
  Model model = Model::TaitelDukler1976;
};

// A text that is not a case file; what() is "line N: <reason>" or "<name> is missing".
class CaseFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The six lines of the interactive program's case file for its fluid menu values.
std::string case_file_text(const CaseValues& menu);
// The six lines for `fluids` (diameter written in mm), then cas_model and cas_sigma.
std::string case_file_text(const Fluids& fluids, Model model);

// Reads a case file: the six values in any order, cas_model and cas_sigma optional; lines
// ended by LF or CR LF, blank lines and '#' comments skipped. A value that is not a
// number, an unknown name or a missing value throws CaseFileError.
CaseFile parse_case_file(std::string_view text);

}  // namespace regmap
