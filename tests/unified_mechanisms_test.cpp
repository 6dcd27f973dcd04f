// The mechanisms of the unified model, each against its published formula written out
// here afresh from the equation (not by calling the code), at points that take each
// branch, and each criterion on both sides of its boundary, close enough that a constant
// wrong by 1 % moves the boundary across one of the two points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/relative.h"
#include "unified/annular_film.h"
#include "unified/bubble_flow.h"
#include "unified/conventions.h"
#include "unified/dispersed_bubble.h"
#include "unified/downward_stratified.h"

namespace regmap::unified {
namespace {

using test::expect_relative;

constexpr double kPi = 3.14159265358979323846;
constexpr double kG = 9.81;
// The code and the formulas below evaluate the same expressions, perhaps in another order.
constexpr double kTight = 1e-12;

Conditions air_water(double inclination_deg, double D = 0.05, double mu_l = 1e-3) {
  Case c;
  c.inclination_deg = inclination_deg;
  c.diameter_m = D;
  c.liquid_viscosity = mu_l;
  return set_up(c);
}

// The 1976 model's Fanning laws: 16/Re up to Re = 1502, 0.046 Re^-0.2 above.
double fanning_law(double Re) { return Re > 1502 ? 0.046 * std::pow(Re, -0.2) : 16 / Re; }

// ------------------------------------------------------------------ conventions

TEST(UnifiedConventions, UpwardAngleIsMinusTheInclination) {
  struct Row {
    double inclination_deg, theta, cos_theta, sin_theta;
    bool vertical;
  };
  const Row rows[] = {
      {0, 0, 1, 0, false},
      {30, -kPi / 6, std::sqrt(3.0) / 2, -0.5, false},  // 30 degrees downward
      {-30, kPi / 6, std::sqrt(3.0) / 2, 0.5, false},   // 30 degrees upward
      {90, -kPi / 2, 0, -1, true},                      // vertical downward
      {-90, kPi / 2, 0, 1, true},                       // vertical upward
  };
  for (const Row& row : rows) {
    const Conditions k = air_water(row.inclination_deg);
    EXPECT_NEAR(k.theta, row.theta, 1e-15) << row.inclination_deg;
    EXPECT_NEAR(k.cos_theta, row.cos_theta, 1e-15) << row.inclination_deg;
    EXPECT_NEAR(k.sin_theta, row.sin_theta, 1e-15) << row.inclination_deg;
    EXPECT_EQ(k.vertical, row.vertical) << row.inclination_deg;
    if (row.vertical) {
      EXPECT_EQ(k.cos_theta, 0.0);  // exactly: no creaming, no stratified step
      EXPECT_EQ(std::abs(k.sin_theta), 1.0);
    }
    EXPECT_EQ(k.delta_rho, 1000 - 1.2);
    EXPECT_EQ(k.g, kG);
  }
}

TEST(UnifiedConventions, FanningLawsSwitchAt1502) {
  for (const double Re : {10.0, 1000.0, 1502.0, 1502.5, 1e4, 1e6}) {
    expect_relative(fanning(Re), fanning_law(Re), kTight, "fanning");
  }
  EXPECT_EQ(fanning(1502), 16.0 / 1502);  // laminar at the switch itself
  // (dP/dx)_S = 2 f rho U^2 / D for water at 2 m/s in 50 mm (Re 1e5, turbulent) and
  // at 0.01 m/s (Re 500, laminar).
  for (const double U : {2.0, 0.01}) {
    const double Re = 1000 * U * 0.05 / 1e-3;
    expect_relative(superficial_gradient(1000, 1e-3, U, 0.05),
                    2 * fanning_law(Re) * 1000 * U * U / 0.05, kTight, "gradient");
  }
}

TEST(UnifiedConventions, RefusedCasesNameTheField) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    const char* field;
    Case c;
  };
  std::vector<Row> rows;
  for (const double bad : {0.0, -1.0, nan}) {
    Case c;
    c.surface_tension = bad;
    rows.push_back({"surface_tension", c});
    c = Case{};
    c.gas_density = bad;
    rows.push_back({"gas_density", c});
    c = Case{};
    c.diameter_m = bad;
    rows.push_back({"diameter_m", c});
    c = Case{};
    c.liquid_viscosity = bad;
    rows.push_back({"liquid_viscosity", c});
  }
  for (const double bad : {90.5, -90.5, nan, inf}) {
    Case c;
    c.inclination_deg = bad;
    rows.push_back({"inclination_deg", c});
  }
  Case light;
  light.liquid_density = light.gas_density;
  rows.push_back({"liquid_density", light});
  // An infinite value passes its own rule and is refused by the constants derived from
  // it, perhaps under another field (an infinite gas density is not below the liquid's).
  Case c;
  c.surface_tension = inf;
  rows.push_back({"surface_tension", c});
  for (void (*spoil)(Case&) : {+[](Case& x) { x.gas_density = 1e308 * 10; },
                               +[](Case& x) { x.diameter_m = 1e308 * 10; },
                               +[](Case& x) { x.liquid_viscosity = 1e308 * 10; }}) {
    Case x;
    spoil(x);
    EXPECT_THROW(set_up(x), std::invalid_argument);
  }
  for (const Row& row : rows) {
    try {
      set_up(row.c);
      ADD_FAILURE() << row.field << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).rfind(std::string(row.field) + ": ", 0), 0u) << e.what();
    }
  }
  // Exactly vertical is a case of the unified model (the 1976 model refuses it).
  for (const double deg : {90.0, -90.0}) {
    Case c;
    c.inclination_deg = deg;
    EXPECT_NO_THROW(set_up(c));
  }
}

