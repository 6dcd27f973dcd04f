// End to end with the real gnuplot, from a working directory that holds no plot script:
// the launcher then draws with the script that came with it (beside it in the source tree,
// under share/regmap24/ when installed), and says so; a script in the working directory
// still wins. The picture carries the case of Regmap24.cas as its subtitle and names the
// curves it cannot draw; the plot script reports both on the error stream when
// REGMAP24_PLOT_REPORT=1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace regmap::test {
namespace {

namespace fs = std::filesystem;

const std::string kSourcePlot = REGMAP24_SOURCE_DIR "/plot";
const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);
const char* const kFallback = "\nwgnuplot.exe: no Regmap24.plt in the working directory; using ";
const char* const kDefaultSubtitle =
    "Regmap24.plt: subtitle: gaz ρ_G 1.2 kg/m³, μ_G 1.812×10^{-5} Pa s ;  liquide ρ_L 1000 "
    "kg/m³, μ_L 0.001 Pa s ;  D 50 mm, conduite horizontale\n";
// The start of the line on the regions of the default map, from the program's Regmap24.reg.
const char* const kDefaultRegions = "Regmap24.plt: regions: 5 drawn from 800 x 640 cells, 5 named";


struct ShellRun {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs `command` through /bin/sh in `dir` with `input` on standard input, no display, and
// `env` (assignments such as "PATH=...") before the command. The streams go through files
// in `io`, outside `dir`.
ShellRun shell(const std::string& dir, const std::string& io, const std::string& env,
               const std::string& command, const std::string& input = "") {
  write_file(io + "/stdin", input);
  const std::string cmd = "cd '" + dir + "' && unset DISPLAY WAYLAND_DISPLAY && " + env + " " +
                          command + " <'" + io + "/stdin' >'" + io + "/stdout' 2>'" + io +
                          "/stderr'";
  const int raw = std::system(cmd.c_str());
  ShellRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  r.out = read_file(io + "/stdout");
  r.err = read_file(io + "/stderr");
  return r;
}

class PlotFromAnywhere : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gnuplot_installed()) {
      GTEST_SKIP() << "gnuplot is not installed: install it (apt-get install gnuplot-nox) "
                      "to run the end-to-end tests of the map picture";
    }
    io_ = scratch_.path() + "/io";
    work_ = scratch_.path() + "/work";
    fs::create_directory(io_);
    fs::create_directory(work_);
  }

  // The built program, with the launcher of the source tree first on PATH.
  ShellRun program(const std::string& replies, const std::string& env = "") {
    return shell(work_, io_, "PATH='" + kSourcePlot + "':" + gnuplot_system_path() + " " + env,
                 "'" REGMAP24_EXE "'", replies);
  }
  std::string file(const char* name) const { return read_file(work_ + "/" + name); }
  void expect_png() const {
    const std::string png = file("Regmap24.png");
    ASSERT_GT(png.size(), kPngSignature.size());
    EXPECT_EQ(png.substr(0, kPngSignature.size()), kPngSignature);
  }

  ScratchDir scratch_;
  std::string io_;
  std::string work_;
};

TEST_F(PlotFromAnywhere, LauncherUsesTheScriptBesideItAndSaysSoOnOneLine) {
  const ShellRun r = program(kDefaultReplies);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("Gnuplot script launch"), std::string::npos);
  EXPECT_EQ(r.err, kFallback + kSourcePlot + "/Regmap24.plt\n");
  expect_png();
}

TEST_F(PlotFromAnywhere, ScriptInTheWorkingDirectoryWins) {
  write_file(work_ + "/Regmap24.plt", "set print 'mine.txt'\nprint 'mine'\n");
  const ShellRun r = program(kDefaultReplies);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(file("mine.txt"), "mine\n");
  EXPECT_FALSE(file_exists(work_ + "/Regmap24.png"));
}

