// The classification of points against the map that the tracer draws with the same model:
// every traced curve point, moved by 5 % to either side across its curve (in JL for A, B
// and D, in JG for C), must fall into the two regions that the curve separates. The same
// holds for a step of 0.2 %, which a decision wrong by 1 % no longer passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "model/setup.h"
#include "regmap24/regmap24.h"
#include "support/traced_map.h"

namespace regmap {
namespace {

using test::kTracedCurveNames;
using test::TracedMap;

// A point within this factor of a triple point in both velocities is left out: there
// the 5 % step can cross a second curve.
constexpr double kTripleMargin = 1.25;

struct Case {
  const char* name;
  double fluid[6];  // the fluid menu: rho_G, rho_L, mu_G, mu_L, D (mm), inclination (deg)
  double window[6] = {0.005, 500, 0.005, 50, 25, 25};  // the map menu: JG, JL range, steps
};

const Case kCases[] = {
    {"default", {1.2, 1000, 1.812e-5, 1e-3, 50, 0}},
    {"down 10", {1.2, 1000, 1.812e-5, 1e-3, 50, 10}},
    {"down 1", {1.2, 1000, 1.812e-5, 1e-3, 50, 1}},
    {"up 1", {1.2, 1000, 1.812e-5, 1e-3, 50, -1}},
    {"up 10", {1.2, 1000, 1.812e-5, 1e-3, 50, -10}},
    // A viscous oil: the liquid is laminar over much of the map.
    {"laminar liquid", {1.2, 900, 1.812e-5, 0.1, 50, 0}},
    // The window of the run wide_window_A_without_root: C runs down to a trickle of liquid,
    // through layers with a laminar liquid that both turbulent laws cannot balance.
    {"wide window", {1.2, 1000, 1.812e-5, 1e-3, 50, 0}, {0.005, 5000, 1e-12, 50, 25, 25}},
};

// The case by its name in the messages of a failed test.
void PrintTo(const Case& k, std::ostream* os) { *os << k.name; }

using Side = std::set<Regime>;
const Side kStratified = {Regime::StratifiedSmooth, Regime::StratifiedWavy};
const Side kAboveA = {Regime::Intermittent, Regime::Annular, Regime::DispersedBubble};

// The regions on the lower and on the upper side of each curve (JL below and above for A,
// B and D; JG below and above for C).
struct Sides {
  Side lower, upper;
};
Sides sides(int curve) {
  switch (curve) {
    case test::kCurveB: return {{Regime::Annular}, {Regime::Intermittent, Regime::DispersedBubble}};
    case test::kCurveALower:
    case test::kCurveAUpper: return {kStratified, kAboveA};
    case test::kCurveD: return {{Regime::Intermittent}, {Regime::DispersedBubble}};
    default: return {{Regime::StratifiedSmooth}, {Regime::StratifiedWavy}};
  }
}

// Whether the segment from (x1, y1) to (x2, y2) meets the segment from (x3, y3) to
// (x4, y4).
bool segments_meet(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                   double y4) {
  const auto side = [](double ax, double ay, double bx, double by, double cx, double cy) {
    const double d = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return (d > 0) - (d < 0);
  };
  return side(x1, y1, x2, y2, x3, y3) * side(x1, y1, x2, y2, x4, y4) <= 0 &&
         side(x3, y3, x4, y4, x1, y1) * side(x3, y3, x4, y4, x2, y2) <= 0;
}

// Whether a curve other than `curve` crosses the step from (jg1, jl1) to (jg2, jl2) in the
// log-log plane: then two curves lie between the two points (near an intersection of
// curves, such as D running just above A at low JG on a downward slope), and neither
// alone says what the two sides must be.
bool other_curve_crosses(const TracedMap& m, int curve, double jg1, double jl1, double jg2,
                         double jl2) {
  const bool a = curve == test::kCurveALower || curve == test::kCurveAUpper;
  for (int other = 0; other < test::kTracedCurves; ++other) {
    const bool other_a = other == test::kCurveALower || other == test::kCurveAUpper;
    if (other == curve || (a && other_a)) continue;
    const std::vector<TracedPoint>& pts = m.curves[other];
    for (std::size_t i = 1; i < pts.size(); ++i) {
      if (segments_meet(std::log(jg1), std::log(jl1), std::log(jg2), std::log(jl2),
                        std::log(pts[i - 1].JG), std::log(pts[i - 1].JL), std::log(pts[i].JG),
                        std::log(pts[i].JL))) {
        return true;
      }
    }
  }
  return false;
}

bool near(double a, double b) { return a / b < kTripleMargin && b / a < kTripleMargin; }

bool near_triple_point(const TracedMap& m, double jg, double jl) {
  const TriplePoints& t = m.triple;
  return (near(jg, t.JGAB) && near(jl, t.JLAB)) || (near(jg, t.JGBD) && near(jl, t.JLBD)) ||
         (near(jg, t.JGAC) && near(jl, t.JLAC));
}

std::string describe(const Classification& c) {
  if (c.status != ClassificationStatus::Ok) return "none";
  std::ostringstream s;
  s << regime_code(c.regime) << " (laws " << (c.stratified.gas_law == FrictionLaw::Turbulent ? 'T' : 'L')
    << (c.stratified.liquid_law == FrictionLaw::Turbulent ? 'T' : 'L') << ", hl/D " << c.stratified.hl_over_d << ")";
  return s.str();
}

class ClassificationAcrossCurves : public testing::TestWithParam<std::tuple<Case, double>> {};

TEST_P(ClassificationAcrossCurves, EveryCurvePointSeparatesItsTwoRegions) {
  const Case& k = std::get<0>(GetParam());
  const double kStep = std::get<1>(GetParam());
  const MapWindow w = map_window(k.window);
  const TracedMap m = test::trace_curves(k.fluid, w);
  Fluids f;
  f.gas_density = k.fluid[0];
  f.liquid_density = k.fluid[1];
  f.gas_viscosity = k.fluid[2];
  f.liquid_viscosity = k.fluid[3];
  f.diameter_m = k.fluid[4] / 1000;
  f.inclination_deg = k.fluid[5];

  int checked = 0;
  int crossed = 0;
  int without_root = 0;
  std::vector<std::string> faults;
  for (int curve = 0; curve < test::kTracedCurves; ++curve) {
    const Sides s = sides(curve);
    for (const TracedPoint& p : m.curves[curve]) {
      if (!(p.JG >= w.JGMIN && p.JG <= w.JGMAX && p.JL > w.JLMIN && p.JL < w.JLMAX)) continue;
      if (near_triple_point(m, p.JG, p.JL)) continue;
      // A point where the tracer's solve found no root stands at an end of the angle
      // interval, not on the curve (the runs write it all the same).
      if (p.no_root) {
        ++without_root;
        continue;
      }
      const bool in_jg = curve == test::kCurveC;
      const double jg_lo = in_jg ? p.JG / kStep : p.JG, jg_hi = in_jg ? p.JG * kStep : p.JG;
      const double jl_lo = in_jg ? p.JL : p.JL / kStep, jl_hi = in_jg ? p.JL : p.JL * kStep;
      if (other_curve_crosses(m, curve, jg_lo, jl_lo, jg_hi, jl_hi)) {
        ++crossed;
        continue;
      }
      const Classification lo = classify(f, Model::TaitelDukler1976, jg_lo, jl_lo);
      const Classification hi = classify(f, Model::TaitelDukler1976, jg_hi, jl_hi);
      ++checked;
      const bool ok = lo.status == ClassificationStatus::Ok && hi.status == ClassificationStatus::Ok &&
                      s.lower.count(lo.regime) && s.upper.count(hi.regime);
      if (!ok) {
        std::ostringstream msg;
        msg << kTracedCurveNames[curve] << " at JG " << p.JG << " JL " << p.JL << " (traced laws "
            << (p.ITURBG ? 'T' : 'L') << (p.ITURBL ? 'T' : 'L') << "): lower side " << describe(lo)
            << ", upper side " << describe(hi);
        faults.push_back(msg.str());
      }
    }
  }
  std::string all;
  for (const std::string& line : faults) all += line + "\n";
  std::printf("%s, step %g: %d points checked, %d steps crossing a second curve and %d points without a root left out\n",
              k.name, kStep, checked, crossed, without_root);
  EXPECT_TRUE(faults.empty()) << faults.size() << " of " << checked << " points disagree:\n" << all;
  // The maps have a hundred and more curve points in the window away from the triple
  // points; steps that cross a second curve are few.
  EXPECT_GT(checked, 90);
  EXPECT_LT(crossed, checked / 5);
}

INSTANTIATE_TEST_SUITE_P(Maps, ClassificationAcrossCurves,
                         testing::Combine(testing::ValuesIn(kCases), testing::Values(1.05, 1.002)),
                         [](const testing::TestParamInfo<std::tuple<Case, double>>& i) {
                           std::string n = std::get<0>(i.param).name;
                           for (char& ch : n) if (ch == ' ') ch = '_';
                           return n + (std::get<1>(i.param) > 1.01 ? "_5pc" : "_0_2pc");
                         });

}  // namespace
}  // namespace regmap