// ------------------------------------------------------------------ dispersed bubble

TEST(UnifiedDispersedBubble, SizesFollowTheirFormulas) {
  struct Row {
    const char* why;
    double inclination_deg, D, mu_l, jg, jl;
  };
  const Row rows[] = {
      {"horizontal, turbulent mixture", 0, 0.05, 1e-3, 0.2, 6},
      {"30 degrees upward, 100 mm", -30, 0.1, 1e-3, 1, 3},
      {"60 degrees downward, laminar viscous mixture (Re_M < 1502)", 60, 0.05, 0.5, 0.1, 0.5},
      {"vertical upward: no creaming", -90, 0.05, 1e-3, 0.5, 4},
  };
  for (const Row& r : rows) {
    const Conditions k = air_water(r.inclination_deg, r.D, r.mu_l);
    const DispersedBubble d = dispersed_bubble(k, r.jg, r.jl);
    const double UM = r.jg + r.jl;
    const double lambda = r.jg / UM;
    const double Re = 1000 * UM * r.D / r.mu_l;
    const double f = fanning_law(Re);
    // Barnea (1986): Hinze's size with the coalescence factor, deformation and creaming.
    const double d_max = (0.725 + 4.15 * std::sqrt(lambda)) * std::pow(0.072 / 1000, 3.0 / 5) *
                         std::pow(2 * f * UM * UM * UM / r.D, -2.0 / 5);
    const double d_cd = 2 * std::sqrt(0.4 * 0.072 / (998.8 * kG));
    const double cos_theta = std::cos(r.inclination_deg * kPi / 180);
    expect_relative(d.gas_fraction, lambda, kTight, r.why);
    expect_relative(d.mixture_friction, f, kTight, r.why);
    expect_relative(d.d_max, d_max, kTight, r.why);
    expect_relative(d.d_cd, d_cd, kTight, r.why);
    if (r.inclination_deg == -90) {
      EXPECT_EQ(d.d_cb, std::numeric_limits<double>::infinity()) << r.why;
      EXPECT_EQ(d.holds, d_max < d_cd && lambda <= 0.52) << r.why;
    } else {
      const double d_cb = 3.0 / 8 * (1000 / 998.8) * f * UM * UM / (kG * cos_theta);
      expect_relative(d.d_cb, d_cb, kTight, r.why);
      EXPECT_EQ(d.holds, d_max < std::min(d_cd, d_cb) && lambda <= 0.52) << r.why;
    }
  }
  // The rows reach both answers: a dispersed row and one that is not.
  EXPECT_TRUE(dispersed_bubble(air_water(0), 0.2, 6).holds);
  EXPECT_FALSE(dispersed_bubble(air_water(60, 0.05, 0.5), 0.1, 0.5).holds);
}

