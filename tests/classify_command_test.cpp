// regmap24-classify as a process: rows in, CSV out, the bad rows named by line with the
// others still classified, the grid of the window for gnuplot, the fluids of a
// Regmap24.cas, the options, and memory that does not grow with the input.
#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command/classify_io.h"
#include "regmap24/regmap24.h"
#include "support/test_support.h"

extern char** environ;

namespace regmap {
namespace {

using test::read_file;
using test::ScratchDir;
using test::write_file;

struct CommandRun {
  int status = -1;
  std::string out, err;
};

// Runs regmap24-classify with `args` in the current directory, standard input from the
// file `input`, and collects its output and its exit status.
CommandRun run_file(const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> all{REGMAP24_CLASSIFY_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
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

CommandRun run(const std::vector<std::string>& args, const std::string& input = "") {
  write_file(".in", input);
  return run_file(args, ".in");
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> fields_of(const std::string& line, char sep = ',') {
  std::vector<std::string> f;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t end = line.find(sep, pos);
    f.push_back(line.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    if (end == std::string::npos) return f;
    pos = end + 1;
  }
}

// A row or header of rows mode without its last column, the message.
std::string without_message(const std::string& line) { return line.substr(0, line.rfind(',')); }

double number(const std::string& text) {
  double v = std::nan("");
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

constexpr const char* kHeader = "jg,jl,regime,hl_over_d,X,Y,F,K,T,gas_law,liquid_law";
// Rows mode ends each row with the message of a bad row (empty for a point).
constexpr const char* kRowsHeader = "jg,jl,regime,hl_over_d,X,Y,F,K,T,gas_law,liquid_law,message";

// Each CSV row holds the library's classification of its point, every number in a text
// that reads back to the very double.
void expect_rows_match_library(const std::vector<std::string>& rows, const Fluids& fluids) {
  for (const std::string& row : rows) {
    const std::vector<std::string> f = fields_of(row);
    // The grid's CSV, or a row of rows mode with its empty message.
    ASSERT_TRUE(f.size() == 11u || (f.size() == 12u && f[11].empty())) << row;
    const Classification c = classify(fluids, Model::TaitelDukler1976, number(f[0]), number(f[1]));
    ASSERT_EQ(c.status, ClassificationStatus::Ok) << row;
    EXPECT_EQ(f[2], regime_code(c.regime)) << row;
    const double values[6] = {c.stratified.hl_over_d, c.stratified.X, c.stratified.Y, c.stratified.F, c.stratified.K, c.stratified.T};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(number(f[3 + i]), values[i]) << row << " column " << 4 + i;
    EXPECT_EQ(f[9], c.stratified.gas_law == FrictionLaw::Turbulent ? "T" : "L") << row;
    EXPECT_EQ(f[10], c.stratified.liquid_law == FrictionLaw::Turbulent ? "T" : "L") << row;
  }
}

class ClassifyCommand : public testing::Test {
 protected:
  ScratchDir dir_;
};

TEST_F(ClassifyCommand, RowsWithHeaderCommentsAndCrLf) {
  const CommandRun r = run({}, "# operating points\r\njg, jl\r\n0.1,0.01\r\n\r\n  8 , 0.01\r\n# more\n1,1\n100,0.01\n0.1,10");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 6u) << r.out;
  EXPECT_EQ(lines[0], kRowsHeader);
  EXPECT_EQ(lines[1].substr(0, 13), "0.1,0.01,SS,0");
  EXPECT_EQ(fields_of(lines[2])[2], "SW");
  EXPECT_EQ(fields_of(lines[3])[2], "I");
  EXPECT_EQ(fields_of(lines[4])[2], "A");
  EXPECT_EQ(fields_of(lines[5])[2], "DB");
  expect_rows_match_library({lines.begin() + 1, lines.end()}, Fluids{});
}

TEST_F(ClassifyCommand, BadRowsAreNamedAndTheOthersStillClassified) {
  struct Bad {
    const char* row;
    const char* problem;
    const char* velocities;  // the velocities of the output row: those read
  };
  const Bad bad[] = {
      {"abc,1", "jg = abc is not a number", ",1"},
      {"1", "expected two values", "1,"},
      {"1,2,3", "expected two values", ","},
      {"-1,2", "jg = -1 must be above 0", ",2"},
      {"1,0", "jl = 0 must be above 0", "1,"},
      {"1,-0.5", "jl = -0.5 must be above 0", "1,"},
      {"inf,1", "jg = inf is not a finite number", ",1"},
      {"1,nan", "jl = nan is not a finite number", "1,"},
      {"1e999,1", "jg = 1e999 is not a finite number", ",1"},
      {"1,0.1x", "jl = 0.1x is not a number", "1,"},
      {",1", "jg is not a number", ",1"},
      {"jg,jl", "a header is allowed only on the first row", ","},
  };
  std::string input = "jg,jl\n1,1\n";
  for (const Bad& b : bad) input += std::string(b.row) + "\n0.1,10\n";
  const CommandRun r = run({}, input);
  EXPECT_EQ(r.status, 2);
  // Every input row has its output row: a bad one NONE with its message.
  const std::vector<std::string> out = lines_of(r.out);
  ASSERT_EQ(out.size(), 2 + 2 * std::size(bad)) << r.out;
  const std::vector<std::string> err = lines_of(r.err);
  ASSERT_EQ(err.size(), std::size(bad)) << r.err;
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    const std::string line = "line " + std::to_string(3 + 2 * i) + ": ";
    EXPECT_NE(err[i].find(line + bad[i].problem), std::string::npos) << err[i] << " for " << bad[i].row;
    const std::vector<std::string> f = fields_of(out[2 + 2 * i]);
    ASSERT_EQ(f.size(), 12u) << out[2 + 2 * i];
    EXPECT_EQ(f[0] + "," + f[1], bad[i].velocities) << bad[i].row;
    EXPECT_EQ(f[2], "NONE") << bad[i].row;
    for (int k = 3; k < 11; ++k) EXPECT_EQ(f[k], "") << bad[i].row;
    EXPECT_EQ(err[i].substr(err[i].find(line) + line.size()), f[11]) << bad[i].row;
    EXPECT_EQ(out[3 + 2 * i].substr(0, 10), "0.1,10,DB,");
  }
}

// A line longer than the reader's buffer (64 KiB) is one bad row; reading goes on after it.
TEST_F(ClassifyCommand, OverlongLineIsOneBadRow) {
  const CommandRun r = run({}, "1,1\n" + std::string(200000, '7') + "\n0.1,10\n");
  EXPECT_EQ(r.status, 2);
  const std::vector<std::string> out = lines_of(r.out);
  ASSERT_EQ(out.size(), 4u) << r.out.substr(0, 200);
  EXPECT_EQ(out[1].substr(0, 6), "1,1,I,");
  EXPECT_EQ(out[2], ",,NONE,,,,,,,,,line too long");
  EXPECT_EQ(out[3].substr(0, 10), "0.1,10,DB,");
  EXPECT_EQ(r.err, "regmap24-classify: line 2: line too long\n");
}

// On worker threads the rows come out in input order, the same bytes as on one thread,
// across many chunks and with bad rows in between.
TEST_F(ClassifyCommand, WorkerThreadsKeepTheOrder) {
  std::string input = "jg,jl\n";
  for (int k = 0; k < 5000; ++k) {
    input += std::to_string(0.01 * (1 + k % 97)) + "," + std::to_string(0.003 * (1 + k % 89)) + "\n";
    if (k % 1500 == 7) input += "bad\n";
  }
  const CommandRun one = run({"--threads", "1"}, input);
  EXPECT_EQ(one.status, 2);
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 5001 + 4);
  for (const char* threads : {"2", "3", "8"}) {
    const CommandRun many = run({"--threads", threads}, input);
    EXPECT_EQ(many.status, 2) << threads;
    EXPECT_EQ(many.out, one.out) << threads;
    EXPECT_EQ(many.err, one.err) << threads;
  }
  EXPECT_EQ(run({"--threads", "0"}, input).status, 2);
}

// An input without a row writes the header, says so, and is no failure.
TEST_F(ClassifyCommand, EmptyAndHeaderOnlyInputs) {
  for (const char* input : {"", "jg,jl\n", "jg,jl", "# nothing\n\n", "JG , JL (m/s)\r\n", "\xEF\xBB\xBFjg;jl\r\n;\r\n"}) {
    const CommandRun r = run({}, input);
    EXPECT_EQ(r.status, 0) << input;
    EXPECT_EQ(r.out, std::string(kRowsHeader) + "\n") << input;
    EXPECT_EQ(r.err, "regmap24-classify: no rows\n") << input;
  }
}

TEST_F(ClassifyCommand, PointWithoutEquilibrium) {
  const CommandRun r = run({"--inclination", "10"}, "100,1e-10\n1,0.03\n");
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "100,1e-10,NONE,,,,,,,,,");
  EXPECT_EQ(fields_of(lines[2])[2], "SS");
}

TEST_F(ClassifyCommand, FluidOptionsAndInputFile) {
  write_file("points.csv", "0.5,0.2\n20,0.02\n2,3\n");
  const CommandRun r = run({"--gas-density", "5", "--liquid-density", "850", "--gas-viscosity", "1.5e-5",
                     "--liquid-viscosity", "0.004", "--diameter", "0.1", "--inclination", "-2",
                     "points.csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  Fluids f{5, 850, 1.5e-5, 0.004, 0.1, -2};
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 4u);
  expect_rows_match_library({lines.begin() + 1, lines.end()}, f);
}

TEST_F(ClassifyCommand, FluidsFromACaseFileWithOptionsOverriding) {
  write_file("Regmap24.cas",
             "cas_rho_G = 5\r\ncas_rho_L = 850\r\ncas_mu_G = 1.5e-05\r\ncas_mu_L = 0.004\r\n"
             "cas_D_mm = 100\r\ncas_incl_deg = -2\r\n");
  const std::string rows = "0.5,0.2\n20,0.02\n2,3\n";
  const CommandRun from_case = run({"--case", "Regmap24.cas"}, rows);
  const CommandRun from_options = run({"--gas-density", "5", "--liquid-density", "850", "--gas-viscosity",
                                "1.5e-5", "--liquid-viscosity", "0.004", "--diameter", "0.1",
                                "--inclination", "-2"},
                               rows);
  EXPECT_EQ(from_case.status, 0) << from_case.err;
  EXPECT_EQ(from_case.out, from_options.out);
  const CommandRun overridden = run({"--case", "Regmap24.cas", "--inclination", "0", "--diameter", "0.05"}, rows);
  const CommandRun expected = run({"--gas-density", "5", "--liquid-density", "850", "--gas-viscosity",
                            "1.5e-5", "--liquid-viscosity", "0.004"},
                           rows);
  EXPECT_EQ(overridden.out, expected.out);

  write_file("bad.cas", "cas_rho_G = 5\ncas_rho_L = heavy\n");
  const CommandRun bad = run({"--case", "bad.cas"}, rows);
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("bad.cas line 2"), std::string::npos) << bad.err;
  const CommandRun missing = run({"--case", "none.cas"}, rows);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("none.cas"), std::string::npos) << missing.err;
}

// The files of --case, --plp and --points are read whole, so only a regular file of a
// bounded size is read: a device that never ends (/dev/zero), a pipe without a writer, a
// directory or a file beyond the limit is refused at once with its name, status 2, and
// nothing on standard output.
TEST_F(ClassifyCommand, InputFilesThatAreNotSmallRegularFilesAreRefusedAtOnce) {
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  std::filesystem::create_directory("adir");
  // Sparse files one byte beyond each limit: 1 MiB for the case and range files, 64 MiB for
  // the points.
  write_file("big.cas", "");
  std::filesystem::resize_file("big.cas", (1u << 20) + 1);
  write_file("big.csv", "");
  std::filesystem::resize_file("big.csv", (64u << 20) + 1);
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--case", "/dev/zero", "--grid"}, "regmap24-classify: --case /dev/zero: not a regular file\n"},
      {{"--case", "pipe"}, "regmap24-classify: --case pipe: not a regular file\n"},
      {{"--case", "adir"}, "regmap24-classify: --case adir: not a regular file\n"},
      {{"--case", "big.cas"}, "regmap24-classify: --case big.cas: larger than 1048576 bytes\n"},
      {{"--grid", "--plp", "/dev/zero"}, "regmap24-classify: --plp /dev/zero: not a regular file\n"},
      {{"--grid", "--plp", "big.cas"}, "regmap24-classify: --plp big.cas: larger than 1048576 bytes\n"},
      {{"--grid", "--png", "map.png", "--points", "/dev/zero"},
       "regmap24-classify: --points /dev/zero: not a regular file\n"},
      {{"--grid", "--png", "map.png", "--points", "pipe"}, "regmap24-classify: --points pipe: not a regular file\n"},
      {{"--grid", "--png", "map.png", "--points", "big.csv"},
       "regmap24-classify: --points big.csv: larger than 67108864 bytes\n"},
  };
  for (const auto& c : cases) {
    const CommandRun r = run(c.args, "0.1,0.01\n");
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists("map.png"));
}