// The subtitle says which case the picture shows, and the curves that the map cannot draw
// are named with the reason the console gives: A and B at an upward slope leave the window
// at their first point (the console shows one regime line each, at the negative JL of AB),
// C is not traced (the console says so, JL <= 0 at AC).
TEST_F(PlotFromAnywhere, SubtitleAndCurvesLeftOutFollowTheCase) {
  struct Case {
    const char* what;
    const char* replies;
    std::string subtitle;
    std::string left_out;
    const char* regions;
  };
  const Case cases[] = {
      {"defaults", kDefaultReplies, kDefaultSubtitle, "Regmap24.plt: not drawn: \n",
       kDefaultRegions},
      {"10 degrees downward, other fluids", "6,10\n1,2.5\n4,0.0015\n5,100\n0,0\n0,0\n",
       "Regmap24.plt: subtitle: gaz ρ_G 2.5 kg/m³, μ_G 1.812×10^{-5} Pa s ;  liquide ρ_L 1000 "
       "kg/m³, μ_L 0.0015 Pa s ;  D 100 mm, conduite 10° (descendante)\n",
       "Regmap24.plt: not drawn: \n", "Regmap24.plt: regions: 5 drawn from 800 x 640 cells, 5 named"},
      {"5 degrees upward", "6,-5\n0,0\n0,0\n",
       "Regmap24.plt: subtitle: gaz ρ_G 1.2 kg/m³, μ_G 1.812×10^{-5} Pa s ;  liquide ρ_L 1000 "
       "kg/m³, μ_L 0.001 Pa s ;  D 50 mm, conduite 5° (montante)\n",
       "Regmap24.plt: not drawn: A : JL < 0 dès AB, arrêtée\n    au premier point\n"
       "B : JL < 0 dès AB, arrêtée\n    au premier point\nC : non tracée : JL ≤ 0 en AC\n",
       // SW is a sliver at the bottom edge, too small even for its code.
       "Regmap24.plt: regions: 4 drawn from 800 x 640 cells, 3 named"},
  };
  for (const Case& c : cases) {
    fs::remove(work_ + "/Regmap24.png");
    const ShellRun r = program(c.replies, "REGMAP24_PLOT_REPORT=1");
    EXPECT_EQ(r.status, 0) << c.what;
    const std::string head = kFallback + kSourcePlot + "/Regmap24.plt\n" + c.subtitle + c.left_out;
    EXPECT_EQ(r.err.substr(0, head.size()), head) << c.what;
    EXPECT_EQ(r.err.substr(head.size()).rfind(c.regions, 0), 0u) << c.what << ": " << r.err;
    expect_png();
  }
}

// A missing case file, or one without all six values, gives a picture without subtitle
// and no word from gnuplot.
TEST_F(PlotFromAnywhere, NoSubtitleWithoutAWholeCase) {
  ASSERT_EQ(program(kDefaultReplies).status, 0);
  const std::string gnuplot = "'" + kSourcePlot + "/wgnuplot.exe' Regmap24.plt";
  const char* const cases[] = {"", "cas_rho_G = 1.2\r\ncas_rho_L = 1000\r\n"};
  for (const char* text : cases) {
    fs::remove(work_ + "/Regmap24.png");
    fs::remove(work_ + "/Regmap24.cas");
    if (*text != '\0') write_file(work_ + "/Regmap24.cas", text);
    const ShellRun r =
        shell(work_, io_, "PATH=" + gnuplot_system_path() + " REGMAP24_PLOT_REPORT=1", gnuplot);
    EXPECT_EQ(r.status, 0) << text;
    const std::string head = kFallback + kSourcePlot +
                             "/Regmap24.plt\nRegmap24.plt: subtitle: \nRegmap24.plt: not drawn: \n";
    EXPECT_EQ(r.err.substr(0, head.size()), head) << text;
    EXPECT_EQ(r.err.substr(head.size()).rfind(kDefaultRegions, 0), 0u) << text << ": " << r.err;
    expect_png();
  }
}

// The plot script reads the case and range files as data: a gnuplot command added to
// either after a run (a shell command through system() or '!', a script through load) is
// never run, and the picture is drawn as before, with the case's subtitle and the regions
// (whose window must match the one read from Regmap24.plp).
TEST_F(PlotFromAnywhere, CommandsInTheCaseAndRangeFilesAreNeverRun) {
  ASSERT_EQ(program(kDefaultReplies).status, 0);
  const std::string cas = file("Regmap24.cas"), plp = file("Regmap24.plp");
  write_file(work_ + "/evil.gp", "system(\"touch loaded\")\n");
  const std::string gnuplot = "'" + kSourcePlot + "/wgnuplot.exe' Regmap24.plt";
  const char* const lines[] = {"system(\"touch X\")\r\n", "!touch X\r\n", "load 'evil.gp'\r\n",
                               "cas_D_mm = system(\"touch X\")\r\n"};
  for (const char* name : {"Regmap24.cas", "Regmap24.plp"}) {
    for (const char* line : lines) {
      SCOPED_TRACE(std::string(name) + " + " + line);
      write_file(work_ + "/Regmap24.cas", cas);
      write_file(work_ + "/Regmap24.plp", plp);
      write_file(work_ + "/" + name, read_file(work_ + "/" + name) + line);
      fs::remove(work_ + "/Regmap24.png");
      const ShellRun r =
          shell(work_, io_, "PATH=" + gnuplot_system_path() + " REGMAP24_PLOT_REPORT=1", gnuplot);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_FALSE(file_exists(work_ + "/X"));
      EXPECT_FALSE(file_exists(work_ + "/loaded"));
      EXPECT_NE(r.err.find(kDefaultSubtitle), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(kDefaultRegions), std::string::npos) << r.err;
      expect_png();
    }
  }
}

