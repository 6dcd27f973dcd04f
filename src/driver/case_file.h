// The case of a run beside its map: Regmap24.cas holds the fluid menu's six values, in the
// menu's units, as six lines "name = value" ended by CR LF (the library's case_file_text,
// include/regmap24/run_files.h, the one writer of the format):
//     cas_rho_G = 1.2         gas density, kg/m3
//     cas_rho_L = 1000        liquid density, kg/m3
//     cas_mu_G = 1.812e-05    gas dynamic viscosity, Pa s
//     cas_mu_L = 0.001        liquid dynamic viscosity, Pa s
//     cas_D_mm = 50           pipe diameter, mm
//     cas_incl_deg = 0        inclination, degrees, positive for downward flow
// Each value is the shortest text that reads back to the same double. The plot script
// reads it as data for the subtitle of the picture; regmap24-classify --case reads the
// fluids from it.
//
// The file is written whole, once, when map tracing starts. It stands beside the curve
// and range files without being one of them: a failure to write it is reported as a
// warning and the run goes on, with its two files and its exit status unchanged.
#pragma once

#include <string>

#include "regmap24/run_files.h"

namespace regmap {

class ByteSink;
struct FileSystem;

inline constexpr const char* kCaseFileName = "Regmap24.cas";

// The bytes of the case file for the fluid menu values PFLU (menu order and units): the
// library's text for those six values.
std::string case_file_text(const double PFLU[6]);

// Writes the case file in the working directory, replacing an earlier one. On a failure
// it writes one warning line to `errors`, leaves no partial file where it can, and
// returns false.
bool write_case_file(const double PFLU[6], FileSystem& files, ByteSink& errors);

}  // namespace regmap
