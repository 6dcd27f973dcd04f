#include "command/classify_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "command/case_files.h"
#include "command/classify_io.h"
#include "command/map_picture.h"
#include "command/row_input.h"
#include "regmap24/regmap24.h"
#include "regmap24/units.h"

namespace regmap {

namespace {

constexpr const char* kName = "regmap24-classify";
constexpr int kBadInput = 2;
constexpr int kWriteFailed = 1;

// The most points along one axis of a grid (points per decade times decades).
constexpr double kMaxGridIntervals = 100000;

void error_line(const std::string& text) {
  const std::string line = std::string(kName) + ": " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

int finish(OutputBuffer& out, int status) {
  out.flush();
  if (out.error() != 0) {
    error_line(std::string("cannot write the output: ") + std::strerror(out.error()));
    return kWriteFailed;
  }
  return status;
}

// The grid values of one axis: n + 1 points from lo to hi with equal ratios, n the
// points per decade times the decades, rounded (at least 1).
struct Axis {
  double lo, hi;
  long intervals;
  double at(long i) const {
    if (i == 0) return lo;
    if (i == intervals) return hi;
    return lo * std::pow(10.0, std::log10(hi / lo) * static_cast<double>(i) / static_cast<double>(intervals));
  }
};

bool make_axis(double lo, double hi, double density, const char* name, Axis& axis) {
  if (!(lo > 0 && hi > lo)) {
    error_line(std::string("the ") + name + " window needs 0 < min < max");
    return false;
  }
  const double n = std::round(density * std::log10(hi / lo));
  if (!(n <= kMaxGridIntervals)) {
    error_line(std::string("the ") + name + " grid would have more than 100000 intervals");
    return false;
  }
  axis = {lo, hi, n < 1 ? 1 : static_cast<long>(n)};
  return true;
}

// The grid points, one JL row at a time (JG rising), classified by the batch
// classification on `threads` threads and written in order; stops at an output failure.
int classify_grid(const Classifier& classifier, const Window& w, double density, bool csv,
                  unsigned threads, OutputBuffer& out) {
  Axis g{}, l{};
  if (!make_axis(w.jg_min, w.jg_max, density, "jg", g) || !make_axis(w.jl_min, w.jl_max, density, "jl", l)) {
    return kBadInput;
  }
  const Model model = classifier.model();
  const bool hydraulics = classifier.hydraulics() != Hydraulics::Off;
  if (csv) {
    out.put(csv_header(model, hydraulics));
  } else if (model == Model::Barnea1987) {
    out.put(std::string_view("# jg jl code (0 SS, 1 SW, 2 I, 3 A, 4 DB, 5 B, -1 no value); unified model (Barnea 1987); JL rows, JG rising\n"));
  } else {
    out.put(std::string_view("# jg jl code (0 SS, 1 SW, 2 I, 3 A, 4 DB, -1 no equilibrium); JL rows, JG rising\n"));
  }
  const std::size_t columns = static_cast<std::size_t>(g.intervals) + 1;
  std::vector<double> jg(columns), jl(columns);
  std::vector<Classification> result(columns);
  for (std::size_t i = 0; i < columns; ++i) jg[i] = g.at(static_cast<long>(i));
  for (long j = 0; j <= l.intervals && out.error() == 0; ++j) {
    std::fill(jl.begin(), jl.end(), l.at(j));
    classifier.classify(jg, jl, result, threads);
    for (std::size_t i = 0; i < columns; ++i) {
      if (csv) {
        write_csv_row(out, jg[i], jl[i], result[i], model, hydraulics);
      } else {
        out.put(jg[i]);
        out.put(' ');
        out.put(jl[i]);
        out.put(' ');
        out.put_int(grid_code(result[i]));
        out.put('\n');
      }
    }
    if (!csv) out.put('\n');
  }
  return finish(out, 0);
}

// The option lines of --help as a person writes them: "--diameter LENGTH", "--threads N",
// the default at the end of the description ("(default 0.05 m)") rather than "FLOAT=0.05"
// and "INT:INT in [1 - 64]".
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* opt) const override {
    if (!opt->get_option_text().empty()) return " " + opt->get_option_text();
    if (opt->get_type_size() == 0 || opt->get_positional()) return "";
    std::string type = opt->get_type_name();
    type = type.substr(0, type.find(':'));
    if (type == "TEXT") type = "FILE";
    if (type == "FLOAT") type = "NUMBER";
    if (type == "INT") type = "N";
    return " " + type;
  }
  std::string make_option_desc(const CLI::Option* opt) const override {
    std::string desc = opt->get_description();
    if (!opt->get_default_str().empty()) desc += " (default " + opt->get_default_str() + ")";
    return desc;
  }
};

// A fluid or window option: its text as typed, the quantity it is read in, and the field
// of the library it sets (for the model's refusals and warnings).
struct QuantityOption {
  CLI::Option* option;
  const std::string* text;
  Quantity quantity;
  const char* field;
};

// The option of a field of Fluids refused by the model, with the value the user typed
// ("--inclination 90"), or the field with its source where no option gave it.
std::string named_refusal(const InputError::Refusal& r, const std::vector<QuantityOption>& options,
                          const std::string& case_path) {
  for (const QuantityOption& q : options) {
    if (r.field == q.field && q.option->count() > 0) return q.option->get_name() + " " + *q.text + ": " + r.reason;
  }
  std::string name = r.field;
  if (name == "diameter_m") name = "diameter";
  if (name == "inclination_deg") name = "inclination";
  for (char& c : name) c = c == '_' ? ' ' : c;
  return name + (case_path.empty() ? " (default)" : " (from " + case_path + ")") + ": " + r.reason;
}

}  // namespace