// The picture draws no line through the points of Regmap24.out that are on no transition
// (listed in Regmap24.reg), as regmap24-classify --png leaves them out: in the wide window
// of the reference run, curve A ends at JG = 174 m/s, JL = 7e-9 m/s, and would otherwise
// climb back along such points to JL = 2.4e-6 m/s at JG = 5250 m/s. Counted in the picture: pixels of A's colour (#1f4e9c) in
// the box JG 200 to 2500 m/s, JL 1e-11 to 3e-8 m/s, where no transition lies; and, that
// the colour is found at all, in the whole plot area.
TEST_F(PlotFromAnywhere, CurvePointsOnNoTransitionAreNotDrawn) {
  if (std::system("/usr/bin/python3 -c 'import matplotlib.image' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no matplotlib for /usr/bin/python3 (apt-get install python3-matplotlib)";
  }
  const ShellRun r = program(read_file(REGMAP24_SOURCE_DIR "/tests/data/wide_window_A_without_root/stdin"));
  ASSERT_EQ(r.status, 0) << r.err;
  expect_png();
  // Plot area: x 9 % to 75 % of 1200 px over JG 5e-3 to 5e3; y from 91 % to 10 % of 800 px
  // (from the top) over JL 1e-12 to 50.
  const std::string cmd =
      "/usr/bin/python3 -c 'import sys, math, matplotlib.image as m\n"
      "i = m.imread(sys.argv[1])[:, :, :3]\n"
      "x = lambda jg: int(108 + (math.log10(jg) - math.log10(5e-3)) / 6 * 792)\n"
      "y = lambda jl: int(728 - (math.log10(jl) + 12) / (math.log10(50) + 12) * 648)\n"
      "a = (abs(i[:, :, 0] - 31 / 255) < 0.15) & (abs(i[:, :, 1] - 78 / 255) < 0.15) & (abs(i[:, :, 2] - 156 / 255) < 0.15)\n"
      "print(a[y(3e-8):y(1e-11), x(200):x(2500)].sum(), a[80:728, 108:900].sum())' '" +
      work_ + "/Regmap24.png' > '" + io_ + "/count'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::istringstream counts(read_file(io_ + "/count"));
  long in_box = -1, in_plot = -1;
  counts >> in_box >> in_plot;
  EXPECT_EQ(in_box, 0) << "curve A drawn through points on no transition";
  EXPECT_GT(in_plot, 300) << "curve A's colour not found in the picture";
}

// The build tree of the program: the first directory above it that holds a CMakeCache.txt.
std::string build_tree() {
  for (fs::path p = fs::path(REGMAP24_EXE).parent_path(); !p.empty() && p != p.root_path();
       p = p.parent_path()) {
    if (fs::exists(p / "CMakeCache.txt")) return p.string();
  }
  return "";
}

// `cmake --install` into a fresh prefix, then the installed program from an empty
// directory with only the installed bin/ added to PATH: the map is drawn with the
// installed plot script, and no file has been copied by hand.
TEST_F(PlotFromAnywhere, InstalledProgramDrawsFromAnEmptyDirectory) {
  const std::string build = build_tree();
  ASSERT_FALSE(build.empty()) << "no build tree above " << REGMAP24_EXE;
  const std::string prefix = scratch_.path() + "/prefix";
  const ShellRun install =
      shell(scratch_.path(), io_, "", "cmake --install '" + build + "' --prefix '" + prefix + "'");
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  for (const char* installed : {"bin/Regmap24", "bin/wgnuplot.exe", "share/regmap24/Regmap24.plt"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix + "/" + installed)) << installed;
  }
  const ShellRun r =
      shell(work_, io_, "PATH='" + prefix + "/bin':" + gnuplot_system_path() + " REGMAP24_PLOT_REPORT=1",
            "Regmap24", kDefaultReplies);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("Gnuplot script launch"), std::string::npos);
  // The regions come with the program's Regmap24.reg: no other program is needed.
  const std::string head = kFallback + prefix + "/bin/../share/regmap24/Regmap24.plt\n" +
                           kDefaultSubtitle + "Regmap24.plt: not drawn: \n" + kDefaultRegions;
  EXPECT_EQ(r.err.substr(0, head.size()), head) << r.err;
  expect_png();
  EXPECT_EQ(split_crlf(file("Regmap24.out")).size(), 318u);
  EXPECT_TRUE(file_exists(work_ + "/Regmap24.cas"));
  EXPECT_TRUE(file_exists(work_ + "/Regmap24.reg"));
  EXPECT_FALSE(file_exists(work_ + "/Regmap24.plt"));
}

}  // namespace
}  // namespace regmap::test
