// The unified model (Barnea 1987) through the public API: the choice of model at every
// entry point, the checks of the fluids under each model's rules (surface tension for
// both, +-90 degrees for the unified model alone), the quantities reported beside the
// regime and the decision they lead to, and the 1976 classification kept wherever the
// unified model keeps its decision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "regmap24/regmap24.h"

namespace regmap {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

Fluids inclined(double deg, double D = 0.05) {
  Fluids f;
  f.inclination_deg = deg;
  f.diameter_m = D;
  return f;
}

double log_point(double lo, double hi, int i, int n) {
  return lo * std::pow(hi / lo, static_cast<double>(i) / (n - 1));
}

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The quantities the 1976 model reports.
std::vector<double> td_numbers(const Classification& c) {
  return {c.stratified.hl_over_d, c.stratified.DELTA, c.stratified.X, c.stratified.Y, c.stratified.F, c.stratified.F_threshold, c.stratified.K, c.stratified.K_threshold, c.stratified.T, c.stratified.T_threshold};
}
// The quantities only the unified model reports.
std::vector<double> unified_numbers(const Classification& c) {
  return {c.unified.lambda_G, c.unified.d_max,  c.unified.d_CD,    c.unified.d_CB,   c.unified.u_L,
          c.unified.u_L2_threshold, c.unified.Fr_L, c.unified.film_H, c.unified.film_X2, c.unified.film_Y,
          c.unified.film_Y_threshold, c.unified.bubble_D_min, c.unified.angle_group, c.unified.angle_limit, c.unified.bubble_jl_limit};
}

void expect_same(const Classification& a, const Classification& b, const std::string& where) {
  EXPECT_EQ(a.status, b.status) << where;
  EXPECT_EQ(a.regime, b.regime) << where;
  EXPECT_EQ(a.decided_by, b.decided_by) << where;
  const std::vector<double> x = td_numbers(a), y = td_numbers(b);
  const std::vector<double> u = unified_numbers(a), v = unified_numbers(b);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_TRUE(same(x[i], y[i])) << where << " td " << i;
  for (std::size_t i = 0; i < u.size(); ++i) EXPECT_TRUE(same(u[i], v[i])) << where << " unified " << i;
}

// The regime and the deciding step that the decision order gives from the reported
// quantities alone, with the 1976 regime of the point (Model::TaitelDukler1976) for the
// stratified step. An independent reading of the documented order: a quantity copied into
// the wrong field, or a step out of order, makes it differ from what the library gives.
struct Decision {
  Regime regime;
  DecisionStep by;
};
Decision decided_from_fields(const Classification& u, const Classification& td, const Fluids& f,
                             double jl) {
  const bool vertical = std::abs(f.inclination_deg) == 90;
  const bool downward = f.inclination_deg > 0;
  const bool upward = f.inclination_deg < 0;
  if (u.unified.d_max < std::min(u.unified.d_CD, u.unified.d_CB) && u.unified.lambda_G <= 0.52) {
    return {Regime::DispersedBubble, DecisionStep::DispersedBubble};
  }
  if (!vertical && td.status == ClassificationStatus::Ok &&
      (td.regime == Regime::StratifiedSmooth || td.regime == Regime::StratifiedWavy)) {
    if (downward && u.unified.u_L * u.unified.u_L >= u.unified.u_L2_threshold) {
      return {Regime::Annular, DecisionStep::DownwardAnnular};
    }
    const bool wavy = td.regime == Regime::StratifiedWavy || (downward && u.unified.Fr_L >= 1.5);
    return {wavy ? Regime::StratifiedWavy : Regime::StratifiedSmooth, DecisionStep::Stratified};
  }
  const bool unstable = u.unified.film_H >= 2.0 / 3.0 || u.unified.film_Y >= u.unified.film_Y_threshold;
  const bool blocked = u.unified.film_H >= 0.24;
  if (!unstable && !blocked) return {Regime::Annular, DecisionStep::Film};
  if (upward && f.diameter_m > u.unified.bubble_D_min && u.unified.angle_group < u.unified.angle_limit &&
      jl > u.unified.bubble_jl_limit) {
    return {Regime::Bubble, DecisionStep::BubbleFlow};
  }
  return {Regime::Intermittent, DecisionStep::Otherwise};
}

// ---------------------------------------------------------------- input under each model

TEST(UnifiedLibrary, RefusalsNameTheFieldUnderEachModel) {
  struct Row {
    const char* what;
    Fluids fluids;
    Model model;
    double jg, jl;
    const char* field;   // nullptr: accepted
    const char* reason;
  };
  const char* kTd90 =
      "must lie strictly between -90 and 90 for the 1976 model; the unified model (Barnea "
      "1987) takes any slope from -90 to 90";
  auto sigma = [](double s) {
    Fluids f;
    f.surface_tension = s;
    return f;
  };
  const Model td = Model::TaitelDukler1976, ub = Model::Barnea1987;
  const Row rows[] = {
      {"vertical up, 1976", inclined(-90), td, 1, 1, "inclination_deg", kTd90},
      {"vertical down, 1976", inclined(90), td, 1, 1, "inclination_deg", kTd90},
      {"vertical up, unified", inclined(-90), ub, 1, 1, nullptr, nullptr},
      {"vertical down, unified", inclined(90), ub, 1, 1, nullptr, nullptr},
      {"beyond vertical, unified", inclined(90.5), ub, 1, 1, "inclination_deg",
       "must lie from -90 to 90 degrees"},
      {"NaN slope, unified", inclined(kNaN), ub, 1, 1, "inclination_deg", "not a finite number"},
      // The surface tension is checked for either model: the fluids are one record.
      {"sigma 0, 1976", sigma(0), td, 1, 1, "surface_tension", "must be above 0"},
      {"sigma 0, unified", sigma(0), ub, 1, 1, "surface_tension", "must be above 0"},
      {"sigma -1, unified", sigma(-1), ub, 1, 1, "surface_tension", "must be above 0"},
      {"sigma NaN, 1976", sigma(kNaN), td, 1, 1, "surface_tension", "not a finite number"},
      {"sigma NaN, unified", sigma(kNaN), ub, 1, 1, "surface_tension", "not a finite number"},
      {"sigma inf, unified", sigma(kInf), ub, 1, 1, "surface_tension", "not a finite number"},
      {"tiny sigma, unified", sigma(1e-300), ub, 1, 1, nullptr, nullptr},
      {"jg 0, unified", Fluids{}, ub, 0, 1, "jg", "must be above 0"},
      {"jl NaN, unified", Fluids{}, ub, 1, kNaN, "jl", "not a finite number"},
      {"model 7", Fluids{}, static_cast<Model>(7), 1, 1, "model", "not a model of the library"},
  };
  for (const Row& row : rows) {
    try {
      const Classification c = classify(row.fluids, row.model, row.jg, row.jl);
      EXPECT_EQ(row.field, nullptr) << row.what << ": accepted";
      EXPECT_EQ(c.status, ClassificationStatus::Ok) << row.what;
      EXPECT_NE(c.regime, Regime::None) << row.what;
    } catch (const InputError& e) {
      ASSERT_NE(row.field, nullptr) << row.what << ": " << e.what();
      EXPECT_EQ(e.field(), row.field) << row.what;
      EXPECT_EQ(e.reason(), row.reason) << row.what;
    }
    // The fluids alone: a Classifier refuses them as classify does, and the per-point
    // batch gives their points status Refused with the field, the next point classified.
    const bool fluid_refused = row.field != nullptr && std::string(row.field) != "jg" &&
                               std::string(row.field) != "jl";
    try {
      const Classifier classifier(row.fluids, row.model);
      EXPECT_FALSE(fluid_refused) << row.what;
    } catch (const InputError& e) {
      EXPECT_TRUE(fluid_refused) << row.what;
      EXPECT_EQ(e.field(), row.field) << row.what;
    }
    if (std::string(row.what) == "model 7") continue;  // the batch refuses it before any work
    const Fluids fluids[2] = {row.fluids, inclined(10)};
    const double jg[2] = {row.jg, 1}, jl[2] = {row.jl, 0.01};
    Classification out[2];
    classify(fluids, row.model, jg, jl, out, 1);
    if (row.field == nullptr) {
      EXPECT_EQ(out[0].status, ClassificationStatus::Ok) << row.what;
    } else {
      EXPECT_EQ(out[0].status, ClassificationStatus::Refused) << row.what;
      EXPECT_EQ(out[0].regime, Regime::None) << row.what;
      EXPECT_STREQ(out[0].refused_field, row.field) << row.what;
      for (double v : unified_numbers(out[0])) EXPECT_TRUE(std::isnan(v)) << row.what;
    }
    EXPECT_EQ(out[1].status, ClassificationStatus::Ok) << row.what;
  }
  // Every refused field at once, in the order of the menu, the surface tension last.
  Fluids bad;
  bad.diameter_m = 0;
  bad.inclination_deg = 90;
  bad.surface_tension = 0;
  try {
    classify(bad, Model::TaitelDukler1976, 1, 1);
    ADD_FAILURE() << "accepted";
  } catch (const InputError& e) {
    ASSERT_EQ(e.refusals().size(), 3u);
    EXPECT_EQ(e.refusals()[0].field, "diameter_m");
    EXPECT_EQ(e.refusals()[1].field, "inclination_deg");
    EXPECT_EQ(e.refusals()[2].field, "surface_tension");
  }
  try {
    classify(bad, Model::Barnea1987, 1, 1);
    ADD_FAILURE() << "accepted";
  } catch (const InputError& e) {
    ASSERT_EQ(e.refusals().size(), 2u);
    EXPECT_EQ(e.refusals()[0].field, "diameter_m");
    EXPECT_EQ(e.refusals()[1].field, "surface_tension");
  }
  // The batch calls refuse a model that does not exist before any work.
  const Fluids one[1] = {Fluids{}};
  const double v[1] = {1};
  Classification out[1];
  EXPECT_THROW(classify(one, static_cast<Model>(7), v, v, out, 1), InputError);
}

// The 1976 model ignores the surface tension and reports no unified quantity.
TEST(UnifiedLibrary, The1976ModelIsUnchangedBySurfaceTension) {
  Fluids other;
  other.surface_tension = 0.02;
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      const double jg = log_point(0.01, 100, i, 12), jl = log_point(1e-3, 10, j, 12);
      const Classification a = classify(Fluids{}, Model::TaitelDukler1976, jg, jl);
      expect_same(a, classify(other, Model::TaitelDukler1976, jg, jl), "sigma");
      EXPECT_EQ(a.decided_by, DecisionStep::None);
      for (double v : unified_numbers(a)) EXPECT_TRUE(std::isnan(v));
    }
  }
  EXPECT_STREQ(decision_step_name(DecisionStep::None), "none");
  EXPECT_STREQ(decision_step_name(DecisionStep::DispersedBubble), "dispersed_bubble");
  EXPECT_STREQ(decision_step_name(DecisionStep::Stratified), "stratified");
  EXPECT_STREQ(decision_step_name(DecisionStep::DownwardAnnular), "downward_annular");
  EXPECT_STREQ(decision_step_name(DecisionStep::Film), "film");
  EXPECT_STREQ(decision_step_name(DecisionStep::BubbleFlow), "bubble_flow");
  EXPECT_STREQ(decision_step_name(DecisionStep::Otherwise), "otherwise");
}