TEST_F(ClassifyCommand, BadOptionsAndFluidsGiveUsageAndStatus2) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--no-such-option"}, "Usage"},
      {{"--gas-density", "light"}, "--gas-density: 'light' is not a number"},
      {{"--gas-density"}, "Usage"},
      {{"--gas-density", "2000"}, "liquid"},
      {{"--diameter", "0"}, "diameter"},
      {{"--inclination", "90"}, "inclination"},
      {{"missing.csv"}, "missing.csv"},
      {{"--grid", "--points-per-decade", "0"}, "--points-per-decade: must be above 0"},
      {{"--grid", "--jg-min", "10", "--jg-max", "1"}, "window"},
      // A value that is not a finite number is named as such, whatever rule it would break.
      {{"--gas-density", "nan"}, "--gas-density: not a finite number"},
      {{"--inclination", "-inf"}, "--inclination: not a finite number"},
      {{"--grid", "--jg-min", "inf"}, "--jg-min: not a finite number"},
      {{"--grid", "--jl-max", "nan"}, "--jl-max: not a finite number"},
      {{"--grid", "--points-per-decade", "nan"}, "--points-per-decade: not a finite number"},
      {{"--grid", "--points-per-decade", "inf"}, "--points-per-decade: not a finite number"},
      // The options of one mode are refused in the other.
      {{"--jg-min", "0.1"}, "--jg-min is an option of grid mode"},
      {{"--csv"}, "--csv is an option of grid mode"},
      {{"--points-per-decade", "5"}, "--points-per-decade is an option of grid mode"},
      {{"--plp", "Regmap24.plp"}, "--plp is an option of grid mode"},
      {{"--grid", "points.csv"}, "FILE of rows is read only in rows mode"},
      // The old name of --points-per-decade.
      {{"--grid", "--density", "5"}, "Usage"},
  };
  for (const Case& k : cases) {
    const CommandRun r = run(k.args, "1,1\n");
    EXPECT_EQ(r.status, 2) << k.args[0];
    EXPECT_EQ(r.out.find("1,1,"), std::string::npos) << k.args[0];
    EXPECT_NE(r.err.find(k.says), std::string::npos) << k.args[0] << ": " << r.err;
  }
}

