// regmap24-line --png: the line drawn by gnuplot in three panels along x (km): the
// elevation profile (m), the pressure (bar) and the liquid holdup, each point coloured by
// its regime.
#pragma once

#include <string>

#include "regmap24/line.h"

namespace regmap {

// The gnuplot script that draws `data_file` (columns x_km elevation pressure_bar holdup
// regime_index, one block per run of rows) into `png_file`; `title` heads the picture.
std::string line_picture_script(const std::string& data_file, const std::string& png_file,
                                const std::string& title);

// The data that the script reads: "x_km elevation pressure_bar holdup regime_index" lines.
std::string line_picture_data(const LineResult& result);

// Draws the picture to `png_path` through a temporary directory and a file moved into
// place when complete (a failure leaves the earlier file). False with `why` (one line
// naming the file or gnuplot and the reason).
bool draw_line_picture(const LineResult& result, const std::string& model_name,
                       const std::string& png_path, std::string& why);

}  // namespace regmap
