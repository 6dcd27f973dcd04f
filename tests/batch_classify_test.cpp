// The batch classification of the public API: a Classifier built once for a case, its
// point and batch calls, and the batch of points with fluids of their own. A batch gives
// bit for bit the results of single calls whatever the number of threads; a refused point
// gets its status and field while the others are still classified.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "regmap24/regmap24.h"

namespace regmap {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Two results are the same when every field is the same, NaN matching NaN.
void expect_same(const Classification& a, const Classification& b, const std::string& where) {
  EXPECT_EQ(a.status, b.status) << where;
  EXPECT_EQ(a.regime, b.regime) << where;
  EXPECT_EQ(a.stratified.gas_law, b.stratified.gas_law) << where;
  EXPECT_EQ(a.stratified.liquid_law, b.stratified.liquid_law) << where;
  EXPECT_EQ(a.stratified.regime_capped, b.stratified.regime_capped) << where;
  EXPECT_EQ(a.stratified.roots, b.stratified.roots) << where;
  const double x[] = {a.stratified.hl_over_d, a.stratified.DELTA, a.stratified.X, a.stratified.Y, a.stratified.F, a.stratified.F_threshold, a.stratified.K, a.stratified.K_threshold, a.stratified.T, a.stratified.T_threshold};
  const double y[] = {b.stratified.hl_over_d, b.stratified.DELTA, b.stratified.X, b.stratified.Y, b.stratified.F, b.stratified.F_threshold, b.stratified.K, b.stratified.K_threshold, b.stratified.T, b.stratified.T_threshold};
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(x[i] == y[i] || (std::isnan(x[i]) && std::isnan(y[i]))) << where << " number " << i;
  }
}

void expect_no_regime(const Classification& c, const std::string& where) {
  EXPECT_EQ(c.regime, Regime::None) << where;
  for (double v : {c.stratified.hl_over_d, c.stratified.DELTA, c.stratified.X, c.stratified.Y, c.stratified.F, c.stratified.F_threshold, c.stratified.K, c.stratified.K_threshold, c.stratified.T, c.stratified.T_threshold}) {
    EXPECT_TRUE(std::isnan(v)) << where;
  }
}

// A grid across the map (and below it: a trickle of liquid, without equilibrium under fast
// gas, where its layer would be thinner than the thinnest level of the angle interval).
struct Points {
  std::vector<double> jg, jl;
  explicit Points(int n) {
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        jg.push_back(0.005 * std::pow(1e5, i / double(n - 1)));
        jl.push_back(j == 0 ? 1e-9 : 0.002 * std::pow(2e4, j / double(n - 1)));
      }
    }
  }
};

Fluids inclined(double deg) {
  Fluids f;
  f.inclination_deg = deg;
  return f;
}

TEST(Classifier, BatchIsTheSingleCallsOnAnyNumberOfThreads) {
  const Points p(41);
  for (const double deg : {0.0, 10.0, -5.0}) {
    const Classifier classifier(inclined(deg), Model::TaitelDukler1976);
    std::vector<Classification> single(p.jg.size());
    int none = 0;
    for (std::size_t i = 0; i < p.jg.size(); ++i) {
      single[i] = classify(inclined(deg), Model::TaitelDukler1976, p.jg[i], p.jl[i]);
      expect_same(classifier.classify(p.jg[i], p.jl[i]), single[i], "point call");
      none += single[i].regime == Regime::None;
    }
    if (deg == 10.0) {
      EXPECT_GT(none, 0);  // the trickle under fast gas has no equilibrium
    }
    for (const unsigned threads : {1u, 2u, 7u, 0u}) {
      std::vector<Classification> out(p.jg.size());
      classifier.classify(p.jg, p.jl, out, threads);
      for (std::size_t i = 0; i < out.size(); ++i) {
        expect_same(out[i], single[i], std::to_string(deg) + " deg, " + std::to_string(threads) + " threads, point " +
                                           std::to_string(i));
      }
    }
  }
}

// Refused velocities in the middle of a batch: their status and field, Regime::None and
// NaN numbers; the points around them are classified as ever.
TEST(Classifier, RefusedPointsLoseNothingElse) {
  const Classifier classifier{Fluids{}, Model::TaitelDukler1976};
  const std::vector<double> jg = {1, kNaN, 0.1, 0, 8, 1, -2, 100, kInf, 1};
  const std::vector<double> jl = {1, 1, 0.01, 1, 0.01, kInf, 1, 0.01, 1, -0.0};
  const char* const field[] = {nullptr, "jg", nullptr, "jg", nullptr, "jl", "jg", nullptr, "jg", "jl"};
  const char* const reason[] = {nullptr, "not a finite number", nullptr, "must be above 0", nullptr,
                                "not a finite number", "must be above 0", nullptr, "not a finite number",
                                "must be above 0"};
  for (const unsigned threads : {1u, 3u}) {
    std::vector<Classification> out(jg.size());
    classifier.classify(jg, jl, out, threads);
    for (std::size_t i = 0; i < jg.size(); ++i) {
      const std::string where = "point " + std::to_string(i);
      if (field[i] == nullptr) {
        EXPECT_EQ(out[i].status, ClassificationStatus::Ok) << where;
        expect_same(out[i], classify(Fluids{}, Model::TaitelDukler1976, jg[i], jl[i]), where);
        EXPECT_EQ(out[i].refused_field, nullptr) << where;
      } else {
        EXPECT_EQ(out[i].status, ClassificationStatus::Refused) << where;
        EXPECT_STREQ(out[i].refused_field, field[i]) << where;
        EXPECT_STREQ(out[i].refused_reason, reason[i]) << where;
        expect_no_regime(out[i], where);
      }
    }
  }
  const Classification one = classifier.classify(1, kNaN);
  EXPECT_EQ(one.status, ClassificationStatus::Refused);
  EXPECT_STREQ(one.refused_field, "jl");
}