TEST_F(ClassifyCommand, HelpAndVersion) {
  const CommandRun help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--gas-density", "--liquid-density", "--gas-viscosity", "--liquid-viscosity",
                             "--diameter", "--inclination", "--surface-tension", "--model", "--case", "--grid",
                             "--plp", "--points-per-decade", "--csv", "--threads"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const CommandRun version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("regmap24-classify ") + regmap::version() + "\n");
}

// ---------------------------------------------------------------- the unified model

constexpr const char* kUnifiedHeader =
    "jg,jl,regime,hl_over_d,X,Y,F,K,T,gas_law,liquid_law,decided_by,lambda_G,d_max,d_CD,d_CB,"
    "u_L,u_L2_threshold,Fr_L,film_H,film_X2,film_Y,film_Y_threshold,bubble_D_min,angle_group,"
    "angle_limit,bubble_jl_limit";

// A field holds the number, read back to the very double, or is empty where the library
// gives NaN or an infinity.
void expect_field(const std::string& field, double value, const std::string& where) {
  if (std::isfinite(value)) {
    EXPECT_EQ(number(field), value) << where;
  } else {
    EXPECT_EQ(field, "") << where;
  }
}

// Each CSV row of the unified model holds the library's Model::Barnea1987 result.
void expect_unified_rows_match_library(const std::vector<std::string>& rows, const Fluids& fluids) {
  for (const std::string& row : rows) {
    const std::vector<std::string> f = fields_of(row);
    ASSERT_TRUE(f.size() == 27u || (f.size() == 28u && f[27].empty())) << row;
    const Classification c = classify(fluids, Model::Barnea1987, number(f[0]), number(f[1]));
    ASSERT_EQ(c.status, ClassificationStatus::Ok) << row;
    EXPECT_EQ(f[2], regime_code(c.regime)) << row;
    const double td[6] = {c.stratified.hl_over_d, c.stratified.X, c.stratified.Y, c.stratified.F, c.stratified.K, c.stratified.T};
    for (int i = 0; i < 6; ++i) expect_field(f[3 + i], td[i], row + " column " + std::to_string(4 + i));
    const bool layer = !std::isnan(c.stratified.hl_over_d);
    EXPECT_EQ(f[9], !layer ? "" : c.stratified.gas_law == FrictionLaw::Turbulent ? "T" : "L") << row;
    EXPECT_EQ(f[10], !layer ? "" : c.stratified.liquid_law == FrictionLaw::Turbulent ? "T" : "L") << row;
    EXPECT_EQ(f[11], decision_step_name(c.decided_by)) << row;
    const double unified[15] = {c.unified.lambda_G, c.unified.d_max, c.unified.d_CD, c.unified.d_CB, c.unified.u_L, c.unified.u_L2_threshold, c.unified.Fr_L, c.unified.film_H,
                                c.unified.film_X2, c.unified.film_Y, c.unified.film_Y_threshold, c.unified.bubble_D_min, c.unified.angle_group,
                                c.unified.angle_limit, c.unified.bubble_jl_limit};
    for (int i = 0; i < 15; ++i) expect_field(f[12 + i], unified[i], row + " column " + std::to_string(13 + i));
  }
}

// --model barnea1987 in rows mode: its header, its columns holding the library's numbers,
// the points of its anchors (a vertical pipe too, whose 1976 columns and d_CB are empty),
// and --surface-tension reaching the model; --model td1976 is the default's bytes.
TEST_F(ClassifyCommand, UnifiedModelRows) {
  const std::string rows = "jg,jl\n0.5,0.01\n5,0.01\n40,0.01\n1,0.5\n0.2,6\n0.05,0.2\n";
  struct Slope {
    std::vector<std::string> args;
    Fluids fluids;
    std::vector<std::string> regimes;
  };
  Fluids vertical;
  vertical.inclination_deg = -90;
  vertical.diameter_m = 0.1;
  Fluids down;
  down.inclination_deg = 5;
  down.surface_tension = 0.03;
  const Slope slopes[] = {
      {{}, Fluids{}, {"SS", "SW", "A", "I", "DB", "I"}},
      {{"--inclination", "-90", "--diameter", "0.1"}, vertical, {"I", "I", "A", "I", "DB", "B"}},
      {{"--inclination", "5", "--surface-tension", "0.03"}, down, {}},
  };
  for (const Slope& slope : slopes) {
    std::vector<std::string> args = slope.args;
    args.insert(args.end(), {"--model", "barnea1987"});
    const CommandRun r = run(args, rows);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;
    EXPECT_EQ(lines[0], std::string(kUnifiedHeader) + ",message");
    expect_unified_rows_match_library({lines.begin() + 1, lines.end()}, slope.fluids);
    for (std::size_t i = 0; i < slope.regimes.size(); ++i) {
      EXPECT_EQ(fields_of(lines[1 + i])[2], slope.regimes[i]) << lines[1 + i];
    }
    EXPECT_EQ(r.out.find("nan"), std::string::npos);
    EXPECT_EQ(r.out.find("inf"), std::string::npos);
  }
  const CommandRun td = run({"--model", "td1976"}, rows);
  EXPECT_EQ(td.status, 0) << td.err;
  EXPECT_EQ(td.out, run({}, rows).out);
}

