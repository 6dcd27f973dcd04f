// regmap24-line: the segment reader (header orders, comments, each refused row named by its
// line and column), the table and the totals as the library computed them, and the
// program's exit statuses: a line marched, a line that cannot carry the flow (the rows up
// to there written, where and why on standard error), refused input with nothing written
// and an earlier output kept, and the picture.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command/line_command.h"
#include "support/test_support.h"

extern char** environ;

namespace regmap {
namespace {

using test::read_file;
using test::ScratchDir;
using test::write_file;

TEST(LineSegments, ReadsHeaderOrdersCommentsAndCrLf) {
  struct Case {
    std::string text;
    std::vector<Segment> expected;
  };
  const std::vector<Case> cases{
      {"100,0,0.1\n250.5,-3,0.15\n", {{100, 0, 0.1}, {250.5, -3, 0.15}}},
      {"# profile\r\ndiameter, length ,inclination\r\n\r\n0.2,1e3,90\r\n", {{1000, 90, 0.2}}},
      {"inclination_deg,diameter_m,length_m\n-90,0.05,12\n# end\n", {{12, -90, 0.05}}},
  };
  for (const Case& c : cases) {
    std::vector<Segment> s;
    std::string error;
    ASSERT_TRUE(read_segments(c.text, s, error)) << error;
    ASSERT_EQ(s.size(), c.expected.size());
    for (std::size_t k = 0; k < s.size(); ++k) {
      EXPECT_EQ(s[k].length_m, c.expected[k].length_m);
      EXPECT_EQ(s[k].inclination_deg, c.expected[k].inclination_deg);
      EXPECT_EQ(s[k].diameter_m, c.expected[k].diameter_m);
    }
  }
}

TEST(LineSegments, RefusesEachBadRowNamingItsLineAndColumn) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"100,0,0.1\n200,0,abc\n", "2: diameter: not a number: \"abc\""},
      {"length,inclination,diameter\n100,0,0.1\n\n-5,0,0.1\n", "4: length: must be a finite number above 0"},
      {"100,nan,0.1\n", "1: inclination: must be a number from -90 to 90"},
      {"100,-90.5,0.1\n", "1: inclination: must be a number from -90 to 90"},
      {"inf,0,0.1\n", "1: length: must be a finite number above 0"},
      {"100,0,0\n", "1: diameter: must be a finite number above 0"},
      {"100,0\n", "1: a segment has three fields (length, inclination, diameter), this row 2"},
      {"100,0,0.1,7\n", "1: a segment has three fields (length, inclination, diameter), this row 4"},
      {"length,slope,diameter\n100,0,0.1\n", "1: header: unknown or repeated column \"slope\" (the columns are length, inclination, diameter)"},
      {"100,0,0.1x\n", "1: diameter: not a number: \"0.1x\""},
      {"# nothing\n\n", "the file has no segment"},
  };
  for (const auto& [text, message] : cases) {
    std::vector<Segment> s;
    std::string error;
    EXPECT_FALSE(read_segments(text, s, error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

struct CommandRun {
  int status = -1;
  std::string out, err;
};

// Runs regmap24-line with `args` in the current directory, standard input from `input`.
CommandRun run(const std::vector<std::string>& args, const std::string& input = "") {
  write_file(".in", input);
  std::vector<std::string> all{REGMAP24_LINE_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, ".in", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, ".out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, ".err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  CommandRun r;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return r;
  posix_spawn_file_actions_destroy(&actions);
  int raw = 0;
  waitpid(pid, &raw, 0);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  r.out = read_file(".out");
  r.err = read_file(".err");
  return r;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

const std::vector<std::string> kFluids{"--gas-density", "40", "--reference-pressure", "50e5", "--liquid-density",
                                       "850", "--liquid-viscosity", "3e-3", "--gas-viscosity", "1.2e-5",
                                       "--surface-tension", "0.025"};
constexpr const char* kHills = "length,inclination,diameter\n300,0,0.15\n250,-6,0.15\n200,4,0.15\n60,-90,0.1\n";

std::vector<std::string> with_fluids(std::vector<std::string> args) {
  args.insert(args.end(), kFluids.begin(), kFluids.end());
  return args;
}

// The command writes what the library computes: the same rows (shortest round-trip text)
// and totals, and no nan or inf anywhere.
TEST(LineCommand, WritesTheLibrarysRowsAndTotals) {
  const ScratchDir dir;
  const CommandRun r = run(with_fluids({"--gas-mass-flow", "1.5", "--liquid-mass-flow", "12", "--inlet-pressure",
                                        "25e5", "--margins"}),
                           kHills);
  ASSERT_EQ(r.status, 0) << r.err;
  LineFlow flow;
  flow.gas_mass_flow = 1.5;
  flow.liquid_mass_flow = 12;
  flow.gas.reference_density = 40;
  flow.gas.reference_pressure = 50e5;
  flow.liquid_density = 850;
  flow.liquid_viscosity = 3e-3;
  flow.gas_viscosity = 1.2e-5;
  flow.surface_tension = 0.025;
  LineOptions options;
  options.margins = true;
  const std::vector<Segment> line{{300, 0, 0.15}, {250, -6, 0.15}, {200, 4, 0.15}, {60, -90, 0.1}};
  const LineResult expected = line_from_inlet(line, flow, Model::Barnea1987, 25e5, options);
  EXPECT_EQ(r.out, line_table_text(expected, true));
  EXPECT_EQ(r.err, line_summary_text(expected));
  const auto rows = lines_of(r.out);
  ASSERT_EQ(rows.size(), expected.steps.size() + 1);
  EXPECT_EQ(rows[0], "x,elevation,pressure,gas_density,jg,jl,regime,holdup,dpdx,dpdx_friction,dpdx_gravity,segment,"
                     "jl_up,jl_down,jg_up,jg_down");
  EXPECT_EQ(rows[1].rfind("0,0,2500000,20,", 0), 0u) << rows[1];
  for (const std::string& text : {r.out, r.err}) {
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
  }
  EXPECT_NE(r.err.find("\nend,arrived\n"), std::string::npos);

  // Back from the outlet pressure, the totals to a file.
  const CommandRun back = run(with_fluids({"-", "--gas-mass-flow", "1.5", "--liquid-mass-flow", "12",
                                           "--outlet-pressure", "20e5", "--summary", "totals.csv", "-o", "rows.csv"}),
                              kHills);
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, "");
  EXPECT_EQ(back.err, "");
  const LineResult b = line_from_outlet(line, flow, Model::Barnea1987, 20e5);
  EXPECT_EQ(read_file("rows.csv"), line_table_text(b, false));
  EXPECT_EQ(read_file("totals.csv"), line_summary_text(b));
}

TEST(LineCommand, AFlowTheLineCannotCarryWritesTheRowsUpToWhereItStopped) {
  const ScratchDir dir;
  const CommandRun r = run(with_fluids({"--gas-mass-flow", "15", "--liquid-mass-flow", "10", "--inlet-pressure",
                                        "20e5"}),
                           "20000,0,0.15\n20000,0,0.15\n");
  EXPECT_EQ(r.status, 1);
  const auto rows = lines_of(r.out);
  ASSERT_GT(rows.size(), 3u);
  EXPECT_NE(r.err.find("\nend,pressure_exhausted\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\noutlet_pressure,\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("regmap24-line: the march stopped at x = "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the line cannot carry the flow"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("nan"), std::string::npos);
  EXPECT_EQ(r.out.find("inf"), std::string::npos);
}

TEST(LineCommand, RefusedInputWritesNothingAndKeepsAnEarlierOutput) {
  const ScratchDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string input, message;
  };
  const std::vector<Case> cases{
      {{"--gas-mass-flow", "1", "--liquid-mass-flow", "2", "--inlet-pressure", "20e5"},
       "100,0,0.1\n100,95,0.1\n",
       "regmap24-line: standard input:2: inclination: must be a number from -90 to 90\n"},
      {{"--gas-mass-flow", "-1", "--liquid-mass-flow", "2", "--inlet-pressure", "20e5"},
       kHills,
       "regmap24-line: --gas-mass-flow: must be a finite number above 0 (for a phase alone, give a small flow of "
       "the other)\n"},
      {{"--gas-mass-flow", "1", "--liquid-mass-flow", "2"}, kHills,
       "regmap24-line: give exactly one of --inlet-pressure and --outlet-pressure\n"},
      {{"--gas-mass-flow", "1", "--liquid-mass-flow", "2", "--inlet-pressure", "0"}, kHills,
       "regmap24-line: --inlet-pressure: must be a finite number above the minimum pressure\n"},
      {{"--gas-mass-flow", "1", "--liquid-mass-flow", "2", "--inlet-pressure", "20e5", "--model", "td1976"}, kHills,
       "regmap24-line: standard input:5: inclination: must lie strictly between -90 and 90 for the 1976 model"},
  };
  // The segments come through the bounded reader: a directory or a device is refused.
  std::vector<Case> all = cases;
  for (const char* path : {".", "/dev/zero"}) {
    all.push_back({{path, "--gas-mass-flow", "1", "--liquid-mass-flow", "2", "--inlet-pressure", "20e5"},
                   "",
                   std::string("regmap24-line: ") + path + ": not a regular file\n"});
  }
  for (const Case& c : all) {
    write_file("rows.csv", "earlier\n");
    std::vector<std::string> args = with_fluids(c.args);
    args.insert(args.end(), {"-o", "rows.csv"});
    const CommandRun r = run(args, c.input);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err.substr(0, c.message.size()), c.message);
    EXPECT_EQ(read_file("rows.csv"), "earlier\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST(LineCommand, DrawsThePicture) {
  if (!test::gnuplot_installed()) GTEST_SKIP() << "gnuplot is not installed";
  const ScratchDir dir;
  const CommandRun r = run(with_fluids({"--gas-mass-flow", "1.5", "--liquid-mass-flow", "12", "--inlet-pressure",
                                        "25e5", "--png", "line.png", "-o", "rows.csv"}),
                           kHills);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string png = read_file("line.png");
  ASSERT_GT(png.size(), 1000u);
  EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n", 8), 0);
}

// A gnuplot in the working directory is never run, even with the working directory on PATH
// (an empty entry, "."): the picture is refused as gnuplot missing, and the rows stand.
TEST(LineCommand, NeverRunsAGnuplotOfTheWorkingDirectory) {
  const ScratchDir dir;
  write_file("gnuplot", "#!/bin/sh\ntouch ran\n");
  ASSERT_EQ(::chmod("gnuplot", 0755), 0);
  const char* saved = std::getenv("PATH");
  const std::string path = saved != nullptr ? saved : "/usr/bin:/bin";
  ::setenv("PATH", "::.", 1);
  const CommandRun r = run(with_fluids({"--gas-mass-flow", "1.5", "--liquid-mass-flow", "12", "--inlet-pressure",
                                        "25e5", "--png", "line.png", "-o", "rows.csv"}),
                           kHills);
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("gnuplot is not installed (not found on PATH), so the line cannot be drawn"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::ifstream("ran").good());
  EXPECT_FALSE(std::ifstream("line.png").good());
  EXPECT_NE(read_file("rows.csv").find("\n0,0,2500000,"), std::string::npos);
}

}  // namespace
}  // namespace regmap
