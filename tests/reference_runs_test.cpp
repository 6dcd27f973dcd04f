// The reference runs of tests/data: whole runs of the built program, replayed with the
// same replies and the same stub plotter, must write the stored console, curve file and
// range file byte for byte. The runs are chosen so that every path of the model that
// changes numbers is taken (see tests/data/README.md); the second group of tests keeps
// them so. A map that is meant to change is recorded again with scripts/regen-fixtures.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/curve_file.h"
#include "support/reference_runs.h"
#include "support/test_support.h"

namespace regmap::test {
namespace {

namespace fs = std::filesystem;

// The first line at which two texts differ, for a readable failure.
std::string first_difference(const std::string& got, const std::string& want) {
  const std::vector<std::string> g = split_crlf(got);
  const std::vector<std::string> w = split_crlf(want);
  for (std::size_t i = 0; i < std::max(g.size(), w.size()); ++i) {
    const std::string a = i < g.size() ? g[i] : "<none>";
    const std::string b = i < w.size() ? w[i] : "<none>";
    if (a != b) {
      return "line " + std::to_string(i + 1) + ": got [" + a + "], stored [" + b + "]";
    }
  }
  return "same lines, different line ends";
}

class ReferenceRunReplay : public ::testing::TestWithParam<const char*> {};

TEST_P(ReferenceRunReplay, WritesTheStoredBytes) {
  const ReferenceRun ref = load_reference_run(GetParam());
  ScratchDir dir;
  const ProcessRun r = run_process(dir.path(), ref.replies, reference_stub_plotter_dir());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out == ref.console) << "console, " << first_difference(r.out, ref.console);
  const std::string curve = read_file("Regmap24.out");
  EXPECT_TRUE(curve == ref.curve) << "Regmap24.out, " << first_difference(curve, ref.curve);
  const std::string range = read_file("Regmap24.plp");
  EXPECT_TRUE(range == ref.range) << "Regmap24.plp, " << first_difference(range, ref.range);
  // The files for the picture stand beside them (their contents have tests of their own);
  // a file the program starts to write is a decision to record here.
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  const std::vector<std::string> expected = {"Regmap24.cas", "Regmap24.out", "Regmap24.plp",
                                             "Regmap24.reg"};
  EXPECT_EQ(names, expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, ReferenceRunReplay, ::testing::ValuesIn(kReferenceRunNames),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// Every stored run is in the table, so none is left out of the replay.
TEST(ReferenceRuns, EveryStoredRunIsReplayed) {
  for (const fs::directory_entry& e : fs::directory_iterator(reference_data_dir())) {
    if (!fs::exists(e.path() / "stdin")) continue;
    const std::string name = e.path().filename().string();
    EXPECT_NE(std::find(std::begin(kReferenceRunNames), std::end(kReferenceRunNames), name),
              std::end(kReferenceRunNames))
        << name << " is stored but not in kReferenceRunNames";
  }
}

// ---------------------------------------------------------------------------------------
// What each run is there for: the paths it takes, read from the stored bytes, so that a
// run recorded again after a change of the map still covers them.

std::vector<std::string> console_lines(const char* name) {
  return split_crlf(load_reference_run(name).console);
}

std::size_t count_starting(const std::vector<std::string>& lines, const std::string& start) {
  std::size_t n = 0;
  for (const std::string& l : lines) n += l.rfind(start, 0) == 0;
  return n;
}

TEST(ReferenceRuns, ViscousLiquidInASmallPipeUsesEveryPairOfLaws) {
  const std::vector<std::string> lines = console_lines("viscous_liquid_small_pipe");
  for (const char* laws : {"TT JG=", "TL JG=", "LT JG=", "LL JG="}) {
    EXPECT_GT(count_starting(lines, laws), 0u) << laws;
  }
}

TEST(ReferenceRuns, DefaultMapSwitchesTheGasOnALowerBranchAndTheLiquidOnC) {
  const std::vector<std::string> lines = console_lines("default");
  EXPECT_GT(count_starting(lines, "LT JG="), 0u);
  EXPECT_GT(count_starting(lines, "TL JG="), 0u);
}

TEST(ReferenceRuns, SteepDownwardSlopeSkipsCurveD) {
  const ReferenceRun r = load_reference_run("steep_downward_80deg");
  const std::vector<std::string> lines = split_crlf(r.console);
  EXPECT_EQ(count_starting(lines,
                           "Point triple BD sans valeur (gradient XG negatif) : "
                           "transition D non tracee"),
            1u);
  const CurveFile f = parse_curve_file(r.curve);
  ASSERT_EQ(f.blocks.size(), 5u);
  EXPECT_EQ(f.blocks[3], std::vector<std::string>{"             ?             ?"});
  EXPECT_GT(f.blocks[4].size(), 1u);
}

TEST(ReferenceRuns, UpwardSlopesSkipCurveC) {
  for (const char* name : {"upward_015deg_coarse", "dense_gas_upward_1deg"}) {
    SCOPED_TRACE(name);
    const ReferenceRun r = load_reference_run(name);
    EXPECT_EQ(count_starting(split_crlf(r.console),
                             "Transition C non tracee : JL du point triple AC negatif ou nul"),
              1u);
    const CurveFile f = parse_curve_file(r.curve);
    ASSERT_EQ(f.blocks.size(), 5u);
    ASSERT_EQ(f.blocks[4].size(), 1u);
    EXPECT_LT(std::stod(f.blocks[4][0].substr(14)), 0.0);
  }
}

TEST(ReferenceRuns, DenseGasRunCutsARegimeIterationOff) {
  EXPECT_EQ(count_starting(console_lines("dense_gas_upward_1deg"),
                           "Regime de frottement instable : dernier calcul retenu"),
            1u);
}

TEST(ReferenceRuns, CoarseAndFineGrids) {
  // Gas points per decade 8 and 60: two neighbouring gas velocities on the lower branch
  // of A are one grid ratio apart.
  struct Case {
    const char* name;
    double points_per_decade;
  };
  for (const Case& c : {Case{"upward_015deg_coarse", 8}, Case{"fine_grid", 60}}) {
    SCOPED_TRACE(c.name);
    const CurveFile f = parse_curve_file(load_reference_run(c.name).curve);
    ASSERT_EQ(f.blocks.size(), 5u);
    ASSERT_GE(f.blocks[1].size(), 3u);
    const double jg1 = std::stod(f.blocks[1][1].substr(0, 14));
    const double jg2 = std::stod(f.blocks[1][2].substr(0, 14));
    EXPECT_NEAR(jg1 / jg2, std::pow(10.0, 1 / c.points_per_decade), 2e-6);
  }
}

}  // namespace
}  // namespace regmap::test