int run_classify_command(int argc, char** argv) {
  CLI::App app{
      "Classifies gas-liquid operating points into the regimes of the Taitel-Dukler map "
      "(SS stratified smooth, SW stratified wavy, I intermittent, A annular, DB dispersed "
      "bubble) with the stratified-flow model that Regmap24 traces the map with, or, with "
      "--model barnea1987, of the unified model of Barnea (1987), at any slope from -90 to "
      "90 degrees (also B, bubble, upward).\n"
      "Rows mode (default): reads jg,jl rows (superficial velocities, m/s; CSV, optional "
      "header jg,jl, '#' comments), or a spreadsheet's CSV (separated by ';' with decimal commas, "
      "or by commas or tabs; quoted fields; a byte-order mark), from FILE or standard input and "
      "writes CSV: jg,jl,regime,hl_over_d,X,Y,F,K,T,gas_law,liquid_law (NONE where the momentum "
      "balance has no root); barnea1987 adds decided_by and the quantities of its steps "
      "(empty where not evaluated). A header may name more columns, in any order, each "
      "overriding its option for the row: gas_density, liquid_density (kg/m3), gas_viscosity, "
      "liquid_viscosity (Pa s), diameter (m), inclination (degrees, positive downward), "
      "surface_tension (N/m), also in words (\"Gas density\") and with a unit (\"Diameter (mm)\"); "
      "other columns (an ID) pass through. The output repeats the input's columns after the "
      "classification, then a message column: every input row has its output row, a bad one "
      "NONE with its reason.\n"
      "Grid mode (--grid): classifies a logarithmic grid of the map window (the map menu's, "
      "or of --plp FILE) and writes \"jg jl code\" lines for gnuplot.",
      kName};
  app.set_version_flag("--version", std::string(kName) + " " + version());

  Fluids fluids;
  std::string case_path;
  CLI::Option* case_opt = app.add_option("--case", case_path, "Read the fluids from a Regmap24.cas file, and the model when it names one (options given too override it)");
  // The fluid options: a number in the library's unit, or a number with its unit.
  std::string rho_g, rho_l, mu_g, mu_l, diameter, incl, sigma;
  CLI::Option* o_rho_g = app.add_option("--gas-density", rho_g, "Gas density: kg/m3, or with its unit (48kg/m3, 3lb/ft3, g/cm3)")
                             ->type_name("DENSITY")
                             ->default_str("1.2 kg/m3");
  CLI::Option* o_rho_l = app.add_option("--liquid-density", rho_l, "Liquid density: kg/m3, or with its unit (lb/ft3, g/cm3)")
                             ->type_name("DENSITY")
                             ->default_str("1000 kg/m3");
  CLI::Option* o_mu_g = app.add_option("--gas-viscosity", mu_g, "Gas dynamic viscosity: Pa s, or with its unit (cP, mPa s, uPa s)")
                            ->type_name("VISCOSITY")
                            ->default_str("1.812e-5 Pa s");
  CLI::Option* o_mu_l = app.add_option("--liquid-viscosity", mu_l, "Liquid dynamic viscosity: Pa s, or with its unit (1cP, mPa s)")
                            ->type_name("VISCOSITY")
                            ->default_str("0.001 Pa s");
  CLI::Option* o_d = app.add_option("--diameter", diameter, "Pipe diameter: m, or with its unit (200mm, 8in, cm)")
                         ->type_name("LENGTH")
                         ->default_str("0.05 m");
  CLI::Option* o_incl = app.add_option("--inclination", incl, "Inclination, degrees, positive for downward flow")
                            ->type_name("DEGREES")
                            ->default_str("0 degrees");
  CLI::Option* o_sigma =
      app.add_option("--surface-tension", sigma, "Surface tension: N/m, or with its unit (72mN/m, dyn/cm); used by the unified model")
          ->type_name("TENSION")
          ->default_str("0.072 N/m");
  std::string model_name = "td1976";
  CLI::Option* o_model = app.add_option("--model", model_name,
                 "Flow-pattern model: td1976 (Taitel & Dukler 1976, the map of Regmap24) or barnea1987 "
                 "(Barnea's unified model, any slope)")
      ->type_name("NAME")
      ->capture_default_str();

  std::string input = "-";
  CLI::Option* o_file = app.add_option("file", input, "Input rows (rows mode); - or none for standard input");

  bool grid = false, csv = false;
  std::string plp_path;
  Window window;
  std::string jg_min, jg_max, jl_min, jl_max;
  double density = 20;
  app.add_flag("--grid", grid, "Classify a logarithmic grid of the window instead of reading rows");
  CLI::Option* o_plp = app.add_option("--plp", plp_path, "Grid mode: the window from a Regmap24.plp file");
  CLI::Option* o_jg_min =
      app.add_option("--jg-min", jg_min, "Grid mode: least jg, m/s or ft/s")->type_name("VELOCITY")->default_str("0.005 m/s");
  CLI::Option* o_jg_max =
      app.add_option("--jg-max", jg_max, "Grid mode: greatest jg")->type_name("VELOCITY")->default_str("500 m/s");
  CLI::Option* o_jl_min =
      app.add_option("--jl-min", jl_min, "Grid mode: least jl")->type_name("VELOCITY")->default_str("0.005 m/s");
  CLI::Option* o_jl_max =
      app.add_option("--jl-max", jl_max, "Grid mode: greatest jl")->type_name("VELOCITY")->default_str("50 m/s");
  CLI::Option* o_density =
      app.add_option("--points-per-decade", density, "Grid mode: points per decade of each velocity")->capture_default_str();
  CLI::Option* o_csv = app.add_flag("--csv", csv, "Grid mode: write the CSV of rows mode for the grid points");
  bool with_margins = false;
  CLI::Option* o_margins = app.add_flag(
      "--margins", with_margins,
      "Rows mode: add jl_up,jl_down,jg_up,jg_down, the factors on jl or jg (the other held) that reach the "
      "nearest other regime within three decades; empty where none (about a millisecond per point)");
  bool with_hydraulics = false;
  CLI::Option* o_hydraulics = app.add_flag(
      "--hydraulics", with_hydraulics,
      "Add the liquid holdup and the pressure gradient of each point from the closure of its regime: "
      "hydraulics_status,closure,holdup,dpdx,dpdx_friction,dpdx_gravity (-dp/dx, Pa/m) and the closure's "
      "quantities closure_hl_over_d,closure_film_H,H_LS,v_TB,beta,H_LF (empty where none); rows mode, "
      "or grid mode with --csv");
  std::string closures_name = "refined";
  CLI::Option* o_closures =
      app.add_option("--closures", closures_name,
                     "With --hydraulics or --show: refined (the stratified layer's interface wavy above the "
                     "wave transition, Andritsos & Hanratty 1987; annular flow from horizontal to 10 degrees "
                     "downward as that layer) or sheet (smooth; the uniform annular film)")
          ->type_name("NAME")
          ->capture_default_str();
  std::string show = "regimes";
  CLI::Option* o_show = app.add_option(
      "--show", show,
      "With --png: colour the window by regimes, holdup (the liquid holdup) or dpdx (the pressure "
      "gradient, logarithmic scale), the transitions drawn over it")
      ->type_name("WHAT")
      ->capture_default_str();
  std::string png_path, points_path;
  CLI::Option* o_png = app.add_option(
      "--png", png_path, "Grid mode: draw the map (regions, names, curves of the 1976 model) into the PNG FILE with gnuplot, in place of the grid lines");
  CLI::Option* o_points =
      app.add_option("--points", points_path, "With --png: mark the operating points of a CSV FILE (jg,jl rows or this command's CSV)");
  std::string plot_script;
  CLI::Option* o_plot_script = app.add_option(
      "--plot-script", plot_script,
      "With --png: draw with this gnuplot script FILE in place of the Regmap24.plt installed with the program "
      "(a script in the working directory is never used unless named here)");
  const unsigned cores = std::thread::hardware_concurrency();
  int threads = cores == 0 ? 1 : static_cast<int>(std::min(cores, 16u));
  app.add_option("--threads", threads, "Worker threads, 1 to 64 (default: the processors, at most 16)")
      ->check(CLI::Range(1, 64));
  app.formatter(std::make_shared<HelpFormatter>());

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      return app.exit(e);  // --help, --version
    }
    error_line(e.what());
    std::fputs("Usage: regmap24-classify [OPTIONS] [FILE]\n"
               "       regmap24-classify --grid [OPTIONS]\n"
               "Run with --help for the options.\n",
               stderr);
    return kBadInput;
  }

  // The fluid and window options, each read in its unit; a value that is not a finite
  // number, or a unit not of its quantity, is named with the option.
  const std::vector<QuantityOption> quantities = {
      {o_rho_g, &rho_g, Quantity::Density, "gas_density"},
      {o_rho_l, &rho_l, Quantity::Density, "liquid_density"},
      {o_mu_g, &mu_g, Quantity::Viscosity, "gas_viscosity"},
      {o_mu_l, &mu_l, Quantity::Viscosity, "liquid_viscosity"},
      {o_d, &diameter, Quantity::Length, "diameter_m"},
      {o_incl, &incl, Quantity::Angle, "inclination_deg"},
      {o_sigma, &sigma, Quantity::SurfaceTension, "surface_tension"},
      {o_jg_min, &jg_min, Quantity::Velocity, "jg_min"},
      {o_jg_max, &jg_max, Quantity::Velocity, "jg_max"},
      {o_jl_min, &jl_min, Quantity::Velocity, "jl_min"},
      {o_jl_max, &jl_max, Quantity::Velocity, "jl_max"}};
  Fluids typed;  // the fluid options' values, put over the case file's below
  double typed_window[4] = {};
  for (std::size_t k = 0; k < quantities.size(); ++k) {
    const QuantityOption& q = quantities[k];
    if (q.option->count() == 0) continue;
    try {
      const double v = parse_quantity(*q.text, q.quantity);
      if (k < 7) {
        double* fields[] = {&typed.gas_density, &typed.liquid_density, &typed.gas_viscosity, &typed.liquid_viscosity,
                            &typed.diameter_m, &typed.inclination_deg, &typed.surface_tension};
        *fields[k] = v;
      } else {
        typed_window[k - 7] = v;
      }
    } catch (const std::invalid_argument& e) {
      error_line(q.option->get_name() + ": " + e.what());
      return kBadInput;
    }
  }
  if (o_density->count() > 0 && !std::isfinite(density)) {
    error_line("--points-per-decade: not a finite number");
    return kBadInput;
  }
  Model model = Model::TaitelDukler1976;
  if (model_name == "barnea1987") {
    model = Model::Barnea1987;
  } else if (model_name != "td1976") {
    error_line("--model: unknown model '" + model_name + "' (td1976 or barnea1987)");
    return kBadInput;
  }
  Hydraulics hydraulics = Hydraulics::Off;
  if (closures_name != "refined" && closures_name != "sheet") {
    error_line("--closures: unknown set of closures '" + closures_name + "' (refined or sheet)");
    return kBadInput;
  }
  if (show != "regimes" && show != "holdup" && show != "dpdx") {
    error_line("--show: unknown quantity '" + show + "' (regimes, holdup or dpdx)");
    return kBadInput;
  }
  if (o_closures->count() > 0 && o_hydraulics->count() == 0 && show == "regimes") {
    error_line("--closures chooses the closures of --hydraulics or --show holdup|dpdx");
    return kBadInput;
  }
  if (with_hydraulics) hydraulics = closures_name == "sheet" ? Hydraulics::Sheet : Hydraulics::Refined;
  if (o_show->count() > 0 && o_png->count() == 0) {
    error_line("--show colours the picture of --png");
    return kBadInput;
  }
  if (grid && with_hydraulics && o_csv->count() == 0) {
    error_line("--hydraulics in grid mode writes the CSV of --csv (or colour a picture with --png --show)");
    return kBadInput;
  }
  // The options of one mode are refused in the other, rather than silently ignored.
  if (grid) {
    if (o_file->count() > 0) {
      error_line("a FILE of rows is read only in rows mode (without --grid)");
      return kBadInput;
    }
    if (o_margins->count() > 0) {
      error_line("--margins is an option of rows mode (without --grid)");
      return kBadInput;
    }
  } else {
    for (CLI::Option* option : {o_plp, o_jg_min, o_jg_max, o_jl_min, o_jl_max, o_density, o_csv}) {
      if (option->count() > 0) {
        error_line(option->get_name() + " is an option of grid mode (--grid)");
        return kBadInput;
      }
    }
  }

  // --png draws the map of the grid's window in place of the grid lines; --points goes with it.
  if (o_png->count() > 0 || o_points->count() > 0 || o_plot_script->count() > 0) {
    const char* refusal = !grid                 ? "--png is an option of grid mode (--grid)"
                          : o_png->count() == 0 && o_points->count() > 0
                              ? "--points marks points on the picture of --png"
                          : o_png->count() == 0 ? "--plot-script draws the picture of --png"
                          : o_csv->count() > 0  ? "--csv writes the grid lines, which --png draws instead"
                          : o_density->count() > 0
                              ? "--points-per-decade sets the grid lines, which --png draws instead"
                              : nullptr;
    if (refusal != nullptr) {
      error_line(refusal);
      return kBadInput;
    }
  }

  try {
    if (case_opt->count() > 0) {
      // The file's model, when it names one, unless --model is given.
      const CaseFile file = read_case_file(case_path);
      fluids = file.fluids;
      if (file.has_model && o_model->count() == 0) model = file.model;
    }
    if (o_rho_g->count() > 0) fluids.gas_density = typed.gas_density;
    if (o_rho_l->count() > 0) fluids.liquid_density = typed.liquid_density;
    if (o_mu_g->count() > 0) fluids.gas_viscosity = typed.gas_viscosity;
    if (o_mu_l->count() > 0) fluids.liquid_viscosity = typed.liquid_viscosity;
    if (o_d->count() > 0) fluids.diameter_m = typed.diameter_m;
    if (o_incl->count() > 0) fluids.inclination_deg = typed.inclination_deg;
    if (o_sigma->count() > 0) fluids.surface_tension = typed.surface_tension;
    window.jg_min = typed_window[0];
    window.jg_max = typed_window[1];
    window.jl_min = typed_window[2];
    window.jl_max = typed_window[3];
    // Fluids that the model cannot use are refused before any row is read, each refusal
    // under the option the user wrote.
    std::unique_ptr<Classifier> made;
    try {
      made = std::make_unique<Classifier>(fluids, model, hydraulics);
    } catch (const InputError& e) {
      for (const InputError::Refusal& r : e.refusals()) {
        error_line(named_refusal(r, quantities, case_opt->count() > 0 ? case_path : ""));
      }
      return kBadInput;
    }
    const Classifier& classifier = *made;
    // Values the model takes but that are probably a slip of unit: a warning each, with
    // the value as it was probably meant.
    for (const PlausibilityWarning& w : plausibility_warnings(fluids)) {
      std::string text = "warning: " + w.text;
      for (const QuantityOption& q : quantities) {
        if (w.field == q.field && q.option->count() > 0 && !w.meant.empty()) {
          text += " (" + q.option->get_name() + " " + (w.meant.find(' ') != std::string::npos ? "'" + w.meant + "'" : w.meant) + ")";
        }
      }
      error_line(text);
    }

    if (grid) {
      // The window of the map menu, or of a range file when one is named; options override.
      Window w;
      if (o_plp->count() > 0) read_range_file(plp_path, w);
      if (o_jg_min->count() > 0) w.jg_min = window.jg_min;
      if (o_jg_max->count() > 0) w.jg_max = window.jg_max;
      if (o_jl_min->count() > 0) w.jl_min = window.jl_min;
      if (o_jl_max->count() > 0) w.jl_max = window.jl_max;
      if (o_png->count() > 0) {
        const Shown shown = show == "holdup" ? Shown::Holdup : show == "dpdx" ? Shown::Dpdx : Shown::Regimes;
        return draw_map_picture(PictureRequest{fluids, w, classifier.model(), shown,
                                               closures_name == "sheet" ? Hydraulics::Sheet : Hydraulics::Refined,
                                               png_path, points_path, plot_script});
      }
      if (!(density > 0)) {
        error_line("--points-per-decade: must be above 0");
        return kBadInput;
      }
      OutputBuffer out(STDOUT_FILENO);
      return classify_grid(classifier, w, density, csv, static_cast<unsigned>(threads), out);
    }

    int fd = STDIN_FILENO;
    if (input != "-") {
      fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        error_line(input + ": " + std::strerror(errno));
        return kBadInput;
      }
    }
    OutputBuffer out(STDOUT_FILENO);
    RowInput rows(fd, classifier);
    classify_rows(classifier, rows, out, static_cast<unsigned>(threads), with_margins);
    if (fd != STDIN_FILENO) ::close(fd);
    return finish(out, rows.had_bad_rows() ? kBadInput : 0);
  } catch (const CaseFileError& e) {
    error_line(e.what());
    return kBadInput;
  } catch (const InputError& e) {
    error_line(e.what());
    return kBadInput;
  } catch (const std::exception& e) {
    // Out of memory, or no thread could be started: nothing escapes main.
    error_line(e.what());
    return kWriteFailed;
  }
}

}  // namespace regmap
