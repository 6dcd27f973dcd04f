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

#include "regmap24/regmap24.h"

namespace regmap {

struct PictureRequest {
  Fluids fluids;
  Window window;
  Model model = Model::TaitelDukler1976;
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
// Regmap24.out: the five blocks of the 1976 map as the script reads them, two empty lines
// between blocks: B, the lower and the upper branch of A (each headed by AB), D (headed by
// BD), C (headed by AC); "? ?" for a triple point without a value; one line for every
// point, as the program's curve file has, so that the points on no transition that the
// file of regions lists by their lines are those the script leaves out.
std::string picture_curve_text(const Map& map);

// The points of a --points CSV that belong on the map of `fluids` under `model`: the rows
// whose per-row columns (gas_density, liquid_density, gas_viscosity, liquid_viscosity,
// diameter, inclination, and for the unified model surface_tension, as the command's CSV
// repeats them) all hold the map's values are kept, with the header, comments and rows
// without those columns; the others are left out and counted, the first named with its
// line, field and value ("line 4: inclination -1, the map's 2").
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
