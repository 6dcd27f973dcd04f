#include "driver/program_flow.h"

#include <cmath>
#include <exception>
#include <string>

#include "driver/case_file.h"
#include "driver/console.h"
#include "driver/menu_checks.h"
#include "library/number_layout.h"
#include "driver/output_file.h"
#include "driver/parameter_menu.h"
#include "driver/plotter.h"
#include "driver/region_file.h"
#include "driver/reply_reader.h"
#include "model/flow_state.h"
#include "model/setup.h"
#include "transitions/map_tracing.h"
#include "regmap24/run_files.h"
#include "transitions/root_finder.h"

namespace regmap {

namespace {

// A menu shown until the user leaves it with values the model can use, or stops.
template <class Check>
MenuExit menu(Console& console, ReplyReader& reader, const char* title,
              const char* const labels[], double values[], NumberLayout layout, Check check) {
  for (;;) {
    if (LIRE(console, reader, title, 6, labels, values, layout) == MenuExit::Stop) {
      return MenuExit::Stop;
    }
    if (check(values, console)) return MenuExit::Leave;
  }
}

// A line of the range file (the library's range_file_line) with both limits in the
// scientific layout (10, 3).
std::string range_line(char axis, double lo, double hi) {
  return range_file_line(axis, format_real(lo, kRangeLayout), format_real(hi, kRangeLayout));
}

int run(ProgramEnvironment& env) {
  Console& console = env.console;
  double PFLU[6];
  double PMAP[6];
  for (int i = 0; i < 6; ++i) PFLU[i] = kFluidDefaults[i];
  for (int i = 0; i < 6; ++i) PMAP[i] = kMapDefaults[i];

  // Every field of the flow model state starts at zero, then PI is set.
  fm = FlowModelState{};
  sv_storage = RootFinderStorage{};
  fm.PI = 4 * std::atan(1.0);

  OutputFile curve(kCurveFileName, env.files);
  OutputFile range(kRangeFileName, env.files);

  ReplyReader reader(env.keyboard);
  if (menu(console, reader, kFluidTitle, kFluidLabels, PFLU, kFluidMenuLayout,
           check_fluid_values) == MenuExit::Stop) {
    return 0;
  }
  set_up_fluid(PFLU);

  if (menu(console, reader, kMapTitle, kMapLabels, PMAP, kMapMenuLayout, check_map_values) ==
      MenuExit::Stop) {
    return 0;
  }
  const MapWindow window = map_window(PMAP);

  range.write_line(range_line('x', window.JGMIN, window.JGMAX));
  range.write_line(range_line('y', window.JLMIN, window.JLMAX));
  // The range file is complete before map tracing starts: a failure to write it ends the
  // run before the curve file is touched, and a later failure of the curve file leaves
  // the range file whole.
  range.flush();
  // The case beside the map, for the picture; a failure here is only a warning.
  write_case_file(PFLU, env.files, env.errors);

  set_up_gravity_and_laws();

  TriplePoints triple;
  trace_map(window, triple, console, curve);

  curve.close();
  range.close();
  // The regions of the map for its picture, once the curve and range files are complete;
  // a failure here is only a warning.
  write_region_file(PFLU, PMAP, env.files, env.errors);

  console.flush();
  const int ISTAT = env.plotter.run(kPlotCommand);
  if (ISTAT != 0) {
    console.line("Gnuplot script launch was not successful :" + format_integer(ISTAT, kStatusWidth));
  }
  return 0;
}

}  // namespace

int run_program(ProgramEnvironment& env) {
  int status = 1;
  std::string failure;
  try {
    status = run(env);
  } catch (const std::exception& e) {
    // A FileError (an output file that cannot be opened or written), or anything else
    // that ends the run early.
    failure = e.what();
  }
  env.console.finish();
  if (!failure.empty()) {
    const std::string message = "Regmap24: " + failure + "\n";
    env.errors.write(message.data(), message.size());
    env.errors.flush();
    return 1;
  }
  return status;
}

}  // namespace regmap