TEST(UnifiedDispersedBubble, GasFractionLimitOfTheDensestPacking) {
  // At U_M = 30 m/s the bubbles are far below both critical sizes; the packing decides,
  // on either side of lambda_G = 0.52.
  const Conditions k = air_water(0);
  for (const double lambda : {0.518, 0.522}) {
    const DispersedBubble d = dispersed_bubble(k, 30 * lambda, 30 * (1 - lambda));
    ASSERT_LT(d.d_max, std::min(d.d_cd, d.d_cb) / 2) << lambda;
    EXPECT_EQ(d.holds, lambda < 0.52) << lambda;
  }
}

TEST(UnifiedDispersedBubble, SizeLimitOnBothSides) {
  // Vertical, d_CD alone limits: find U_M where d_max = d_CD at lambda_G = 0.2 from the
  // formula here, then step 0.1 % either side of it (d_max goes as U_M^-1.12: 0.11 %).
  const Conditions k = air_water(-90);
  const double lambda = 0.2;
  const double d_cd = 2 * std::sqrt(0.4 * 0.072 / (998.8 * kG));
  const auto d_max = [&](double UM) {
    const double f = fanning_law(1000 * UM * 0.05 / 1e-3);
    return (0.725 + 4.15 * std::sqrt(lambda)) * std::pow(0.072 / 1000, 0.6) *
           std::pow(2 * f * UM * UM * UM / 0.05, -0.4);
  };
  double lo = 0.5, hi = 20;  // d_max falls with U_M (turbulent throughout)
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (d_max(mid) > d_cd ? lo : hi) = mid;
  }
  for (const double factor : {0.999, 1.001}) {
    const double UM = lo * factor;
    EXPECT_EQ(dispersed_bubble(k, lambda * UM, (1 - lambda) * UM).holds, factor > 1) << factor;
  }
}

// ------------------------------------------------------------------ annular film

// The right side of the film equation, as published (Barnea 1986).
double film_T(double H, double X2) {
  return (1 + 75 * H) / (std::pow(1 - H, 2.5) * H) - X2 / (H * H * H);
}
// X^2 that makes H a root of the film equation for this Y.
double X2_for(double H, double Y) {
  return H * H * H * ((1 + 75 * H) / (std::pow(1 - H, 2.5) * H) - Y);
}

// The roots of T(H) = Y found here by a fine scan of (0, 1) and bisection: an oracle that
// knows nothing of the code's analysis of the equation.
int roots_by_scan(double X2, double Y, double roots[4]) {
  const int n = 200000;
  int found = 0;
  double prev_h = 1e-7, prev = film_T(prev_h, X2) - Y;
  for (int i = 1; i <= n; ++i) {
    const double h = 1e-7 + (1 - 2e-7) * i / n;
    const double v = film_T(h, X2) - Y;
    if ((v > 0) != (prev > 0)) {
      double lo = prev_h, hi = h;
      for (int j = 0; j < 100; ++j) {
        const double mid = (lo + hi) / 2;
        ((film_T(mid, X2) - Y > 0) == (v > 0) ? hi : lo) = mid;
      }
      if (found < 4) roots[found] = (lo + hi) / 2;
      ++found;
    }
    prev = v;
    prev_h = h;
  }
  return found;
}

