// The default horizontal map against the generalized map of Taitel and Dukler (1976): the
// curve points of the stored default run, taken to the dimensionless coordinates of the
// published figure, must lie in a band around its digitized curves.
//   X = sqrt(XL / XG)              Lockhart-Martinelli parameter (abscissa of every curve)
//   F = sqrt(FR2)                  modified Froude number (curve A)
//   K = sqrt(FR2 REL)              F times the root of the liquid Reynolds number (curve C)
//   T = sqrt(XL DIAM / GCOSBD)     liquid gradient over the weight difference (curve D)
// XG and XL come from each point's own friction laws (its regime line), as in the model.
// The digitized curves are read from tests/data/td1976_generalized_map.json (where it comes
// from: tests/data/README.md); without that file the test fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/conversions.h"
#include "model/flow_state.h"
#include "support/curve_file.h"
#include "support/reference_runs.h"
#include "support/test_support.h"
#include "support/transition_check.h"

namespace regmap::test {
namespace {

const std::string kReferenceFile = REGMAP24_SOURCE_DIR "/tests/data/td1976_generalized_map.json";

// The numbers of the array `key` inside the object `curve` of the reference file.
std::vector<double> json_array(const std::string& text, const std::string& curve,
                               const std::string& key) {
  const std::size_t c = text.find("\"" + curve + "\"");
  if (c == std::string::npos) return {};
  const std::size_t k = text.find("\"" + key + "\"", c);
  const std::size_t open = text.find('[', k);
  const std::size_t close = text.find(']', open);
  if (k == std::string::npos || open == std::string::npos || close == std::string::npos) {
    return {};
  }
  std::vector<double> values;
  const char* p = text.c_str() + open + 1;
  const char* end = text.c_str() + close;
  while (p < end) {
    char* next = nullptr;
    const double v = std::strtod(p, &next);
    if (next == p) {
      ++p;
      continue;
    }
    values.push_back(v);
    p = next;
  }
  return values;
}

// The number after the key `key` of the reference file; 0 when there is none.
double json_number(const std::string& text, const std::string& key) {
  const std::size_t k = text.find("\"" + key + "\"");
  if (k == std::string::npos) return 0;
  const std::size_t colon = text.find(':', k);
  return colon == std::string::npos ? 0 : std::strtod(text.c_str() + colon + 1, nullptr);
}

// A digitized curve y(X), interpolated linearly in log X and log y; no value outside the
// digitized range of X.
struct Digitized {
  std::vector<double> X;
  std::vector<double> Y;
  bool covers(double x) const { return x >= X.front() && x <= X.back(); }
  double at(double x) const {
    std::size_t i = 1;
    while (i + 1 < X.size() && X[i] < x) ++i;
    const double t = (std::log(x) - std::log(X[i - 1])) / (std::log(X[i]) - std::log(X[i - 1]));
    return std::exp(std::log(Y[i - 1]) + t * (std::log(Y[i]) - std::log(Y[i - 1])));
  }
};

// The published coordinates of one point of the map under its own friction laws.
struct Published {
  double X, F, K, T;
};
Published published(const double fluid[6], const WrittenPoint& p) {
  set_up_check_model(fluid, p.gas_turbulent, p.liquid_turbulent);
  fm.JG = p.JG;
  JGXG();
  JGFR2();
  fm.JL = p.JL;
  JLXL();  // also REL
  return {std::sqrt(fm.XL / fm.XG), std::sqrt(fm.FR2), std::sqrt(fm.FR2 * fm.REL),
          std::sqrt(fm.XL * fm.DIAM / fm.GCOSBD)};
}

class GeneralizedMap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(file_exists(kReferenceFile))
        << "the digitized 1976 map is missing: " << kReferenceFile;
    reference_ = read_file(kReferenceFile);
    run_ = load_reference_run("default");
    menus_ = menu_values_from_replies(run_.replies);
    std::string fault;
    points_ = traced_points(run_.console, parse_curve_file(run_.curve), fault);
    ASSERT_EQ(fault, "");
  }