// ---------------------------------------------------------------- what decided the point

// Anchors derived by hand from the model's equations (the same as the unified layer's own
// tests), here through the public record: the regime and the step that gave it.
TEST(UnifiedLibrary, AnchorsThroughThePublicRecord) {
  struct Row {
    double deg, D, jg, jl;
    Regime regime;
    DecisionStep by;
  };
  const Row rows[] = {
      {0, 0.05, 0.5, 0.01, Regime::StratifiedSmooth, DecisionStep::Stratified},
      {0, 0.05, 5, 0.01, Regime::StratifiedWavy, DecisionStep::Stratified},
      {0, 0.05, 40, 0.01, Regime::Annular, DecisionStep::Film},
      {0, 0.05, 1, 0.5, Regime::Intermittent, DecisionStep::Otherwise},
      {0, 0.05, 0.2, 6, Regime::DispersedBubble, DecisionStep::DispersedBubble},
      // 100 mm vertical upward: bubble; at 75 degrees upward the angle condition fails.
      {-90, 0.1, 0.05, 0.2, Regime::Bubble, DecisionStep::BubbleFlow},
      {-75, 0.1, 0.05, 0.2, Regime::Intermittent, DecisionStep::Otherwise},
  };
  for (const Row& row : rows) {
    const Classification c = classify(inclined(row.deg, row.D), Model::Barnea1987, row.jg, row.jl);
    EXPECT_EQ(c.regime, row.regime) << row.deg << " " << row.jg << " " << row.jl;
    EXPECT_EQ(c.decided_by, row.by) << row.deg << " " << row.jg << " " << row.jl;
  }
  // The quantities of the vertical bubble point, by hand: lambda_G = 0.05 / 0.25;
  // d_CD = 2 [0.4 sigma / (delta_rho g)]^1/2; D_min = 19 [delta_rho sigma / (rho_L^2 g)]^1/2;
  // U_0 = 1.53 [g delta_rho sigma / rho_L^2]^1/4; angle_limit = (3/4) cos45 (U_0^2/g)
  // (0.8 x 1.3^2 / D); cos 90 / sin^2 90 = 0 (exactly: the vertical pipe has cos theta 0);
  // jl limit = 3 jg - 1.15 [g delta_rho sigma / rho_L^2]^1/4; no creaming (d_CB infinite),
  // no stratified step (1976 numbers NaN), no downward criteria.
  const Classification c = classify(inclined(-90, 0.1), Model::Barnea1987, 0.05, 0.2);
  const double drho = 1000 - 1.2, g = 9.81, sigma = 0.072;
  const double scale = std::pow(g * drho * sigma / (1000.0 * 1000.0), 0.25);
  const double u0 = 1.53 * scale;
  struct Quantity {
    const char* name;
    double got, expected;
  };
  const Quantity quantities[] = {
      {"lambda_G", c.unified.lambda_G, 0.2},
      {"d_CD", c.unified.d_CD, 2 * std::sqrt(0.4 * sigma / (drho * g))},
      {"bubble_D_min", c.unified.bubble_D_min, 19 * std::sqrt(drho * sigma / (1000.0 * 1000.0 * g))},
      {"angle_limit", c.unified.angle_limit, 0.75 * std::sqrt(0.5) * (u0 * u0 / g) * (0.8 * 1.69 / 0.1)},
      {"angle_group", c.unified.angle_group, 0},
      {"bubble_jl_limit", c.unified.bubble_jl_limit, 3 * 0.05 - 1.15 * scale},
  };
  for (const Quantity& q : quantities) EXPECT_NEAR(q.got, q.expected, 1e-12 * (1 + std::abs(q.expected))) << q.name;
  EXPECT_EQ(c.unified.d_CB, kInf);
  for (double v : td_numbers(c)) EXPECT_TRUE(std::isnan(v));
  EXPECT_TRUE(std::isnan(c.unified.u_L) && std::isnan(c.unified.u_L2_threshold) && std::isnan(c.unified.Fr_L));
  // The film at a horizontal point, by hand: X^2 from the superficial gradients with the
  // model's Fanning laws (gas turbulent, liquid laminar at jl = 0.01), Y = 0.
  const Classification h = classify(inclined(0), Model::Barnea1987, 40, 0.01);
  const double re_l = 1000 * 0.01 * 0.05 / 1e-3, re_g = 1.2 * 40 * 0.05 / 1.812e-5;
  const double dpl = 2 * (16 / re_l) * 1000 * 0.01 * 0.01 / 0.05;
  const double dpg = 2 * (0.046 * std::pow(re_g, -0.2)) * 1.2 * 40 * 40 / 0.05;
  EXPECT_NEAR(h.unified.film_X2, dpl / dpg, 1e-12 * dpl / dpg);
  EXPECT_EQ(h.unified.film_Y, 0);
  EXPECT_LT(h.unified.film_H, 0.24);
  // d_max scales as sigma^(3/5) at fixed flow rates.
  Fluids wet;
  wet.surface_tension = 2 * sigma;
  const double ratio = classify(wet, Model::Barnea1987, 1, 1).unified.d_max /
                       classify(Fluids{}, Model::Barnea1987, 1, 1).unified.d_max;
  EXPECT_NEAR(ratio, std::pow(2.0, 0.6), 1e-12);
}