TEST(UnifiedAnnularFilm, GradientsGroupsAndHoldupFollowTheirFormulas) {
  struct Row {
    const char* why;
    double inclination_deg, jg, jl;
  };
  const Row rows[] = {
      {"45 degrees upward, turbulent gas and liquid", -45, 10, 0.1},
      {"20 degrees downward, laminar liquid (Re_SL 500)", 20, 15, 0.01},
      {"horizontal, laminar gas (Re_SG 1325)", 0, 0.4, 0.01},
      {"vertical upward, slow gas: a thick unstable film", -90, 0.5, 0.2},
  };
  for (const Row& r : rows) {
    const Conditions k = air_water(r.inclination_deg);
    const AnnularFilm f = annular_film(k, r.jg, r.jl);
    const double dpl = 2 * fanning_law(1000 * r.jl * 0.05 / 1e-3) * 1000 * r.jl * r.jl / 0.05;
    const double dpg =
        2 * fanning_law(1.2 * r.jg * 0.05 / 1.812e-5) * 1.2 * r.jg * r.jg / 0.05;
    const double Y = 998.8 * kG * std::sin(-r.inclination_deg * kPi / 180) / dpg;
    expect_relative(f.liquid_gradient, dpl, kTight, r.why);
    expect_relative(f.gas_gradient, dpg, kTight, r.why);
    expect_relative(f.X2, dpl / dpg, kTight, r.why);
    EXPECT_NEAR(f.Y, Y, kTight * std::abs(Y) + 1e-300) << r.why;
    // H is a root of the published equation, and the smallest one.
    ASSERT_EQ(f.roots, 1) << r.why;
    double roots[4];
    ASSERT_EQ(roots_by_scan(f.X2, f.Y, roots), 1) << r.why;
    expect_relative(f.H, roots[0], 1e-10, r.why);
    EXPECT_EQ(f.blocked, f.H >= 0.24) << r.why;
    if (f.H < 2.0 / 3) {
      const double threshold = (2 - 1.5 * f.H) * f.X2 / (f.H * f.H * f.H * (1 - 1.5 * f.H));
      expect_relative(f.instability_threshold, threshold, kTight, r.why);
      EXPECT_EQ(f.unstable, f.Y >= threshold) << r.why;
    } else {
      EXPECT_TRUE(f.unstable) << r.why;
    }
  }
}

TEST(UnifiedAnnularFilm, HoldupRoundTrip) {
  // (H, Y) -> X^2 by the equation here -> H back. Each H is the only root (Y <= 0 or
  // 3 X^2 above the dip of the right side).
  const double cases[][2] = {{0.01, 0},  {0.1, 0},    {0.3, 0},  {0.6, 0},   {0.95, 0},
                             {0.5, -1e3}, {0.05, -50}, {0.2, 100}, {0.9, 10}, {0.02, -1e5}};
  for (const auto& [H, Y] : cases) {
    const AnnularFilm f = film_state(X2_for(H, Y), Y);
    EXPECT_EQ(f.roots, 1) << H << " " << Y;
    expect_relative(f.H, H, 1e-10, "H");
    expect_relative(film_equation_right_side(H, X2_for(H, Y)), film_T(H, X2_for(H, Y)), kTight,
                    "right side");
  }
  // A dense sweep of thin to thick films, downward, level and upward: wherever the holdup
  // is the only root it comes back, whichever way the solver's bracket search steps from
  // its guess H ~ X (down where gravity holds the film back, Y <= 0; up where Y > 0).
  int single = 0;
  for (const double Y : {-1e5, -1e3, -10.0, 0.0, 10.0, 1e3, 1e5}) {
    for (int i = 0; i <= 400; ++i) {
      const double H = 1e-4 * std::pow(0.97 / 1e-4, i / 400.0);
      const AnnularFilm f = film_state(X2_for(H, Y), Y);
      if (f.roots != 1) continue;
      ++single;
      expect_relative(f.H, H, 1e-10, "H of the sweep");
      expect_relative(film_holdup_newton(X2_for(H, Y), Y), H, 1e-10, "H by Newton");
    }
  }
  EXPECT_GT(single, 2000);
}

