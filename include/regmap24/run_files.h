// The case file Regmap24.cas, the range file Regmap24.plp and the curve file Regmap24.out,
// as text: the one writer and the one reader of each format, used by the interactive
// program (which writes them beside its map) and by regmap24-classify (--png writes them
// for the picture, --case and --plp read the first two). Pure functions on strings: opening and writing files is the programs' part.
//
// The case file: lines "name = value" ended by CR LF, values in the shortest text that reads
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

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "regmap24/regmap24.h"

#pragma GCC visibility push(default)  // the interface (see regmap24.h)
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

// The range file: two lines " set xrange[<jg_min>:<jg_max>]" and " set yrange[<jl_min>:
// <jl_max>]" ended by CR LF (m/s).
//
// One line without its CR LF, axis 'x' (JG) or 'y' (JL), the limits in the text the caller
// gives (the interactive program its scientific layout of width 10, 3 decimals).
std::string range_file_line(char axis, std::string_view lo, std::string_view hi);
// The two lines for `window`, the limits in the shortest text that reads back to them.
std::string range_file_text(const Window& window);
// Reads a range file: sets the four limits of `window` (its points per decade stay). Blank
// lines are skipped; another line, limits that are not two numbers, or an axis missing
// throws CaseFileError ("line N: <reason>", "xrange is missing").
void parse_range_file(std::string_view text, Window& window);

// The curve file: the five blocks of the 1976 map, B, A (lower branch), A (upper branch),
// D and C, separated by two empty lines; each block the curve's triple point (AB, AB, AB,
// BD, AC), then the curve's points in the order traced. A point is a line of JG and JL,
// m/s, each in the scientific layout of width 14 with 6 decimals ("  3.165470E+00"); a
// triple point without a value (or BD with a gas velocity not above 0) the line
// kCurveFileMissingPoint. Lines are ended by CR LF.
inline constexpr std::size_t kCurveFilePointLength = 28;
inline constexpr const char* kCurveFileMissingPoint = "             ?             ?";
// Writes the point line of (jg, jl) into out[0 .. kCurveFilePointLength), without CR LF.
// Allocates nothing (the interactive program writes each point as it is traced).
void curve_file_point(char* out, double jg, double jl) noexcept;
// The whole curve file of `map`.
std::string curve_file_text(const Map& map);

}  // namespace regmap
#pragma GCC visibility pop