// At every point of grids at several slopes, vertical included: the regime is the one
// that the documented decision order gives from the reported quantities, the deciding
// step is the one that order names, and each quantity is a number exactly where its step
// applies (the film and dispersed bubble everywhere, the downward criteria downward with
// an equilibrium, the bubble conditions upward).
TEST(UnifiedLibrary, ReportedQuantitiesGiveTheRegime) {
  for (const double deg : {0.0, 5.0, -5.0, 30.0, -30.0, 80.0, -80.0, 90.0, -90.0}) {
    const Fluids f = inclined(deg, 0.1);
    const Classifier unified(f, Model::Barnea1987);
    int regimes[7] = {};
    for (int i = 0; i < 30; ++i) {
      for (int j = 0; j < 30; ++j) {
        const double jg = log_point(1e-3, 1e2, i, 30), jl = log_point(1e-4, 10, j, 30);
        const Classification u = unified.classify(jg, jl);
        const std::string where = std::to_string(deg) + " " + std::to_string(jg) + " " + std::to_string(jl);
        ASSERT_EQ(u.status, ClassificationStatus::Ok) << where;
        const Classification td = std::abs(deg) == 90 ? Classification{} : classify(f, Model::TaitelDukler1976, jg, jl);
        const Decision expected = decided_from_fields(u, td, f, jl);
        EXPECT_EQ(u.regime, expected.regime) << where;
        EXPECT_EQ(u.decided_by, expected.by) << where;
        ++regimes[static_cast<int>(u.regime)];
        for (double v : {u.unified.lambda_G, u.unified.d_max, u.unified.d_CD, u.unified.film_H, u.unified.film_X2, u.unified.film_Y, u.unified.film_Y_threshold}) {
          EXPECT_TRUE(std::isfinite(v)) << where;
        }
        EXPECT_TRUE(std::abs(deg) == 90 ? u.unified.d_CB == kInf : std::isfinite(u.unified.d_CB)) << where;
        const bool downward_layer = deg > 0 && deg < 90 && td.status == ClassificationStatus::Ok;
        for (double v : {u.unified.u_L, u.unified.u_L2_threshold, u.unified.Fr_L}) {
          EXPECT_EQ(std::isfinite(v), downward_layer) << where;
        }
        for (double v : {u.unified.bubble_D_min, u.unified.angle_group, u.unified.angle_limit, u.unified.bubble_jl_limit}) {
          EXPECT_EQ(std::isfinite(v), deg < 0) << where;
        }
      }
    }
    // Each grid reaches annular, intermittent and dispersed bubble; vertical upward also
    // bubble; stratified flow up to 30 degrees either way, and never in a vertical pipe.
    EXPECT_GT(regimes[static_cast<int>(Regime::Annular)], 0) << deg;
    EXPECT_GT(regimes[static_cast<int>(Regime::Intermittent)], 0) << deg;
    EXPECT_GT(regimes[static_cast<int>(Regime::DispersedBubble)], 0) << deg;
    const int stratified = regimes[static_cast<int>(Regime::StratifiedSmooth)] +
                           regimes[static_cast<int>(Regime::StratifiedWavy)];
    if (std::abs(deg) <= 30) {
      EXPECT_GT(stratified, 0) << deg;
    }
    if (std::abs(deg) == 90) {
      EXPECT_EQ(stratified, 0) << deg;
    }
    if (deg == -90) {
      EXPECT_GT(regimes[static_cast<int>(Regime::Bubble)], 0);
    }
    if (deg >= 0) {
      EXPECT_EQ(regimes[static_cast<int>(Regime::Bubble)], 0) << deg;
    }
  }
}