// On a grid of X^2 and Y, one root or three: the holdup found is a root where the right
// side rises through Y (the smallest root always lies on a rising stretch), to a relative
// 1e-9 of H, whichever stretch and whichever way from its guess the bracket search went.
TEST(UnifiedAnnularFilm, HoldupIsARisingRootOnAGrid) {
  int checked = 0;
  for (int i = 0; i <= 60; ++i) {
    const double X2 = 1e-8 * std::pow(1e11, i / 60.0);
    for (int j = -10; j <= 10; ++j) {
      const double Y = j == 0 ? 0 : (j > 0 ? 1 : -1) * std::pow(10.0, std::abs(j) / 2.0);
      const AnnularFilm f = film_state(X2, Y);
      ASSERT_GE(f.roots, 1) << X2 << " " << Y;
      const double below = film_T(f.H * (1 - 1e-9), X2), above = film_T(f.H * (1 + 1e-9), X2);
      EXPECT_LE(below, Y) << X2 << " " << Y << " H " << f.H;
      EXPECT_GE(above, Y) << X2 << " " << Y << " H " << f.H;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 61 * 21);
}

// The hydraulics' solve by Newton's steps finds the classification's root (TOMS 748) on a
// dense grid of X^2 and Y where the right side has one root or three: the same holdup to
// 1e-12 of it (the classification's own tolerance is 2^-44).
TEST(UnifiedAnnularFilm, NewtonSolveFindsTheSameRoot) {
  int three = 0;
  for (int i = 0; i <= 200; ++i) {
    const double X2 = 1e-9 * std::pow(1e12, i / 200.0);
    for (int j = -40; j <= 40; ++j) {
      const double Y = j == 0 ? 0 : (j > 0 ? 1 : -1) * std::pow(10.0, std::abs(j) / 8.0);
      int roots = 0;
      const double H = film_holdup(X2, Y, roots);
      const double H_newton = film_holdup_newton(X2, Y);
      ASSERT_EQ(roots > 0, !std::isnan(H_newton)) << X2 << " " << Y;
      EXPECT_NEAR(H_newton, H, 1e-12 * H) << X2 << " " << Y;
      three += roots == 3;
    }
  }
  EXPECT_GT(three, 500);
}

TEST(UnifiedAnnularFilm, SmallestOfSeveralRootsIsTaken) {
  // X^2 = 1e-4: the right side rises, falls and rises again (its dip needs 3 X^2 below
  // about 1.1e-3). Its local maximum T1 and minimum T2 are found here on a scan.
  const double X2 = 1e-4;
  double T1 = 0, T2 = 0, H1 = 0;
  {
    double prev = film_T(1e-4, X2);
    bool rising = true;
    for (int i = 1; i <= 1000000; ++i) {
      const double h = 1e-4 + 0.5 * i / 1000000;
      const double v = film_T(h, X2);
      if (rising && v < prev) rising = false, T1 = prev, H1 = h;
      if (!rising && v > prev) {
        T2 = prev;
        break;
      }
      prev = v;
    }
  }
  ASSERT_GT(T1, T2);
  struct Row {
    const char* why;
    double Y;
    int roots;
  };
  const Row rows[] = {
      {"Y half-way between the extremes: three roots", (T1 + T2) / 2, 3},
      {"Y just below the local maximum: a close pair and a far root",
       T1 - 1e-3 * (T1 - T2), 3},
      {"Y just above the local minimum", T2 + 1e-3 * (T1 - T2), 3},
      {"Y above the local maximum: the far root only", T1 + 0.05 * (T1 - T2), 1},
      {"Y below the local minimum: the near root only", T2 - 0.05 * (T1 - T2), 1},
  };
  for (const Row& r : rows) {
    double roots[4];
    ASSERT_EQ(roots_by_scan(X2, r.Y, roots), r.roots) << r.why;
    const AnnularFilm f = film_state(X2, r.Y);
    EXPECT_EQ(f.roots, r.roots) << r.why;
    expect_relative(f.H, roots[0], 1e-9, r.why);
    expect_relative(film_holdup_newton(X2, r.Y), roots[0], 1e-9, r.why);
    if (r.roots == 3) {
      EXPECT_LT(f.H, H1) << r.why;
    }
  }
}

TEST(UnifiedAnnularFilm, CriteriaOnBothSidesOfTheirBoundaries) {
  // Blockage at H = 0.24 (half the slug body's 0.48), horizontal (Y = 0).
  EXPECT_FALSE(film_state(X2_for(0.2395, 0), 0).blocked);
  EXPECT_TRUE(film_state(X2_for(0.2405, 0), 0).blocked);
  // Instability by the holdup alone at H = 2/3.
  EXPECT_FALSE(film_state(X2_for(0.665, 0), 0).unstable);
  EXPECT_TRUE(film_state(X2_for(0.668, 0), 0).unstable);
  // Instability by gravity: at H = 0.5, Y at 0.998 and 1.002 times
  // (2 - 1.5 H) X^2 / (H^3 (1 - 1.5 H)), with X^2 such that H solves the film equation:
  // X^2 = T_0(H) H^3 / (r (2 - 1.5 H) / (1 - 1.5 H) + 1), T_0 the equation without X^2.
  const double H = 0.5;
  const double T0 = (1 + 75 * H) / (std::pow(1 - H, 2.5) * H);
  for (const double ratio : {0.998, 1.002}) {
    const double X2 = T0 * H * H * H / (ratio * (2 - 1.5 * H) / (1 - 1.5 * H) + 1);
    const double Y = ratio * (2 - 1.5 * H) * X2 / (H * H * H * (1 - 1.5 * H));
    const AnnularFilm f = film_state(X2, Y);
    expect_relative(f.H, H, 1e-10, "H");
    EXPECT_EQ(f.unstable, ratio > 1) << ratio;
  }
  // Y <= 0: the gravity criterion never holds; only H >= 2/3 makes the film unstable.
  for (const double Y : {0.0, -10.0, -1e4}) {
    for (const double X2 : {1e-6, 1e-2, 1.0, 1e2, 1e4}) {
      const AnnularFilm f = film_state(X2, Y);
      EXPECT_EQ(f.unstable, f.H >= 2.0 / 3) << X2 << " " << Y;
    }
  }
}

TEST(UnifiedAnnularFilm, NoFilmWithoutFiniteGroups) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const auto& [X2, Y] : {std::pair{0.0, 1.0}, {-1.0, 0.0}, {nan, 0.0}, {1.0, nan},
                              {inf, 0.0}, {1.0, -inf}}) {
    const AnnularFilm f = film_state(X2, Y);
    EXPECT_EQ(f.roots, 0);
    EXPECT_TRUE(std::isfinite(f.H) && std::isfinite(f.instability_threshold));
    EXPECT_TRUE(std::isnan(film_holdup_newton(X2, Y)));
  }
}

