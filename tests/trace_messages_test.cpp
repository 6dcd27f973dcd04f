// The two messages by which map tracing reports a point it could not settle or compute,
// each reached through the menus of a whole run:
// - a regime iteration cut off after its last pass ("Regime de frottement instable :
//   dernier calcul retenu"), before the regime line of the point that is kept;
// - a curve that reaches a point without a value (" interrompue : point sans valeur"
//   after the curve's name), after which the curve ends and the trace goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/curve_file.h"
#include "support/test_support.h"

namespace regmap::test {
namespace {

constexpr const char* kCapLine = "Regime de frottement instable : dernier calcul retenu";

struct MapRun {
  InProcessRun process;
  std::vector<std::string> console;
  std::string curve;
  CurveFile file;
};

MapRun run_map(const std::string& replies) {
  ScratchDir dir;
  MapRun r;
  r.process = run_in_process(replies);
  r.console = split_crlf(r.process.console);
  r.curve = read_file("Regmap24.out");
  r.file = parse_curve_file(r.curve);
  return r;
}

std::size_t index_of(const std::vector<std::string>& lines, const std::string& text) {
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != text) ++i;
  return i;
}

bool is_regime_line(const std::string& l) {
  return l.size() == 30 && l.compare(2, 4, " JG=") == 0 && l.compare(16, 4, " JL=") == 0;
}

// A dense gas (100 kg/m3) of low viscosity in a 5 mm pipe, 1 degree upward: at the triple
// point AC the laws of the two phases keep switching each other, so the iteration is cut
// off and its last result kept. The run is stored as the reference run
// dense_gas_upward_1deg, whose points are checked on their curves.
TEST(TraceMessages, RegimeIterationCutOffIsReportedBeforeItsPoint) {
  const MapRun r = run_map("1,100\n3,1e-6\n4,3e-4\n5,5\n6,-1\n0,0\n0,0\n");
  EXPECT_EQ(r.process.status, 0);
  EXPECT_EQ(r.process.errors, "");
  const std::size_t cap = index_of(r.console, kCapLine);
  ASSERT_LT(cap + 1, r.console.size()) << "no cut-off reported";
  EXPECT_EQ(r.console[cap - 1], "Point triple AC");
  EXPECT_TRUE(is_regime_line(r.console[cap + 1])) << r.console[cap + 1];
  // Reported once, and the point kept is the head of the last block.
  EXPECT_EQ(std::count(r.console.begin(), r.console.end(), kCapLine), 1);
  ASSERT_EQ(r.file.blocks.size(), 5u);
  ASSERT_EQ(r.file.blocks[4].size(), 1u);
  const double jg = std::stod(r.file.blocks[4][0].substr(0, 14));
  const double jl = std::stod(r.file.blocks[4][0].substr(14, 14));
  EXPECT_NEAR(std::stod(r.console[cap + 1].substr(6, 10)), jg, 5e-3 * std::abs(jg));
  EXPECT_NEAR(std::stod(r.console[cap + 1].substr(20, 10)), jl, 5e-3 * std::abs(jl));
  EXPECT_FALSE(has_meaningless_number(r.curve));
}

// A window of 1e-300 to 1e300 m/s for both velocities, one point per decade: B and the
// upper branch of A climb until JG squared overflows in the gas gradient, and the point
// there has no value. Each curve ends with the message; D and C are traced after them.
TEST(TraceMessages, CurveReachingAPointWithoutValueIsInterrupted) {
  const MapRun r = run_map("0,0\n1,1e-300\n2,1e300\n3,1e-300\n4,1e300\n5,1\n6,1\n0,0\n");
  EXPECT_EQ(r.process.status, 0);
  EXPECT_EQ(r.process.errors, "");
  const std::size_t b = index_of(r.console, "Transition B interrompue : point sans valeur");
  const std::size_t a = index_of(r.console, "Transition A interrompue : point sans valeur");
  ASSERT_LT(b, r.console.size());
  ASSERT_LT(a, r.console.size());
  // B is interrupted before the lower branch of A begins, the upper branch before BD.
  EXPECT_EQ(r.console[b + 2], "Transition A");
  EXPECT_EQ(r.console[a + 2], "Point triple BD");
  EXPECT_TRUE(is_regime_line(r.console[b - 1]));
  EXPECT_TRUE(is_regime_line(r.console[a - 1]));
  // The curve file keeps its five blocks, every point with a value: the last point of B
  // is the one before the overflow (JG = 1e170 on this grid).
  ASSERT_EQ(r.file.blocks.size(), 5u);
  EXPECT_TRUE(r.file.faults.empty());
  EXPECT_FALSE(has_meaningless_number(r.curve));
  EXPECT_EQ(r.file.blocks[0].back().substr(0, 14), "  1.000000+170");
  EXPECT_GT(r.file.blocks[3].size(), 1u);
  EXPECT_GT(r.file.blocks[4].size(), 1u);
}

}  // namespace
}  // namespace regmap::test