// ---------------------------------------------------------------- agreement with 1976

// Through the public API, at 0 and +-5 degrees, the unified model keeps the 1976
// classification exactly where it keeps its decision:
// - at every point whose pipe is not vertical, the 1976 fields of the unified result
//   (hl_over_d, DELTA, X, Y, F, K, T and thresholds, friction laws, roots) are those of
//   Model::TaitelDukler1976 bit for bit;
// - wherever 1976 says SS or SW, the unified model decides by its stratified step unless
//   dispersed bubble came first; horizontal and upward its regime is then the 1976 regime
//   exactly; downward SS stays SS or becomes SW by 2b (Fr_L >= 1.5), SW stays SW, and
//   either becomes annular only by 2a;
// - wherever 1976 says I, A or DB (or has no equilibrium), the unified model is never
//   stratified.
// Transition D and the unified dispersed-bubble boundary are different curves: no
// agreement is asked of them.
TEST(UnifiedLibrary, KeepsThe1976ClassificationWhereItKeepsItsDecision) {
  for (const double deg : {0.0, 5.0, -5.0}) {
    const Fluids f = inclined(deg);
    int agreed = 0, not_stratified = 0;
    for (int i = 0; i < 40; ++i) {
      for (int j = 0; j < 40; ++j) {
        const double jg = log_point(1e-3, 1e2, i, 40), jl = log_point(1e-5, 10, j, 40);
        const std::string where = std::to_string(deg) + " " + std::to_string(jg) + " " + std::to_string(jl);
        const Classification td = classify(f, Model::TaitelDukler1976, jg, jl);
        const Classification u = classify(f, Model::Barnea1987, jg, jl);
        const std::vector<double> a = td_numbers(td), b = td_numbers(u);
        for (std::size_t k = 0; k < a.size(); ++k) EXPECT_TRUE(same(a[k], b[k])) << where << " " << k;
        EXPECT_EQ(u.stratified.roots, td.stratified.roots) << where;
        if (td.status == ClassificationStatus::Ok) {
          EXPECT_EQ(u.stratified.gas_law, td.stratified.gas_law) << where;
          EXPECT_EQ(u.stratified.liquid_law, td.stratified.liquid_law) << where;
        }
        const bool td_stratified = td.regime == Regime::StratifiedSmooth || td.regime == Regime::StratifiedWavy;
        if (!td_stratified) {
          EXPECT_NE(u.regime, Regime::StratifiedSmooth) << where;
          EXPECT_NE(u.regime, Regime::StratifiedWavy) << where;
          ++not_stratified;
          continue;
        }
        if (u.decided_by == DecisionStep::DispersedBubble) continue;
        if (deg <= 0) {
          EXPECT_EQ(u.decided_by, DecisionStep::Stratified) << where;
          EXPECT_EQ(u.regime, td.regime) << where;
          agreed += u.regime == td.regime;
        } else if (u.decided_by == DecisionStep::DownwardAnnular) {
          EXPECT_EQ(u.regime, Regime::Annular) << where;
        } else {
          EXPECT_EQ(u.decided_by, DecisionStep::Stratified) << where;
          const Regime expected = td.regime == Regime::StratifiedWavy || u.unified.Fr_L >= 1.5
                                      ? Regime::StratifiedWavy
                                      : Regime::StratifiedSmooth;
          EXPECT_EQ(u.regime, expected) << where;
          agreed += u.regime == td.regime;
        }
      }
    }
    EXPECT_GT(agreed, 40) << deg;
    EXPECT_GT(not_stratified, 100) << deg;
  }
}