  Digitized curve(const char* name, const char* ordinate) const {
    Digitized d{json_array(reference_, name, "X"), json_array(reference_, name, ordinate)};
    EXPECT_GE(d.X.size(), 5u) << name;
    EXPECT_EQ(d.X.size(), d.Y.size()) << name;
    return d;
  }

  std::string reference_;
  ReferenceRun run_;
  MenuValues menus_;
  std::vector<WrittenPoint> points_;
};

// Bands, from the comparison of the default run with the digitized figure:
// - Both phases turbulent (the figure is drawn for that case; its lines for laminar
//   phases are other curves). A lies within 5 % of the figure over X = 0.006 to 11, so it
//   is held to x/÷ 1.1. D lies within 3 % from X = 6 on, but falls to 0.79 of the
//   figure at its start near BD (X = 1.8, where the figure's D bends into B), and C lies
//   4 % to 24 % above the figure: both are held to x/÷ 1.3. The figure was drawn with the
//   friction factors of 1976 and read off by hand, which accounts for a few percent; the
//   rest is the model's own (the sheltering coefficient of C, the D group near B).
// - A phase laminar: X then holds the laminar gradient of that phase and the point is on
//   the map's own curve for those laws, which the figure does not draw: the lower branch
//   of A with laminar gas lies at 0.63 to 0.72 of the figure's A, the end of D with
//   laminar gas at 0.89 to 0.96, the end of C with laminar liquid at 0.78. These are held
//   to x/÷ 1.6, enough to catch a point on another curve or a wrong group by a factor.
constexpr double kTurbulentBandA = 1.1;
constexpr double kTurbulentBandCD = 1.3;
constexpr double kLaminarBand = 1.6;

TEST_F(GeneralizedMap, CurvesAAndCAndDLieInTheBandsOfThe1976Figure) {
  struct Case {
    PointKind kind;
    const char* curve;
    const char* ordinate;
    double Published::*value;
    double turbulent_band;
  };
  const Case cases[] = {
      {PointKind::A, "A", "F", &Published::F, kTurbulentBandA},
      {PointKind::C, "C", "K", &Published::K, kTurbulentBandCD},
      {PointKind::D, "D", "T", &Published::T, kTurbulentBandCD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curve);
    const Digitized d = curve(c.curve, c.ordinate);
    int turbulent = 0;
    for (const WrittenPoint& p : points_) {
      if (p.kind != c.kind) continue;
      const Published q = published(menus_.fluid, p);
      if (!d.covers(q.X)) continue;
      const bool both_turbulent = p.gas_turbulent && p.liquid_turbulent;
      const double band = both_turbulent ? c.turbulent_band : kLaminarBand;
      const double ratio = q.*c.value / d.at(q.X);
      EXPECT_TRUE(ratio <= band && ratio >= 1 / band)
          << point_kind_name(p.kind) << " [" << p.text << "] " << (p.gas_turbulent ? 'T' : 'L')
          << (p.liquid_turbulent ? 'T' : 'L') << " X = " << q.X << ": map " << q.*c.value
          << ", 1976 figure " << d.at(q.X) << ", ratio " << ratio << ", band " << band;
      turbulent += both_turbulent;
    }
    // The comparison covers a stretch of each curve, not a point or two.
    EXPECT_GE(turbulent, 30);
  }
}

// On B the pipe is half full, and with both phases turbulent and no slope the momentum
// balance fixes X^2 = BBV/AAV at PI/2: the figure's vertical line B (X = 1.58386).
TEST_F(GeneralizedMap, CurveBIsTheHalfFullLineOfThe1976Figure) {
  const double x_half_full = json_number(reference_, "X_half_full_TT");
  ASSERT_GT(x_half_full, 1.0);
  int compared = 0;
  for (const WrittenPoint& p : points_) {
    if (p.kind != PointKind::B || !p.gas_turbulent || !p.liquid_turbulent) continue;
    const Published q = published(menus_.fluid, p);
    // Six digits in the file; the written velocities add a few parts in ten million.
    EXPECT_NEAR(q.X, x_half_full, 5e-6 * x_half_full) << "[" << p.text << "]";
    ++compared;
  }
  EXPECT_GE(compared, 30);
}

}  // namespace
}  // namespace regmap::test