// ------------------------------------------------------------------ downward stratified

TEST(UnifiedDownwardStratified, CriteriaFollowTheirFormulas) {
  // Barnea, Shoham & Taitel (1982): 2a u_L^2 >= g D (1 - h) cos theta / f_L,
  // 2b u_L / (g h_L)^1/2 >= 1.5.
  const double inclinations[] = {5, 30, 70};
  for (const double deg : inclinations) {
    const Conditions k = air_water(deg);
    const double cos_theta = std::cos(deg * kPi / 180);
    for (const double h : {0.02, 0.1, 0.3}) {
      const double f_l = 0.008;
      const double threshold = kG * 0.05 * (1 - h) * cos_theta / f_l;
      const double critical = 1.5 * std::sqrt(kG * h * 0.05);  // u_L at Froude 1.5
      for (const double factor : {0.998, 1.002}) {
        const DownwardStratified a = downward_stratified(k, h, std::sqrt(threshold) * factor, f_l);
        expect_relative(a.annular_threshold, threshold, kTight, "2a threshold");
        EXPECT_EQ(a.annular, factor > 1) << deg << " " << h << " " << factor;
        const DownwardStratified b = downward_stratified(k, h, critical * factor, f_l);
        expect_relative(b.froude, 1.5 * factor, kTight, "2b Froude");
        EXPECT_EQ(b.wavy, factor > 1) << deg << " " << h << " " << factor;
      }
    }
  }
}

// ------------------------------------------------------------------ bubble flow

