// Regmap24: the Taitel-Dukler flow-pattern map of gas-liquid flow in a horizontal or
// inclined pipe.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "driver/console.h"
#include "driver/output_file.h"
#include "driver/plotter.h"
#include "driver/program_flow.h"
#include "driver/reply_reader.h"
#include "regmap24/regmap24.h"

namespace {

class StderrSink final : public regmap::ByteSink {
 public:
  void write(const char* data, std::size_t size) override {
    while (size > 0) {
      const ssize_t n = ::write(STDERR_FILENO, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }
};

// What the program does, its two menus, the files it writes and the plot hand-off.
constexpr std::string_view kHelp =
    "Usage: Regmap24 [--help | --version]\n"
    "\n"
    "Computes the flow-pattern map of Taitel and Dukler for gas-liquid flow in a horizontal\n"
    "or inclined pipe: the transitions A (stratified to intermittent or annular), B\n"
    "(intermittent against annular), C (stratified smooth against stratified wavy) and D\n"
    "(intermittent against dispersed bubble), with the triple points AB, BD and AC.\n"
    "\n"
    "Run without arguments, it asks its questions in two French menus on standard input:\n"
    "  fluid menu  1 gas density (kg/m3), 2 liquid density (kg/m3), 3 gas and 4 liquid\n"
    "              dynamic viscosity (Pa s), 5 pipe diameter (mm), 6 inclination (degrees,\n"
    "              positive for downward flow);\n"
    "  map menu    1 JG minimum, 2 JG maximum, 3 JL minimum, 4 JL maximum (superficial gas\n"
    "              and liquid velocities of the window, m/s), 5 gas and 6 liquid grid\n"
    "              points per decade.\n"
    "A reply is a parameter number and a value, \"5,100\" or \"5 100\". \"0,0\" leaves the\n"
    "menu, and so does a reply that cannot be read (values unchanged); \"-1,0\" or the end\n"
    "of the input stops the run with \"Retour DOS\". Values the model cannot use are named\n"
    "and the same menu is shown again. Replies may be piped, for example\n"
    "  printf '6,10\\n0,0\\n0,0\\n' | Regmap24      (10 degrees downward)\n"
    "\n"
    "Files written in the working directory:\n"
    "  Regmap24.out  the curves, JG and JL in m/s, in five blocks: B, A falling and rising\n"
    "                from AB, D, C\n"
    "  Regmap24.plp  the plot window, \" set xrange[...]\" and \" set yrange[...]\"\n"
    "  Regmap24.cas  the case (fluids, diameter, inclination) for the picture's subtitle\n"
    "  Regmap24.reg  the flow regions of the window, the places of their names and why a\n"
    "                curve is not drawn, for the picture\n"
    "\n"
    "At the end the program runs \"wgnuplot.exe Regmap24.plt\" through /bin/sh and waits for\n"
    "it. The installed launcher wgnuplot.exe runs gnuplot on Regmap24.plt from the working\n"
    "directory, or else on the plot script installed with it, which draws Regmap24.png.\n"
    "\n"
    "Options (any other argument is ignored):\n"
    "  -h, --help  show this text and exit\n"
    "  --version   show the version and exit\n";

void write_stdout(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer and end the program before any file is opened; every other
  // argument is ignored, as the dialogue takes everything from the menus.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      write_stdout(kHelp);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      write_stdout(std::string("Regmap24 ") + regmap::version() + "\n");
      return 0;
    }
  }

  // A console piped into a reader that has gone away loses its text but does not end the
  // run: the map is still computed and written. The plotter gets the default back.
  ::signal(SIGPIPE, SIG_IGN);
  regmap::StdoutSink out;
  regmap::Console console(out);
  regmap::StdinLineSource keyboard;
  regmap::ShellPlotter plotter;
  StderrSink errors;
  regmap::ProgramEnvironment env{console, keyboard, regmap::real_file_system(), plotter, errors};
  return regmap::run_program(env);
}