TEST(Classifier, RefusesFluidsWithTheFieldsAsData) {
  Fluids f;
  f.gas_viscosity = -1;
  f.diameter_m = kNaN;
  try {
    const Classifier classifier(f, Model::TaitelDukler1976);
    ADD_FAILURE() << "accepted";
  } catch (const InputError& e) {
    ASSERT_EQ(e.refusals().size(), 2u);
    EXPECT_EQ(e.field(), "gas_viscosity");
    EXPECT_EQ(e.reason(), "must be above 0");
    EXPECT_EQ(e.refusals()[1].field, "diameter_m");
    EXPECT_EQ(e.refusals()[1].reason, "not a finite number");
    EXPECT_STREQ(e.what(), "gas_viscosity: must be above 0; diameter_m: not a finite number");
  }
  EXPECT_THROW(trace(f), InputError);
}

TEST(Classifier, SpansOfDifferentLengthsAreRefusedBeforeAnyWork) {
  const Classifier classifier{Fluids{}, Model::TaitelDukler1976};
  std::vector<double> jg(4, 1.0), jl(3, 1.0);
  std::vector<Classification> out(4);
  EXPECT_THROW(classifier.classify(jg, jl, out), std::invalid_argument);
  for (const Classification& c : out) EXPECT_EQ(c.status, ClassificationStatus::NoEquilibrium);
  std::vector<Classification> none;
  classifier.classify({}, {}, none);  // an empty batch does nothing
  const std::vector<Fluids> fluids(3);
  EXPECT_THROW(classify(fluids, Model::TaitelDukler1976, jg, jg, out), std::invalid_argument);
}

// Points with fluids of their own: runs of one case, cases that change at every point, and
// refused fluids in between; each point as a Classifier of its fluids gives it.
TEST(Classifier, PerPointFluids) {
  Fluids oil;
  oil.liquid_density = 850;
  oil.liquid_viscosity = 0.05;
  oil.diameter_m = 0.1;
  Fluids bad_diameter;
  bad_diameter.diameter_m = -0.05;
  Fluids bad_gas;
  bad_gas.gas_viscosity = kInf;
  const Fluids cases[] = {Fluids{}, inclined(10), oil, inclined(-3), bad_diameter, bad_gas};
  std::vector<Fluids> fluids;
  std::vector<double> jg, jl;
  const Points p(23);
  for (std::size_t i = 0; i < p.jg.size(); ++i) {
    // Runs of 1 to 9 points of one case, and a change at every point near the end.
    const std::size_t which = i < 400 ? (i / (1 + i % 9)) % 6 : i % 6;
    fluids.push_back(cases[which]);
    jg.push_back(p.jg[i]);
    jl.push_back(p.jl[i]);
  }
  jg[5] = kNaN;  // a refused velocity with usable fluids
  fluids[5] = Fluids{};
  for (const unsigned threads : {1u, 4u}) {
    std::vector<Classification> out(jg.size());
    classify(fluids, Model::TaitelDukler1976, jg, jl, out, threads);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const std::string where = "point " + std::to_string(i) + ", " + std::to_string(threads) + " threads";
      if (std::memcmp(&fluids[i], &bad_diameter, sizeof(Fluids)) == 0) {
        EXPECT_EQ(out[i].status, ClassificationStatus::Refused) << where;
        EXPECT_STREQ(out[i].refused_field, "diameter_m") << where;
        EXPECT_STREQ(out[i].refused_reason, "must be above 0") << where;
        expect_no_regime(out[i], where);
      } else if (std::memcmp(&fluids[i], &bad_gas, sizeof(Fluids)) == 0) {
        EXPECT_STREQ(out[i].refused_field, "gas_viscosity") << where;
        EXPECT_STREQ(out[i].refused_reason, "not a finite number") << where;
      } else {
        expect_same(out[i], Classifier(fluids[i], Model::TaitelDukler1976).classify(jg[i], jl[i]), where);
      }
    }
    EXPECT_STREQ(out[5].refused_field, "jg");
  }
}

}  // namespace
}  // namespace regmap