// Grid mode with the unified model: the codes (5 for bubble) of the library's regimes in
// a vertical upward pipe, and --csv with the unified columns.
TEST_F(ClassifyCommand, UnifiedModelGrid) {
  Fluids fluids;
  fluids.inclination_deg = -90;
  fluids.diameter_m = 0.1;
  const std::vector<std::string> args = {"--grid", "--model", "barnea1987", "--inclination", "-90", "--diameter", "0.1",
                                         "--jg-min", "0.001", "--jg-max", "100", "--jl-min", "0.001", "--jl-max", "10",
                                         "--points-per-decade", "3"};
  const CommandRun r = run(args);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 1 + 13u * 17u);
  EXPECT_EQ(lines[0].substr(0, 50), "# jg jl code (0 SS, 1 SW, 2 I, 3 A, 4 DB, 5 B, -1 ");
  const char* const codes[] = {"0", "1", "2", "3", "4", "5"};
  int bubble = 0;
  for (int j = 0; j < 13; ++j) {
    for (int i = 0; i < 16; ++i) {
      const std::vector<std::string> f = fields_of(lines[1 + j * 17 + i], ' ');
      ASSERT_EQ(f.size(), 3u);
      const Classification c = classify(fluids, Model::Barnea1987, number(f[0]), number(f[1]));
      EXPECT_EQ(f[2], codes[static_cast<int>(c.regime)]) << lines[1 + j * 17 + i];
      bubble += f[2] == "5";
    }
  }
  EXPECT_GT(bubble, 0);
  std::vector<std::string> csv_args = args;
  csv_args.push_back("--csv");
  const CommandRun csv = run(csv_args);
  EXPECT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> rows = lines_of(csv.out);
  ASSERT_EQ(rows.size(), 1 + 13u * 16u);
  EXPECT_EQ(rows[0], kUnifiedHeader);
  expect_unified_rows_match_library({rows.begin() + 1, rows.end()}, fluids);
}

// Bad input of either model: a clear message naming the field or the option, status 2 and
// no row written.
TEST_F(ClassifyCommand, UnifiedModelBadInput) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--model", "barnea"}, "--model: unknown model 'barnea' (td1976 or barnea1987)"},
      {{"--model", "TD1976"}, "--model: unknown model 'TD1976'"},
      {{"--model", ""}, "--model: unknown model ''"},
      {{"--model"}, "Usage"},
      {{"--surface-tension", "0"}, "--surface-tension 0: must be above 0"},
      {{"--surface-tension", "-0.07", "--model", "barnea1987"}, "--surface-tension -0.07: must be above 0"},
      {{"--surface-tension", "nan", "--model", "barnea1987"}, "--surface-tension: not a finite number"},
      {{"--surface-tension", "inf"}, "--surface-tension: not a finite number"},
      {{"--inclination", "90"}, "the unified model (Barnea 1987) takes any slope from -90 to 90"},
      {{"--inclination", "-90", "--model", "td1976"}, "--inclination -90: must lie strictly between -90 and 90"},
      {{"--inclination", "91", "--model", "barnea1987"}, "--inclination 91: must lie from -90 to 90 degrees"},
      {{"--grid", "--model", "x"}, "--model: unknown model 'x'"},
      {{"--grid", "--model", "barnea1987", "--surface-tension", "0"}, "--surface-tension 0: must be above 0"},
      // A value from a case file or a default is named as a quantity, with its source.
      {{"--gas-density", "2000"}, "liquid density (default): must be above the gas density"},
      {{"--diameter", "100mm", "--inclination", "90"}, "--inclination 90: must lie strictly"},
  };
  for (const Case& k : cases) {
    const CommandRun r = run(k.args, "1,1\n");
    EXPECT_EQ(r.status, 2) << k.args[0] << " " << k.says;
    EXPECT_EQ(r.out.find("1,1,"), std::string::npos) << k.says;
    EXPECT_NE(r.err.find(k.says), std::string::npos) << k.says << ": " << r.err;
    // The messages name what the user wrote, never the library's field names.
    for (const char* field : {"inclination_deg", "diameter_m", "surface_tension", "liquid_density"}) {
      EXPECT_EQ(r.err.find(field), std::string::npos) << k.says << ": " << r.err;
    }
  }
  // Vertical is a case of the unified model.
  const CommandRun vertical = run({"--inclination", "90", "--model", "barnea1987"}, "1,1\n");
  EXPECT_EQ(vertical.status, 0) << vertical.err;
}