TEST(UnifiedBubbleFlow, ConditionsFollowTheirFormulas) {
  struct Row {
    const char* why;
    double inclination_deg, D, jg, jl;
  };
  const Row rows[] = {
      {"vertical upward, 100 mm", -90, 0.1, 0.05, 0.2},
      {"75 degrees upward, 100 mm: too flat", -75, 0.1, 0.05, 0.2},
      {"88 degrees upward, 100 mm", -88, 0.1, 0.05, 0.2},
      {"vertical upward, 25 mm: too narrow", -90, 0.025, 0.05, 0.2},
      {"vertical upward, too much gas", -90, 0.1, 0.5, 0.2},
      {"30 degrees downward", 30, 0.1, 0.05, 0.2},
  };
  const double scale = std::pow(kG * 998.8 * 0.072 / (1000.0 * 1000.0), 0.25);
  const double U0 = 1.53 * scale;
  for (const Row& r : rows) {
    const Conditions k = air_water(r.inclination_deg, r.D);
    const BubbleFlow b = bubble_flow(k, r.jg, r.jl);
    const double theta = -r.inclination_deg * kPi / 180;
    // Taitel, Barnea & Dukler (1980); Barnea et al. (1985); C_L = 0.8, gamma = 1.3.
    const double d_min = 19 * std::sqrt(998.8 * 0.072 / (1000.0 * 1000.0 * kG));
    const double limit = 0.75 * std::cos(kPi / 4) * (U0 * U0 / kG) * (0.8 * 1.3 * 1.3 / r.D);
    const double jl_limit = 3 * r.jg - 1.15 * scale * std::sin(theta);
    expect_relative(b.minimum_diameter, d_min, kTight, r.why);
    expect_relative(b.rise_velocity, U0, kTight, r.why);
    expect_relative(b.angle_limit, limit, kTight, r.why);
    expect_relative(b.liquid_limit, jl_limit, kTight, r.why);
    const bool upward = theta > 0;
    const bool angle = upward && std::cos(theta) / (std::sin(theta) * std::sin(theta)) < limit;
    EXPECT_EQ(b.upward, upward) << r.why;
    EXPECT_EQ(b.diameter_allows, r.D > d_min) << r.why;
    EXPECT_EQ(b.angle_allows, angle) << r.why;
    EXPECT_EQ(b.flow_rates_allow, r.jl > jl_limit) << r.why;
    EXPECT_EQ(b.holds, upward && r.D > d_min && angle && r.jl > jl_limit) << r.why;
  }
  // About 51 mm for air and water; the angle condition holds from about 87 degrees in
  // 100 mm.
  EXPECT_NEAR(bubble_flow(air_water(-90), 0.05, 0.2).minimum_diameter, 0.0514, 0.0005);
  EXPECT_FALSE(bubble_flow(air_water(-86.5, 0.1), 0.05, 0.2).angle_allows);
  EXPECT_TRUE(bubble_flow(air_water(-87.5, 0.1), 0.05, 0.2).angle_allows);
}

TEST(UnifiedBubbleFlow, ConditionsOnBothSidesOfTheirBoundaries) {
  // Flow rates, vertical upward in 100 mm: U_SL at 0.998 and 1.002 times its limit.
  const double scale = std::pow(kG * 998.8 * 0.072 / 1e6, 0.25);
  const double jg = 0.2;
  const double jl_limit = 3 * jg - 1.15 * scale;
  for (const double factor : {0.998, 1.002}) {
    EXPECT_EQ(bubble_flow(air_water(-90, 0.1), jg, jl_limit * factor).flow_rates_allow,
              factor > 1);
  }
  // Diameter at 0.998 and 1.002 times 19 [delta_rho sigma / (rho_L^2 g)]^1/2.
  const double d_min = 19 * std::sqrt(998.8 * 0.072 / (1e6 * kG));
  for (const double factor : {0.998, 1.002}) {
    EXPECT_EQ(bubble_flow(air_water(-90, d_min * factor), 0.05, 0.2).diameter_allows,
              factor > 1);
  }
  // Angle: the inclination where cos theta / sin^2 theta meets the limit in 100 mm,
  // found here by bisection, and 0.01 degrees either side (a limit 1 % off moves it by
  // about 0.026 degrees).
  const double U0 = 1.53 * scale;
  const double limit = 0.75 * std::cos(kPi / 4) * (U0 * U0 / kG) * (0.8 * 1.69 / 0.1);
  double lo = 45, hi = 90;  // degrees upward; the group falls as theta rises
  for (int i = 0; i < 100; ++i) {
    const double mid = (lo + hi) / 2, t = mid * kPi / 180;
    (std::cos(t) / (std::sin(t) * std::sin(t)) > limit ? lo : hi) = mid;
  }
  EXPECT_FALSE(bubble_flow(air_water(-(lo - 0.01), 0.1), 0.05, 0.2).angle_allows);
  EXPECT_TRUE(bubble_flow(air_water(-(lo + 0.01), 0.1), 0.05, 0.2).angle_allows);
}

}  // namespace
}  // namespace regmap::unified