// ---------------------------------------------------------------- batches

// The batch calls give the single calls' results bit for bit for the unified model, on any
// number of threads, with fluids of their own per point (vertical pipes and other surface
// tensions among them, refused fluids in between).
TEST(UnifiedLibrary, BatchesAreTheSingleCalls) {
  std::vector<double> jg, jl;
  std::vector<Fluids> fluids;
  const double slopes[] = {0, 90, -90, 7, -40};
  for (int n = 0; n < 1500; ++n) {
    jg.push_back(log_point(1e-3, 1e2, n % 37, 37));
    jl.push_back(log_point(1e-4, 10, (n / 37) % 41, 41));
    Fluids f = inclined(slopes[(n / 300) % 5], 0.1);
    f.surface_tension = (n / 100) % 2 == 0 ? 0.072 : 0.03;
    if (n % 211 == 5) f.surface_tension = 0;  // refused
    fluids.push_back(f);
  }
  const Classifier classifier(inclined(-90, 0.1), Model::Barnea1987);
  for (const unsigned threads : {1u, 3u, 0u}) {
    std::vector<Classification> out(jg.size()), own(jg.size());
    classifier.classify(jg, jl, out, threads);
    classify(fluids, Model::Barnea1987, jg, jl, own, threads);
    for (std::size_t i = 0; i < jg.size(); ++i) {
      expect_same(out[i], classify(inclined(-90, 0.1), Model::Barnea1987, jg[i], jl[i]),
                  "classifier " + std::to_string(i));
      if (fluids[i].surface_tension == 0) {
        EXPECT_STREQ(own[i].refused_field, "surface_tension");
      } else {
        expect_same(own[i], classify(fluids[i], Model::Barnea1987, jg[i], jl[i]),
                    "per point " + std::to_string(i));
      }
    }
  }
}


}  // namespace
}  // namespace regmap
