#include "command/line_picture.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "command/gnuplot_run.h"
#include "command/input_file.h"

namespace regmap {

namespace {

// Regime colours, by Regime's order (SS, SW, I, A, DB, B).
constexpr const char* kColours[6] = {"#1f77b4", "#17becf", "#d62728", "#ff7f0e", "#2ca02c", "#9467bd"};

void put(std::string& out, double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace

std::string line_picture_data(const LineResult& result) {
  std::string out;
  for (const LineStep& s : result.steps) {
    put(out, s.x / 1000);
    out += ' ';
    put(out, s.elevation);
    out += ' ';
    put(out, s.pressure / 1e5);
    out += ' ';
    put(out, s.holdup);
    out += ' ';
    out += std::to_string(static_cast<int>(s.regime));
    out += '\n';
  }
  return out;
}

std::string line_picture_script(const std::string& data_file, const std::string& png_file,
                                const std::string& title) {
  std::string s;
  s += "set terminal pngcairo size 1000,900 font 'sans,10'\n";
  s += "set output '" + png_file + "'\n";
  s += "set datafile separator ' '\n";
  s += "set grid\nset key outside right top\n";
  for (int k = 0; k < 6; ++k) {
    s += "set linetype " + std::to_string(k + 1) + " lc rgb '" + kColours[k] + "'\n";
  }
  s += "set multiplot layout 3,1 title '" + title + "'\n";
  // Each panel: the line in grey, the rows as points of their regime's colour; the key
  // from empty plots, one per regime.
  const auto panel = [&](const char* ylabel, int column, bool last) {
    s += std::string("set ylabel '") + ylabel + "'\n";
    s += last ? "set xlabel 'x (km)'\n" : "unset xlabel\n";
    s += "plot '" + data_file + "' using 1:" + std::to_string(column) + " with lines lc rgb '#999999' notitle, \\\n";
    s += "     '" + data_file + "' using 1:" + std::to_string(column) + ":($5+1) with points pt 7 ps 0.5 lc variable notitle";
    const char* names[6] = {"SS", "SW", "I", "A", "DB", "B"};
    for (int k = 0; k < 6; ++k) {
      s += ", \\\n     NaN with points pt 7 lt " + std::to_string(k + 1) + " title '" + names[k] + "'";
    }
    s += "\n";
  };
  panel("elevation (m)", 2, false);
  panel("pressure (bar)", 3, false);
  panel("holdup H_L", 4, true);
  s += "unset multiplot\nset output\n";
  return s;
}

bool draw_line_picture(const LineResult& result, const std::string& model_name,
                       const std::string& png_path, std::string& why) {
  if (result.steps.empty()) {
    why = "no point of the line was computed: no picture written";
    return false;
  }
  // The picture's file first: a path that cannot be written is said before any work.
  PendingFile pending(png_path);
  if (!pending.open()) {
    why = "--png " + png_path + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  const std::string gnuplot = find_on_path("gnuplot");
  if (gnuplot.empty()) {
    why = gnuplot_missing("the line");
    return false;
  }
  // The script is the command's own, written with the data into a private directory:
  // nothing of the working directory is run.
  TemporaryDirectory dir("regmap24-line");
  if (dir.path().empty()) {
    why = "cannot make a temporary directory: " + std::string(std::strerror(errno));
    return false;
  }
  std::string title = "Line, " + model_name;
  if (result.end != LineEnd::Arrived) title += " (stopped)";
  if (!write_new_file(dir.path() + "/line.dat", line_picture_data(result)) ||
      !write_new_file(dir.path() + "/line.plt", line_picture_script("line.dat", "line.png", title))) {
    why = "cannot write the temporary files in " + dir.path() + ": " + std::strerror(errno);
    return false;
  }
  const int status = run_gnuplot(gnuplot, "line.plt", dir.path());
  if (status != 0) {
    why = status < 0 ? gnuplot + " cannot be started: " + std::strerror(errno)
                     : "gnuplot failed with status " + std::to_string(status) + "; no picture written";
    return false;
  }
  std::string png;
  if (!read_input_file(dir.path() + "/line.png", kPointsFileLimit, png).empty() || !is_png(png)) {
    why = "gnuplot wrote no PNG picture; no picture written";
    return false;
  }
  if (!pending.commit(png)) {
    why = "--png " + png_path + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace regmap
