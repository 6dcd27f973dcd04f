// regmap24-classify --png: the picture of the map of either model, drawn by the plot script
// that the interactive program uses (plot/Regmap24.plt, installed in share/regmap24).
//
// The command computes everything the script draws with the library (the region map and
// the file of regions; for the 1976 model the traced curves), writes the files that the
// script reads into a private temporary directory, runs gnuplot on the script there, and
// moves the picture to its place only when it is complete: a failure leaves no file, or
// the earlier one, at the path asked for.
#pragma once

#include <string>

#include "regmap24/region_map.h"
#include "regmap24/regmap24.h"

namespace regmap {

// What the colours of the window show: the regimes, or a quantity of the hydraulics.
enum class Shown { Regimes, Holdup, Dpdx };

struct PictureRequest {
  Fluids fluids;
  Window window;
  Model model = Model::TaitelDukler1976;
  Shown shown = Shown::Regimes;
  Hydraulics closures = Hydraulics::Refined;  // the closures of Holdup and Dpdx
  std::string png_path;     // where the picture goes
  std::string points_path;  // operating points to mark (Regmap24.pts); empty: none
  std::string plot_script;  // the plot script to run; empty: the one that came with the program
};

// The status of the command: 0 drawn; 2 for a path that cannot be written, a points file
// that cannot be read or a plot script named that is not a readable file (before any work); 1 when the picture cannot be drawn (gnuplot
// missing or failing, no plot script, a temporary file that cannot be written). Each
// failure is one line on standard error naming the file and the reason. Input that the
// model refuses throws InputError, before anything is written.
int draw_map_picture(const PictureRequest& request);

// The texts of the files that the plot script reads beside the file of regions (lines
// ended by CR LF, numbers in the shortest text that reads back to the same double).
//
// (Regmap24.cas is the library's case_file_text(fluids, model).)
// (Regmap24.plp is the library's range_file_text(window).)
// (Regmap24.out is the library's curve_file_text(map), the program's curve file.)

// Regmap24.fld, the file of a picture that shows a quantity of the hydraulics (Holdup or
// Dpdx) in place of the regimes: three blocks of data, two empty lines between them.
//   0: "kind low high": kind 1 the holdup (a linear scale), 2 the pressure gradient -dp/dx
//      (Pa/m, a logarithmic scale); low and high the ends of the colour scale
//   1: the cells of a logarithmic grid of kFieldColumns x kFieldRows over the window,
//      "jg_low jg_high jl_low jl_high value", one line a cell with a value (cells whose
//      point has no holdup are left out); a gradient not above 0 (downward flow where the
//      weight of the liquid outdoes the friction) is written as it is
//   2: the boundaries between regions of the region map, "jg0 jl0 jg1 jl1" segments
// `classifier` classifies with the hydraulics asked for.
inline constexpr int kFieldColumns = 200;
inline constexpr int kFieldRows = 160;
std::string field_file_text(const RegionMap& regions, const Classifier& classifier, Shown shown);

// The points of a --points CSV that belong on the map of `fluids` under `model`: the rows
// whose per-row columns (gas_density, liquid_density, gas_viscosity, liquid_viscosity,
// diameter, inclination, and for the unified model surface_tension, as the command's CSV
// repeats them) all hold the map's values are kept, with the header, comments and rows
// without those columns; the others are left out and counted, the first named with its
// line, field and value ("line 4: inclination -1, the map's 2"). A row left out keeps its
// line in `kept` as "NaN,NaN", so that the points after it keep their row numbers.
struct PointsForMap {
  std::string kept;
  long left_out = 0;
  std::string first;
};
PointsForMap points_for_map(const std::string& csv, const Fluids& fluids, Model model);

// The column (from 1) of a --points CSV that names its points: the first column of its
// header that is neither a column the command writes (jg, jl, the fields of the
// classification and of the margins, message) nor one of fluids; 0 where there is none
// (the points are then named by their row numbers).
int points_label_column(const std::string& csv);

// The name of a model on the command line and in the case file: "td1976", "barnea1987".
const char* model_option_name(Model model) noexcept;

}  // namespace regmap
