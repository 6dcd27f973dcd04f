// The library's trace(): the reference figures of the default map, and, for runs of the
// program on several menus, the same points as the program's curve file and console
// (each number of the map written in the program's layouts gives the program's text).
// Also: refused input, and a call leaves nothing behind on its thread.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/map_report.h"
#include "library/number_layout.h"
#include "model/flow_state.h"
#include "regmap24/regmap24.h"
#include "regmap24/run_files.h"
#include "support/curve_file.h"
#include "support/test_support.h"
#include "support/transition_check.h"
#include "transitions/root_finder.h"

namespace regmap::test {
namespace {

std::string point_line(const MapPoint& p) {
  return format_real(p.jg, kPointLayout) + format_real(p.jl, kPointLayout);
}

std::string regime_line(const MapPoint& p) {
  std::string line;
  line += p.gas_law == FrictionLaw::Turbulent ? 'T' : 'L';
  line += p.liquid_law == FrictionLaw::Turbulent ? 'T' : 'L';
  return line + " JG=" + format_real(p.jg, kRegimeLayout) + " JL=" +
         format_real(p.jl, kRegimeLayout);
}

const Curve* curves(const Map& m, int b) {
  const Curve* all[5] = {&m.B, &m.A_lower, &m.A_upper, &m.D, &m.C};
  return all[b];
}

TEST(LibraryTrace, DefaultMapGivesTheReferenceFigures) {
  const Map m = trace();
  ASSERT_TRUE(m.AB.has_value && m.BD.has_value && m.AC.has_value);
  EXPECT_NEAR(m.AB.point.jg, 3.16547, 5e-5);
  EXPECT_NEAR(m.AB.point.jl, 0.170085, 5e-7);
  EXPECT_NEAR(m.BD.point.jg, 148.102, 5e-4);
  EXPECT_NEAR(m.BD.point.jl, 7.95772, 5e-6);
  EXPECT_NEAR(m.AC.point.jg, 1.15886, 5e-6);
  EXPECT_NEAR(m.AC.point.jl, 0.167070, 5e-7);
  const std::size_t expected[5] = {56, 71, 26, 113, 39};
  for (int b = 0; b < 5; ++b) {
    EXPECT_EQ(curves(m, b)->points.size(), expected[b]) << b;
    EXPECT_EQ(curves(m, b)->end, CurveEnd::LeftWindow) << b;
    EXPECT_EQ(curves(m, b)->reason, "") << b;
  }
  // The air-water map at 50 mm: both phases turbulent at AB; on C the liquid is laminar.
  EXPECT_EQ(m.AB.point.gas_law, FrictionLaw::Turbulent);
  EXPECT_EQ(m.AB.point.liquid_law, FrictionLaw::Turbulent);
  EXPECT_EQ(m.C.points.back().liquid_law, FrictionLaw::Laminar);
}

// A run of the program and the same case for the library. The diameter goes to the
// library as the program converts it (mm / 1000), so both work with the same DIAM.
struct SameMapCase {
  const char* replies;
  double fluid[6];  // menu order and units (diameter in mm)
  double window[6];
};

Fluids fluids_of(const double v[6]) { return Fluids{v[0], v[1], v[2], v[3], v[4] / 1000, v[5]}; }
Window window_of(const double v[6]) { return Window{v[0], v[1], v[2], v[3], v[4], v[5]}; }

// The regime lines of the console after the last menu prompt, in order.
std::vector<std::string> regime_lines(const std::string& console) {
  const std::regex regime("[TL][TL] JG=.{10} JL=.{10}");
  std::vector<std::string> lines;
  const std::string prompt = "taper -1,0 pour arreter  --->";
  const std::size_t start = console.rfind(prompt);
  for (const std::string& line : split_crlf(console.substr(start == std::string::npos ? 0 : start))) {
    if (std::regex_match(line, regime)) lines.push_back(line);
  }
  return lines;
}

TEST(LibraryTrace, SamePointsAsTheProgramWrites) {
  const SameMapCase cases[] = {
      {"0,0\n0,0\n", {1.2, 1000, 1.812e-5, 1e-3, 50, 0}, {0.005, 500, 0.005, 50, 25, 25}},
      // An upward slope: JL of AC negative, C not traced.
      {"6,-1\n0,0\n0,0\n", {1.2, 1000, 1.812e-5, 1e-3, 50, -1}, {0.005, 500, 0.005, 50, 25, 25}},
      // A downward slope and a narrower window.
      {"6,10\n0,0\n1,0.05\n2,50\n0,0\n", {1.2, 1000, 1.812e-5, 1e-3, 50, 10},
       {0.05, 50, 0.005, 50, 25, 25}},
      // A steep downward slope: BD without value (negative gas gradient), D not traced.
      {"6,80\n0,0\n0,0\n", {1.2, 1000, 1.812e-5, 1e-3, 50, 80}, {0.005, 500, 0.005, 50, 25, 25}},
      // A viscous liquid in a 10 mm pipe: laminar laws on the curves.
      {"4,0.05\n5,10\n0,0\n0,0\n", {1.2, 1000, 1.812e-5, 0.05, 10, 0},
       {0.005, 500, 0.005, 50, 25, 25}},
      // Other grid densities.
      {"0,0\n5,7\n6,40\n0,0\n", {1.2, 1000, 1.812e-5, 1e-3, 50, 0}, {0.005, 500, 0.005, 50, 7, 40}},
      // A window down to JL = 1e-12 and up to JG = 5000: points of A and C without a root
      // of their criterion, written where the solve left them.
      {"0,0\n2,5000\n3,1e-12\n0,0\n", {1.2, 1000, 1.812e-5, 1e-3, 50, 0},
       {0.005, 5000, 1e-12, 50, 25, 25}},
      // A pipe too thin for any triple point: five placeholders.
      {"5,1e-300\n0,0\n0,0\n", {1.2, 1000, 1.812e-5, 1e-3, 1e-300, 0},
       {0.005, 500, 0.005, 50, 25, 25}},
  };
  for (const SameMapCase& c : cases) {
    SCOPED_TRACE(c.replies);
    ScratchDir dir;
    const ProcessRun run = run_process(dir.path(), c.replies);
    ASSERT_EQ(run.status, 0);
    const std::string out = read_file(dir.path() + "/Regmap24.out");
    const CurveFile file = parse_curve_file(out);
    ASSERT_TRUE(file.faults.empty());
    ASSERT_EQ(file.blocks.size(), 5u);

    const Map m = trace(fluids_of(c.fluid), window_of(c.window));
    // The library's writer of the curve file (which regmap24-classify --png uses) gives the
    // program's bytes.
    EXPECT_EQ(curve_file_text(m), out);

    // The curve file: each block's head, then the curve's points.
    const std::string missing = kMissingPointLine;
    const std::string ab = m.AB.has_value ? point_line(m.AB.point) : missing;
    const std::string bd = m.BD.has_value && m.BD.point.jg > 0 ? point_line(m.BD.point) : missing;
    const std::string ac = m.AC.has_value ? point_line(m.AC.point) : missing;
    const std::string heads[5] = {ab, ab, ab, bd, ac};
    for (int b = 0; b < 5; ++b) {
      const Curve& curve = *curves(m, b);
      std::vector<std::string> expected = {heads[b]};
      for (const MapPoint& p : curve.points) expected.push_back(point_line(p));
      EXPECT_EQ(file.blocks[b], expected) << "block " << b;
      EXPECT_EQ(curve.end == CurveEnd::LeftWindow, curve.reason.empty()) << "block " << b;
    }

    // The console: the regime line of each triple point with a value and of each point,
    // in the order of tracing, with the friction laws of the map.
    std::vector<std::string> expected;
    auto add_curve = [&](const Curve& curve) {
      for (const MapPoint& p : curve.points) expected.push_back(regime_line(p));
    };
    if (m.AB.has_value) expected.push_back(regime_line(m.AB.point));
    add_curve(m.B);
    add_curve(m.A_lower);
    add_curve(m.A_upper);
    if (m.BD.has_value) expected.push_back(regime_line(m.BD.point));
    add_curve(m.D);
    if (m.AC.has_value) expected.push_back(regime_line(m.AC.point));
    add_curve(m.C);
    EXPECT_EQ(regime_lines(run.out), expected);
  }
}

TEST(LibraryTrace, SkippedCurvesNameTheirCause) {
  Fluids steep;
  steep.inclination_deg = 80;
  const Map down = trace(steep);
  EXPECT_FALSE(down.BD.has_value);
  EXPECT_EQ(down.D.end, CurveEnd::Skipped);
  EXPECT_TRUE(down.D.points.empty());
  EXPECT_EQ(down.D.reason, "triple point BD has no value: the gas pressure gradient is negative");

  Fluids upward;
  upward.inclination_deg = -1;
  const Map up = trace(upward);
  ASSERT_TRUE(up.AC.has_value);
  EXPECT_LT(up.AC.point.jl, 0);
  EXPECT_EQ(up.C.end, CurveEnd::Skipped);
  EXPECT_EQ(up.C.reason, "JL of triple point AC is negative or zero (liquid flowing back)");
  EXPECT_EQ(up.D.end, CurveEnd::LeftWindow);
}

// Points whose criterion has no sign change on the angle interval carry no_root, and only
// they: the flags of a map against a scan of each point's criterion at its grid value,
// under the point's laws (support/transition_check.h), and against the ranges the wide
// window is known for. The default map has none.
TEST(LibraryTrace, PointsWithoutARootOfTheirCriterionAreFlagged) {
  struct FlaggedRange {
    std::size_t first;
    std::size_t last;  // inclusive
  };
  struct Case {
    const char* name;
    Window window;
    // Per curve (B, A lower, A upper, D, C): the points flagged, as one range, or none.
    std::vector<FlaggedRange> flagged[5];
    std::size_t sizes[5];
  };
  Window wide;
  wide.jl_min = 1e-12;
  wide.jg_max = 5000;
  const Case cases[] = {
      {"default", Window{}, {{}, {}, {}, {}, {}}, {56, 71, 26, 113, 39}},
      // On the upper branch of A, from JG = 190.5 m/s the Kelvin-Helmholtz criterion
      // FR2 CCV - 1 keeps one sign over the whole angle interval; on C, from JL = 3.98e-10 m/s
      // (JG 41.7 m/s) down, the wave criterion meets the momentum balance nowhere.
      {"wide", wide, {{}, {}, {{44, 80}}, {}, {{215, 280}}}, {63, 71, 81, 113, 281}},
  };
  const double fluid[6] = {1.2, 1000, 1.812e-5, 1e-3, 50, 0};  // the defaults, in mm
  const Criterion criterion[5] = {Criterion::B, Criterion::A, Criterion::A, Criterion::D,
                                  Criterion::C};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Map m = trace(Fluids{}, c.window);
    EXPECT_FALSE(m.AB.point.no_root || m.BD.point.no_root || m.AC.point.no_root);
    for (int b = 0; b < 5; ++b) {
      SCOPED_TRACE(b);
      const Curve& curve = *curves(m, b);
      ASSERT_EQ(curve.points.size(), c.sizes[b]);
      // Unsolved stretches do not change how the curve ends.
      EXPECT_EQ(curve.end, CurveEnd::LeftWindow);
      for (std::size_t i = 0; i < curve.points.size(); ++i) {
        const MapPoint& p = curve.points[i];
        bool expected = false;
        for (const FlaggedRange& r : c.flagged[b]) expected |= i >= r.first && i <= r.last;
        EXPECT_EQ(p.no_root, expected) << "point " << i << " JG " << p.jg << " JL " << p.jl;
        if (b == 0) continue;  // B has no solve
        ASSERT_FALSE(p.regime_capped);  // the laws shown are those of the solve
        set_up_check_model(fluid, p.gas_law == FrictionLaw::Turbulent,
                           p.liquid_law == FrictionLaw::Turbulent);
        const double grid_value = b == 4 ? p.jl : p.jg;
        EXPECT_EQ(criterion_changes_sign(criterion[b], grid_value), !p.no_root)
            << "point " << i << " JG " << p.jg << " JL " << p.jl;
      }
    }
  }
  fm = FlowModelState{};
  sv_storage = RootFinderStorage{};
}

bool fresh_thread_record() {
  const FlowModelState zero{};
  const RootFinderStorage none{};
  return std::memcmp(&fm, &zero, sizeof zero) == 0 &&
         std::memcmp(&sv_storage, &none, sizeof none) == 0;
}

TEST(LibraryTrace, CallLeavesNothingBehindAndSeesNothingBefore) {
  const Map first = trace();
  EXPECT_TRUE(fresh_thread_record());

  // Whatever the thread's record holds before a call does not reach it.
  fm.ITURBL = 0;
  fm.CL = kLaminarC;
  fm.DELTA = 1;
  fm.JG = 99;
  sv_storage.xm = 2;
  Fluids steep;
  steep.inclination_deg = 80;
  trace(steep);
  EXPECT_TRUE(fresh_thread_record());
  fm.PI = 3;
  const Map again = trace();
  EXPECT_TRUE(fresh_thread_record());
  for (int b = 0; b < 5; ++b) {
    const std::vector<MapPoint>& p = curves(first, b)->points;
    const std::vector<MapPoint>& q = curves(again, b)->points;
    ASSERT_EQ(p.size(), q.size()) << b;
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_EQ(p[i].jg, q[i].jg);
      EXPECT_EQ(p[i].jl, q[i].jl);
    }
  }

  // A refused call throws before touching the record, and leaves it as it was.
  Fluids bad;
  bad.diameter_m = 0;
  EXPECT_THROW(trace(bad), std::invalid_argument);
  EXPECT_TRUE(fresh_thread_record());
}

TEST(LibraryTrace, RefusedInputNamesTheField) {
  Window w;
  w.jl_max = w.jl_min;
  try {
    trace(Fluids{}, w);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "jl_max: must be above jl_min");
  }
  Fluids f;
  f.inclination_deg = std::nan("");
  EXPECT_THROW(trace(f), std::invalid_argument);
  // The version is the one of project(... VERSION) in CMakeLists.txt, given to this test.
  EXPECT_STREQ(version(), REGMAP24_PROJECT_VERSION);
}

}  // namespace
}  // namespace regmap::test