// The grid of the window: a comment, then for each JL (rising) the JG values (rising), one
// "jg jl code" line each, and a blank line after each JL row.
TEST_F(ClassifyCommand, GridOfTheRangeFileForGnuplot) {
  write_file("range.plp", " set xrange[ 1.000E-02: 1.000E+02]\r\n set yrange[ 1.000E-03: 1.000E+01]\r\n");
  const CommandRun r = run({"--grid", "--points-per-decade", "5", "--plp", "range.plp"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0][0], '#');
  // 4 decades at 5 per decade: 21 values of each velocity.
  ASSERT_EQ(lines.size(), 1 + 21u * 22u);
  const Fluids fluids;
  const char* const codes[] = {"0", "1", "2", "3", "4"};
  for (int j = 0; j < 21; ++j) {
    double jl = 0, previous_jg = 0;
    for (int i = 0; i < 21; ++i) {
      const std::vector<std::string> f = fields_of(lines[1 + j * 22 + i], ' ');
      ASSERT_EQ(f.size(), 3u) << lines[1 + j * 22 + i];
      const double jg = number(f[0]);
      if (i == 0) jl = number(f[1]);
      EXPECT_EQ(number(f[1]), jl);
      EXPECT_GT(jg, previous_jg);
      previous_jg = jg;
      const Classification c = classify(fluids, Model::TaitelDukler1976, jg, jl);
      EXPECT_EQ(f[2], codes[static_cast<int>(c.regime)]) << jg << " " << jl;
    }
    EXPECT_EQ(lines[1 + j * 22 + 21], "");
    EXPECT_NEAR(jl, 1e-3 * std::pow(10.0, j / 5.0), 1e-12 * jl);
  }
  EXPECT_EQ(fields_of(lines[1], ' ')[0], "0.01");
  EXPECT_EQ(fields_of(lines[21], ' ')[0], "100");

  // Options override the file; --csv writes the rows of the CSV instead.
  const CommandRun csv =
      run({"--grid", "--points-per-decade", "5", "--plp", "range.plp", "--csv", "--jl-min", "0.1", "--jl-max", "1"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> rows = lines_of(csv.out);
  ASSERT_EQ(rows.size(), 1 + 21u * 6u);
  EXPECT_EQ(rows[0], kHeader);
  EXPECT_EQ(rows[1].substr(0, 9), "0.01,0.1,");
  expect_rows_match_library({rows.begin() + 1, rows.end()}, fluids);
}

// Without --plp the window is the map menu's, even beside a Regmap24.plp of another window:
// a range file is read only when named.
// The grid is classified by the batch classification on the threads asked for; the bytes
// do not depend on them.
TEST_F(ClassifyCommand, GridOnThreadsIsTheGridOnOne) {
  const CommandRun one = run({"--grid", "--points-per-decade", "12", "--inclination", "-3", "--threads", "1"});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 1 + 61 * 49 + 49);
  for (const char* threads : {"2", "5"}) {
    EXPECT_EQ(run({"--grid", "--points-per-decade", "12", "--inclination", "-3", "--threads", threads}).out, one.out)
        << threads;
  }
}

TEST_F(ClassifyCommand, GridWithoutRangeFileTakesTheMenuWindow) {
  write_file("Regmap24.plp", " set xrange[ 1.000E-02: 1.000E+02]\r\n set yrange[ 1.000E-03: 1.000E+01]\r\n");
  const CommandRun r = run({"--grid", "--points-per-decade", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  // 5 decades of JG and 4 of JL at 1 per decade: 6 x 5 points.
  ASSERT_EQ(lines.size(), 1 + 5u * 7u);
  EXPECT_EQ(lines[1], "0.005 0.005 0");
  EXPECT_EQ(fields_of(lines[6], ' ')[0], "500");
  EXPECT_EQ(fields_of(lines[1 + 4 * 7], ' ')[1], "50");
}

// The input and the output stream through fixed buffers: with its address space limited
// to 16 MB (the static program needs about 2 MB) the command classifies a million rows on
// one thread; a leak of 16 bytes a row would exhaust the limit. (The worker threads share
// the per-row code and a fixed ring of chunks.)
TEST_F(ClassifyCommand, MemoryDoesNotGrowWithTheRows) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space";
#endif
  constexpr int kRows = 1000000;
  {
    std::ofstream f("rows.csv");
    for (int k = 0; k < kRows; ++k) f << 0.01 * (1 + k % 997) << ',' << 0.001 * (1 + k % 991) << '\n';
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit limit{16 << 20, 16 << 20};
    setrlimit(RLIMIT_AS, &limit);
    const int in = open("rows.csv", O_RDONLY);
    const int out = open(".out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    // One thread: the stack of each worker thread alone would take half the limit.
    execl(REGMAP24_CLASSIFY_EXE, REGMAP24_CLASSIFY_EXE, "--threads", "1", static_cast<char*>(nullptr));
    _exit(127);
  }
  int raw = 0;
  waitpid(pid, &raw, 0);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  std::ifstream out(".out");
  long lines = 0;
  std::string line, last;
  while (std::getline(out, line)) {
    ++lines;
    last.swap(line);
  }
  EXPECT_EQ(lines, kRows + 1);
  EXPECT_EQ(fields_of(last).size(), 12u) << last;
}

// Output to a full disk: a message, status 1, and the command stops reading its input at
// the first failed write, on one thread and on several (it does not classify the rest of a
// large input for nothing). How far it read shows in the offset of the input file, which
// the command shares with this process.
TEST_F(ClassifyCommand, FullDiskStopsTheCommandAtOnce) {
  constexpr int kRows = 200000;
  {
    std::ofstream f("rows.csv");
    for (int k = 0; k < kRows; ++k) f << 0.01 * (1 + k % 997) << ',' << 0.001 * (1 + k % 991) << '\n';
  }
  const int probe = open("rows.csv", O_RDONLY);
  const off_t size = lseek(probe, 0, SEEK_END);
  close(probe);
  for (const char* threads : {"1", "2", "4"}) {
    const int in = open("rows.csv", O_RDONLY);
    ASSERT_GE(in, 0);
    std::vector<std::string> all{REGMAP24_CLASSIFY_EXE, "--threads", threads};
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, ".err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int raw = 0;
    waitpid(pid, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw)) << threads;
    EXPECT_EQ(WEXITSTATUS(raw), 1) << threads;
    EXPECT_EQ(read_file(".err"), "regmap24-classify: cannot write the output: No space left on device\n") << threads;
    // The output buffer (64 KiB) fills within a few chunks of rows.
    const off_t read_so_far = lseek(in, 0, SEEK_CUR);
    EXPECT_LT(read_so_far, size / 4) << threads << " threads read " << read_so_far << " of " << size;
    close(in);
  }
}

// A write that takes no byte is an error, not a reason to try again for ever.
TEST(OutputBuffer, WriteOfNoByteIsAnError) {
  static int calls;
  calls = 0;
  const auto writes_nothing = [](int, const void*, std::size_t) -> ssize_t {
    // The loop before the mend called this for ever; end it after many calls.
    if (++calls > 1000) {
      errno = EBADF;
      return -1;
    }
    return 0;
  };
  OutputBuffer out(1, writes_nothing);
  out.put(std::string_view("jg,jl\n"));
  out.flush();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(out.error(), EIO);
  out.put(1.5);  // later output is dropped
  out.flush();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace regmap

namespace regmap {
namespace {

// The models of the command, as its options name them.
struct CommandModel {
  std::vector<std::string> option;
  Model model;
};
const CommandModel kCommandModels[] = {{{}, Model::TaitelDukler1976},
                                       {{"--model", "barnea1987"}, Model::Barnea1987}};

Fluids inclined_fluids(double deg) {
  Fluids f;
  f.inclination_deg = deg;
  return f;
}

// One run over a mixed file of per-row fluids gives each row the bytes of a run with that
// row's fluids as options (the classification and the echoed columns), for each model:
// the columns in an order of their own, runs of equal fluids and changes on every row,
// an option that no column overrides (the liquid viscosity).
TEST_F(ClassifyCommand, PerRowColumnsGiveTheRunsWithThoseOptions) {
  const char* const header = "inclination,jg,diameter,jl,gas_density,liquid_density,gas_viscosity,surface_tension";
  const char* const rows[] = {
      "0,1,0.05,0.1,1.2,1000,1.8e-5,0.072",   "0,1,0.05,0.1,1.2,1000,1.8e-5,0.072",
      "-10,1,0.05,0.1,1.2,1000,1.8e-5,0.072", "10,5,0.1,0.01,1.2,1000,1.8e-5,0.072",
      "-2,0.2,0.2,0.5,20,850,1.2e-5,0.03",    "-60,3,0.05,0.2,1.2,1000,1.8e-5,0.072",
      "1,20,0.1,0.005,5,900,1.5e-5,0.02",     "0.5,0.05,0.025,2,1.2,1000,1.8e-5,0.072",
  };
  const char* const option_names[] = {"--inclination",  "--jg", "--diameter", "--jl", "--gas-density", "--liquid-density",
                                      "--gas-viscosity", "--surface-tension"};
  std::string input = std::string(header) + "\n";
  for (const char* row : rows) input += std::string(row) + "\n";
  for (const CommandModel& model : kCommandModels) {
    std::vector<std::string> args = model.option;
    args.insert(args.end(), {"--liquid-viscosity", "0.002"});
    const CommandRun mixed = run(args, input);
    ASSERT_EQ(mixed.status, 0) << mixed.err;
    const std::vector<std::string> out = lines_of(mixed.out);
    ASSERT_EQ(out.size(), 1 + std::size(rows));
    EXPECT_EQ(out[0], without_message(lines_of(run(args, "").out).at(0)) +
                          ",inclination,diameter,gas_density,liquid_density,gas_viscosity,surface_tension,message");
    for (std::size_t i = 0; i < std::size(rows); ++i) {
      const std::vector<std::string> f = fields_of(rows[i]);
      std::vector<std::string> one_args = args;
      for (std::size_t k = 0; k < f.size(); ++k) {
        if (k == 1 || k == 3) continue;  // jg, jl: the row
        one_args.insert(one_args.end(), {option_names[k], f[k]});
      }
      const CommandRun one = run(one_args, f[1] + "," + f[3] + "\n");
      ASSERT_EQ(one.status, 0) << one.err;
      const std::string expected = without_message(lines_of(one.out).at(1)) + "," + f[0] + "," + f[2] + "," + f[4] +
                                   "," + f[5] + "," + f[6] + "," + f[7] + ",";
      const std::vector<std::string> got = fields_of(out[1 + i]), want = fields_of(expected);
      ASSERT_EQ(got.size(), want.size()) << out[1 + i];
      for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(number(got[k]) == number(want[k]) || got[k] == want[k], true)
            << "row " << rows[i] << " column " << k << ": " << got[k] << " against " << want[k];
      }
    }
  }
}

// The fluid columns come back as the input spells them (no number is formatted again),
// and a row whose columns are too long to keep as text comes back from its values.
TEST_F(ClassifyCommand, FluidColumnsComeBackAsTheInputSpellsThem) {
  const std::string long_density = "1.2" + std::string(400, '0');
  const CommandRun r = run({}, "jg,jl,gas_density,diameter\n1,0.1, +1.20 ,5e-2\n1,0.1," + long_density + ",0.05\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> out = lines_of(r.out);
  ASSERT_EQ(out.size(), 3u);
  const std::vector<std::string> spelled = fields_of(out[1]), formatted = fields_of(out[2]);
  ASSERT_GE(spelled.size(), 3u);
  EXPECT_EQ(spelled[spelled.size() - 3], "+1.20");
  EXPECT_EQ(spelled[spelled.size() - 2], "5e-2");
  EXPECT_EQ(formatted[formatted.size() - 3], "1.2");
  EXPECT_EQ(formatted[formatted.size() - 2], "0.05");
  // The classification columns of both rows are those of the same fluids.
  EXPECT_EQ(std::vector<std::string>(spelled.begin(), spelled.end() - 3),
            std::vector<std::string>(formatted.begin(), formatted.end() - 3));
}

// Bad rows of a file with fluid columns: each is named by its line and field on standard
// error, the rows around it are still classified, and the status is 2. A value the model
// refuses is named with the model's reason.
TEST_F(ClassifyCommand, BadPerRowValuesAreNamedByLineAndField) {
  struct Bad {
    const char* row;
    const char* says;
  };
  const Bad bad[] = {
      {"1,0.1,,0.05", "liquid_density is missing"},
      {"1,0.1,0.5,0.05", "liquid_density = 0.5: must be above the gas density"},
      {"1,0.1,heavy,0.05", "liquid_density = heavy is not a number"},
      {"1,0.1,1000", "diameter is missing (fewer values than the columns of the header)"},
      {"1,0.1,1000,0.05,7", "more values than the columns of the header (a decimal comma needs ';' between the values)"},
      {"1,0.1,1000,0", "diameter = 0: must be above 0"},
      {"1,0.1,1000,inf", "diameter = inf is not a finite number"},
      {"1,-0.1,1000,0.05", "jl = -0.1 must be above 0"},
      {"x,0.1,1000,0.05", "jg = x is not a number"},
      {"jg,jl,liquid_density,diameter", "a header is allowed only on the first row"},
  };
  std::string input = "jg,jl,liquid_density,diameter\n0.1,10,1000,0.05\n";
  for (const Bad& b : bad) input += std::string(b.row) + "\n0.1,10,1000,0.05\n";
  const CommandRun r = run({"--gas-density", "1.2"}, input);
  EXPECT_EQ(r.status, 2);
  const std::vector<std::string> out = lines_of(r.out);
  ASSERT_EQ(out.size(), 2 + 2 * std::size(bad)) << r.out;
  for (std::size_t i = 1; i < out.size(); i += 2) EXPECT_EQ(out[i].substr(0, 10), "0.1,10,DB,") << out[i];
  const std::vector<std::string> err = lines_of(r.err);
  ASSERT_EQ(err.size(), std::size(bad)) << r.err;
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    const std::string expected = "regmap24-classify: line " + std::to_string(3 + 2 * i) + ": " + bad[i].says;
    EXPECT_EQ(err[i], expected) << bad[i].row;
    // The output row of the bad line: no regime, the message at its end.
    const std::string& row = out[2 + 2 * i];
    EXPECT_NE(row.find(",NONE,"), std::string::npos) << row;
    EXPECT_EQ(row.substr(row.size() - std::string(bad[i].says).size()), bad[i].says) << row;
  }
  // A refusal of a value that no column gives names its option; a column in another unit
  // is named with the value in the unit of its header.
  const CommandRun option = run({"--liquid-density", "900"}, "jg;jl;Gas density;Diameter (mm)\n1;1;950;50\n1;1;1,2;-3\n");
  EXPECT_EQ(option.status, 2);
  EXPECT_EQ(option.err,
            "regmap24-classify: line 2: --liquid-density: must be above the gas density\n"
            "regmap24-classify: line 3: Diameter = -3: must be above 0\n");
}

// A header that cannot be used ends the command before any output: a repeated column, a
// missing velocity, a unit not of the column's quantity. Columns beyond jg,jl need a header.
TEST_F(ClassifyCommand, HeaderErrorsAreNamed) {
  struct Case {
    const char* input;
    const char* says;
  };
  const Case cases[] = {
      {"# comment\n\njg,jg,jl\n1,1,1\n", "line 3: column jg named twice in the header"},
      {"jg,Jg (ft/s),jl\n1,1,1\n", "line 1: column jg named twice in the header"},
      {"jg,diameter\n1,0.05\n", "line 1: the header has no column jl"},
      {"jg;diameter\n1;0,05\n", "line 1: the header has no column jl"},
      {"jg,jl,Diameter (furlong)\n1,1,1\n",
       "line 1: column \"Diameter (furlong)\": unknown unit 'furlong' for a length (m, mm, cm, in)"},
      {"jg (m/s),jl [kg/m3]\n1,1\n", "unknown unit 'kg/m3' for a velocity (m/s, ft/s)"},
  };
  for (const Case& k : cases) {
    const CommandRun r = run({}, k.input);
    EXPECT_EQ(r.status, 2) << k.input;
    EXPECT_EQ(r.out, "") << k.input;
    EXPECT_NE(r.err.find(k.says), std::string::npos) << k.input << ": " << r.err;
  }
  const CommandRun no_header = run({}, "1,1,0.05\n");
  EXPECT_EQ(no_header.status, 2);
  EXPECT_NE(no_header.err.find("line 1: expected two values"), std::string::npos) << no_header.err;
}

// --margins appends the library's margins of each row (empty where NaN, and for a point
// without a regime), for one case and for per-row fluids; it is refused in grid mode.
TEST_F(ClassifyCommand, MarginsAreTheLibrarysMargins) {
  const CommandRun r = run({"--margins", "--inclination", "10"}, "jg,jl\n0.1,0.01\n100,0.001\n100,1e-10\n1,1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> out = lines_of(r.out);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0], std::string(kHeader) +
                        ",jl_up,jl_down,jg_up,jg_down,jl_up_regime,jl_up_at,jl_down_regime,jl_down_at,"
                        "jg_up_regime,jg_up_at,jg_down_regime,jg_down_at,message");
  EXPECT_EQ(out[3], "100,1e-10,NONE,,,,,,,,,,,,,,,,,,,,,");
  const Classifier c(inclined_fluids(10), Model::TaitelDukler1976);
  for (int i : {1, 2, 4}) {
    const std::vector<std::string> f = fields_of(out[i]);
    ASSERT_EQ(f.size(), 24u) << out[i];
    const Margins m = margins(c, number(f[0]), number(f[1]));
    // The four factors, then the regime beyond each and the velocity at its boundary.
    const double expected[] = {m.jl_up, m.jl_down, m.jg_up, m.jg_down};
    const double at[] = {m.jl_up_at, m.jl_down_at, m.jg_up_at, m.jg_down_at};
    const Regime beyond[] = {m.jl_up_regime, m.jl_down_regime, m.jg_up_regime, m.jg_down_regime};
    for (int k = 0; k < 4; ++k) {
      if (std::isnan(expected[k])) {
        EXPECT_EQ(f[11 + k], "") << out[i];
        EXPECT_EQ(f[15 + 2 * k], "") << out[i];
        EXPECT_EQ(f[16 + 2 * k], "") << out[i];
      } else {
        EXPECT_EQ(number(f[11 + k]), expected[k]) << out[i] << " column " << 11 + k;
        EXPECT_EQ(f[15 + 2 * k], regime_code(beyond[k])) << out[i] << " column " << 15 + 2 * k;
        EXPECT_EQ(number(f[16 + 2 * k]), at[k]) << out[i] << " column " << 16 + 2 * k;
      }
    }
  }
  // The first row, stratified smooth 10 degrees downward: wavy with 325 times the liquid
  // (jl 3.25 m/s) or 21 times the gas (jg 2.08 m/s); smooth down to three decades less.
  EXPECT_EQ(fields_of(out[1])[15], "SW") << out[1];
  EXPECT_EQ(fields_of(out[1])[19], "SW") << out[1];
  EXPECT_EQ(fields_of(out[1])[17], "") << out[1];
  const CommandRun per_row = run({"--margins"}, "jg,inclination,jl\n0.1,10,0.01\n1,-5,1\n");
  ASSERT_EQ(per_row.status, 0) << per_row.err;
  const std::vector<std::string> rows = lines_of(per_row.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(fields_of(rows[1]).size(), 25u);
  // The row of the first run with the echoed inclination between classification and margins.
  std::vector<std::string> expected = fields_of(out[1]);
  expected.insert(expected.begin() + 11, "10");
  EXPECT_EQ(fields_of(rows[1]), expected);
  const Margins uphill = margins(Classifier(inclined_fluids(-5), Model::TaitelDukler1976), 1, 1);
  EXPECT_EQ(number(fields_of(rows[2])[12]), uphill.jl_up);

  const CommandRun grid = run({"--grid", "--margins"});
  EXPECT_EQ(grid.status, 2);
  EXPECT_NE(grid.err.find("--margins is an option of rows mode"), std::string::npos) << grid.err;
}

// ---------------------------------------------------------------- spreadsheet exports

// The first 11 columns of each row (the classification of the 1976 model).
std::vector<std::string> classification_columns(const std::string& out) {
  std::vector<std::string> rows;
  for (const std::string& line : lines_of(out)) {
    std::size_t at = 0;
    for (int k = 0; k < 11 && at != std::string::npos; ++k) at = line.find(',', at + 1);
    rows.push_back(line.substr(0, at));
  }
  return rows;
}

std::string shortest(double v) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// Files as spreadsheets export them (tests/data/spreadsheets), each with the output and the
// messages it must give: the CSV of a comma-and-point locale with an ID and a comment
// column, of a semicolon-and-decimal-comma locale with units in the header, quoted fields
// (a comma and doubled quotes inside), Excel's "CSV UTF-8" (byte-order mark, CR LF),
// tab-separated text, units other than the library's, natural column names, refused rows
// kept in place with their ID and message, a decimal comma in a comma file (refused, never
// read as 0), an empty file and a header without rows. The five points of the exports are
// the same operating points: their classification is that of the plain jg,jl rows.
TEST_F(ClassifyCommand, SpreadsheetExports) {
  struct Export {
    const char* file;
    int status;
    bool same_points;  // the five points of the plain rows below, with the default fluids
  };
  const Export exports[] = {
      {"comma_point", 0, true},     {"semicolon_comma", 0, true},
      {"quoted", 0, true},          {"excel_bom_crlf", 0, true},
      {"crlf_tabs", 0, true},       {"natural_names", 0, true},
      {"units", 0, false},          {"ids_refused", 2, false},
      {"decimal_comma_in_comma_file", 2, false},
      {"empty", 0, false},          {"header_only", 0, false},
  };
  const std::string dir = std::string(REGMAP24_SOURCE_DIR) + "/tests/data/spreadsheets/";
  const std::vector<std::string> plain =
      classification_columns(run({}, "jg,jl\n0.1,0.01\n8,0.01\n1,1\n100,0.01\n0.1,10\n").out);
  ASSERT_EQ(plain.size(), 6u);
  EXPECT_EQ(fields_of(plain[1])[2] + fields_of(plain[2])[2] + fields_of(plain[3])[2] + fields_of(plain[4])[2] +
                fields_of(plain[5])[2],
            "SSSWIADB");
  for (const Export& e : exports) {
    const CommandRun r = run_file({}, dir + e.file + ".csv");
    EXPECT_EQ(r.status, e.status) << e.file << ": " << r.err;
    EXPECT_EQ(r.out, read_file(dir + e.file + ".out")) << e.file;
    EXPECT_EQ(r.err, read_file(dir + e.file + ".err")) << e.file;
    if (e.same_points) {
      EXPECT_EQ(classification_columns(r.out), plain) << e.file;
    }
  }

  // The export in ft/s, in, cP, mN/m and lb/ft3 is the plain input in the library's units.
  const double foot = 0.3048, pound_per_cubic_foot = 0.45359237 / (0.3048 * 0.3048 * 0.3048);
  const double jg_ft[] = {1, 25, 3, 300, 0.5}, jl_ft[] = {0.05, 0.05, 3, 0.05, 30};
  std::string rows = "jg,jl\n";
  for (int i = 0; i < 5; ++i) rows += shortest(jg_ft[i] * foot) + "," + shortest(jl_ft[i] * foot) + "\n";
  const CommandRun si = run({"--diameter", shortest(2 * 0.0254), "--liquid-viscosity", shortest(1 * 1e-3),
                             "--surface-tension", shortest(72 * 1e-3), "--gas-density",
                             shortest(0.075 * pound_per_cubic_foot)},
                            rows);
  ASSERT_EQ(si.status, 0) << si.err;
  EXPECT_EQ(classification_columns(run_file({}, dir + "units.csv").out), classification_columns(si.out));

  // Every refused row of the export keeps its place and its ID: row N of the output is
  // row N of the input.
  const std::vector<std::string> refused = lines_of(read_file(dir + "ids_refused.out"));
  ASSERT_EQ(refused.size(), 6u);
  const char* const ids[] = {"P1", "P2", "P3", "P4", "P5"};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(fields_of(refused[i])[11], ids[i - 1]) << refused[i];
}

// A value with its unit on an option is the bare value in the library's unit; a unit not
// of the option's quantity is refused by name.
TEST_F(ClassifyCommand, OptionsWithUnits) {
  const std::string rows = "0.1,0.01\n8,0.01\n1,1\n100,0.01\n0.1,10\n";
  struct Case {
    std::vector<std::string> with_unit, bare;
  };
  const Case cases[] = {
      {{"--diameter", "200mm"}, {"--diameter", shortest(200 * 1e-3)}},
      {{"--diameter", "8in"}, {"--diameter", shortest(8 * 0.0254)}},
      {{"--gas-density", "48kg/m3"}, {"--gas-density", "48"}},
      {{"--liquid-viscosity", "50 cP"}, {"--liquid-viscosity", shortest(50 * 1e-3)}},
      {{"--gas-viscosity", "18 uPa s"}, {"--gas-viscosity", shortest(18 * 1e-6)}},
      {{"--surface-tension", "30dyn/cm", "--model", "barnea1987"},
       {"--surface-tension", shortest(30 * 1e-3), "--model", "barnea1987"}},
  };
  for (const Case& c : cases) {
    const CommandRun a = run(c.with_unit, rows), b = run(c.bare, rows);
    EXPECT_EQ(a.status, 0) << c.with_unit[1] << ": " << a.err;
    EXPECT_EQ(a.out, b.out) << c.with_unit[1];
  }
  const CommandRun grid = run({"--grid", "--jg-min", "1ft/s", "--jg-max", "10 ft/s", "--points-per-decade", "2"});
  EXPECT_EQ(grid.out, run({"--grid", "--jg-min", "0.3048", "--jg-max", "3.048", "--points-per-decade", "2"}).out);
  struct Wrong {
    std::vector<std::string> args;
    const char* says;
  };
  const Wrong wrong[] = {
      {{"--diameter", "200 ft/s"}, "--diameter: unknown unit 'ft/s' for a length (m, mm, cm, in)"},
      {{"--gas-density", "48kg"}, "--gas-density: unknown unit 'kg' for a density"},
      {{"--liquid-viscosity", "3 N/m"}, "--liquid-viscosity: unknown unit 'N/m' for a viscosity"},
      {{"--grid", "--jl-max", "5 m"}, "--jl-max: unknown unit 'm' for a velocity"},
  };
  for (const Wrong& w : wrong) {
    const CommandRun r = run(w.args, rows);
    EXPECT_EQ(r.status, 2) << w.says;
    EXPECT_EQ(r.out, "") << w.says;
    EXPECT_NE(r.err.find(w.says), std::string::npos) << r.err;
  }
}

// A value the model takes but that is probably a slip of unit: computed, and warned about
// once on standard error with what was probably meant, for an option and for a column
// (once per distinct text, not once per row); the status stays 0.
TEST_F(ClassifyCommand, ImplausibleValuesAreWarnedAboutOnce) {
  const CommandRun option = run({"--diameter", "200"}, "1,1\n2,1\n3,1\n");
  EXPECT_EQ(option.status, 0) << option.err;
  EXPECT_EQ(option.err, "regmap24-classify: warning: diameter 200 m: did you mean 200 mm? (--diameter 200mm)\n");
  EXPECT_EQ(lines_of(option.out).size(), 4u);
  const CommandRun column =
      run({}, "jg;jl;Diameter;Liquid viscosity\n1;1;200;0,001\n2;1;200;0,001\n1;1;0,05;50\n3;1;200;0,001\n");
  EXPECT_EQ(column.status, 0) << column.err;
  EXPECT_EQ(column.err,
            "regmap24-classify: warning: line 2: column \"Diameter\": diameter 200 m: did you mean 200 mm?\n"
            "regmap24-classify: warning: line 4: column \"Liquid viscosity\": liquid viscosity 50 Pa s: did you "
            "mean 50 cP?\n");
  EXPECT_EQ(lines_of(column.out).size(), 5u);
  // No warning for the defaults and for plausible columns.
  EXPECT_EQ(run({"--diameter", "2m"}, "jg,jl,diameter\n1,1,0.1\n").err, "");
}

// --help shows each option as a person writes it: a word for the value, the default at the
// end of its description, no "FLOAT=", "INT:INT" or "[1 - 64]".
TEST_F(ClassifyCommand, HelpReadsAsWritten) {
  const std::string help = run({"--help"}).out;
  for (const char* line : {"  --diameter LENGTH ", "  --threads N ", "  --gas-density DENSITY ", "  --model NAME ",
                           "  --jg-min VELOCITY ", "  --case FILE "}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  EXPECT_NE(help.find("(default 0.05 m)"), std::string::npos);
  for (const char* machine : {"FLOAT", "INT", "TEXT", "=", "[1 - 64]"}) {
    EXPECT_EQ(help.find(machine), std::string::npos) << machine << " in\n" << help;
  }
}

}  // namespace
}  // namespace regmap
