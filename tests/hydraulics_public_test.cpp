// The holdup and the pressure gradient through the public calls (a Hydraulics option on
// regmap::classify, the Classifier and the batch of points with fluids of their own): the
// numbers of the result's hydraulics part are, bit for bit, those of the library's internal
// entry (classify_with_hydraulics) for the same closure set; the rest of the result is
// that of a plain classification; a plain classification leaves the part NaN; a point
// without a holdup says why; a Hydraulics value that is not one is refused by name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "library/hydraulics_point.h"
#include "regmap24/fields.h"
#include "regmap24/regmap24.h"

namespace regmap::test {
namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every number and text of every part of the table, bit for bit (NaN equal to NaN).
void expect_same_result(const Classification& a, const Classification& b, const std::string& where) {
  for (const PartFields& part : kParts) {
    for (const Field& f : part.fields) {
      if (f.kind == FieldKind::Text) {
        EXPECT_STREQ(f.text(a), f.text(b)) << f.name << " " << where;
      } else {
        EXPECT_TRUE(same_bits(f.number(a), f.number(b)))
            << f.name << " " << f.number(a) << " vs " << f.number(b) << " " << where;
      }
    }
  }
}

struct Case {
  Model model;
  double inclination;
};

constexpr Case kCases[] = {
    {Model::TaitelDukler1976, 0},  {Model::TaitelDukler1976, -10}, {Model::TaitelDukler1976, 10},
    {Model::Barnea1987, 0},        {Model::Barnea1987, -10},       {Model::Barnea1987, -90},
    {Model::Barnea1987, 10},       {Model::Barnea1987, 80},
};

TEST(HydraulicsPublic, PartEqualsTheInternalEntryBitForBit) {
  constexpr int n = 24;
  int regimes[7] = {};
  for (const Case& k : kCases) {
    Fluids f;
    f.inclination_deg = k.inclination;
    f.diameter_m = 0.08;
    for (const Hydraulics option : {Hydraulics::Refined, Hydraulics::Sheet}) {
      const hydraulics::Closures set =
          option == Hydraulics::Sheet ? hydraulics::Closures::Sheet : hydraulics::Closures::Refined;
      std::vector<double> jg, jl;
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          jg.push_back(0.003 * std::pow(1e5, i / double(n - 1)));
          jl.push_back(1e-4 * std::pow(1e5, j / double(n - 1)));
        }
      }
      const Classifier classifier(f, k.model, option);
      std::vector<Classification> batch(jg.size()), own(jg.size());
      classifier.classify(jg, jl, batch, 2);
      const std::vector<Fluids> fluids(jg.size(), f);
      classify(fluids, k.model, jg, jl, own, 2, option);
      for (std::size_t p = 0; p < jg.size(); ++p) {
        const std::string where = std::string(hydraulics_name(option)) + " model " +
                                  std::to_string(static_cast<int>(k.model)) + " at " +
                                  std::to_string(k.inclination) + " deg, jg " + std::to_string(jg[p]) +
                                  " jl " + std::to_string(jl[p]);
        const PointHydraulics internal = classify_with_hydraulics(f, k.model, jg[p], jl[p], set);
        const Classification single = classify(f, k.model, jg[p], jl[p], option);
        // The classification part is the plain classification's.
        Classification plain = classify(f, k.model, jg[p], jl[p]);
        EXPECT_EQ(plain.hydraulics.status, HydraulicsStatus::NotAsked) << where;
        plain.hydraulics = public_part(internal.hydraulics);
        expect_same_result(single, plain, where);
        // The part holds the closures' record, field by field.
        const hydraulics::Hydraulics& h = internal.hydraulics;
        const HydraulicsPart& part = single.hydraulics;
        EXPECT_EQ(static_cast<int>(part.status), static_cast<int>(h.status)) << where;
        EXPECT_STREQ(holdup_closure_name(part.closure), hydraulics::closure_name(h.closure)) << where;
        EXPECT_STREQ(hydraulics_status_name(part.status), hydraulics::status_name(h.status)) << where;
        const double pairs[][2] = {{part.holdup, h.holdup},       {part.dpdx, h.dpdx},
                                   {part.dpdx_friction, h.dpdx_friction},
                                   {part.dpdx_gravity, h.dpdx_gravity},
                                   {part.hl_over_d, h.hl_over_d}, {part.film_H, h.film_H},
                                   {part.H_LS, h.H_LS},           {part.v_TB, h.v_TB},
                                   {part.beta, h.beta},           {part.H_LF, h.H_LF}};
        for (const auto& pair : pairs) EXPECT_TRUE(same_bits(pair[0], pair[1])) << where;
        // The batches give the single call's result.
        expect_same_result(batch[p], single, "classifier batch " + where);
        expect_same_result(own[p], single, "own fluids " + where);
        expect_same_result(classifier.classify(jg[p], jl[p]), single, "classifier point " + where);
        ++regimes[static_cast<int>(single.regime)];
      }
    }
  }
  for (const Regime r : {Regime::StratifiedSmooth, Regime::StratifiedWavy, Regime::Intermittent,
                         Regime::Annular, Regime::DispersedBubble, Regime::Bubble}) {
    EXPECT_GT(regimes[static_cast<int>(r)], 0) << regime_code(r);
  }
}

// The default closure set of the public option is the refined one where they differ (a
// wavy stratified layer), and the sheet's is the internal entry's default; elsewhere both
// give the same numbers.
TEST(HydraulicsPublic, RefinedAndSheetDifferOnlyInTheWavyLayer) {
  const Fluids f;
  const Classification wavy_refined = classify(f, Model::TaitelDukler1976, 8, 0.01, Hydraulics::Refined);
  const Classification wavy_sheet = classify(f, Model::TaitelDukler1976, 8, 0.01, Hydraulics::Sheet);
  ASSERT_EQ(wavy_refined.regime, Regime::StratifiedWavy);
  ASSERT_EQ(wavy_refined.hydraulics.status, HydraulicsStatus::Ok);
  // The wavy interface drags harder: the gas pulls the liquid faster, a thinner layer, and
  // the gradient is larger.
  EXPECT_LT(wavy_refined.hydraulics.holdup, wavy_sheet.hydraulics.holdup * 0.95);
  EXPECT_GT(wavy_refined.hydraulics.dpdx, wavy_sheet.hydraulics.dpdx * 1.05);
  EXPECT_TRUE(same_bits(wavy_sheet.hydraulics.holdup,
                        classify_with_hydraulics(f, Model::TaitelDukler1976, 8, 0.01).hydraulics.holdup));
  const Classification slug_refined = classify(f, Model::TaitelDukler1976, 1, 1, Hydraulics::Refined);
  const Classification slug_sheet = classify(f, Model::TaitelDukler1976, 1, 1, Hydraulics::Sheet);
  ASSERT_EQ(slug_refined.regime, Regime::Intermittent);
  EXPECT_TRUE(same_bits(slug_refined.hydraulics.dpdx, slug_sheet.hydraulics.dpdx));
}

// A plain classification leaves the part as not asked; a point without a regime and a
// refused point have no holdup and say so; a slug unit without a solution names its guard.
TEST(HydraulicsPublic, PointsWithoutHoldupSayWhy) {
  const Classification plain = classify(Fluids{}, Model::Barnea1987, 1, 1);
  EXPECT_EQ(plain.hydraulics.status, HydraulicsStatus::NotAsked);
  EXPECT_EQ(plain.hydraulics.closure, HoldupClosure::None);
  for (const Field& f : kHydraulicsFields) {
    if (f.kind == FieldKind::Number) {
      EXPECT_TRUE(std::isnan(f.number(plain))) << f.name;
    }
  }

  Fluids up;
  up.inclination_deg = -10;
  const Classification none = classify(up, Model::TaitelDukler1976, 1e200, 1, Hydraulics::Refined);
  ASSERT_EQ(none.regime, Regime::None);
  EXPECT_EQ(none.hydraulics.status, HydraulicsStatus::NoRegime);
  EXPECT_STREQ(hydraulics_status_reason(none.hydraulics.status), "the point has no flow regime");
  EXPECT_TRUE(std::isnan(none.hydraulics.holdup) && std::isnan(none.hydraulics.dpdx));

  const Classifier classifier(Fluids{}, Model::TaitelDukler1976, Hydraulics::Sheet);
  const Classification refused = classifier.classify(-1, 1);
  EXPECT_EQ(refused.status, ClassificationStatus::Refused);
  EXPECT_EQ(refused.hydraulics.status, HydraulicsStatus::NoRegime);
  Fluids bad;
  bad.diameter_m = -1;
  const Fluids fluids[] = {bad};
  const double jg[] = {1}, jl[] = {1};
  Classification out[1];
  classify(fluids, Model::Barnea1987, jg, jl, out, 1, Hydraulics::Refined);
  EXPECT_STREQ(out[0].refused_field, "diameter_m");
  EXPECT_EQ(out[0].hydraulics.status, HydraulicsStatus::NoRegime);

  // Steeply downward, slow slug units have no solution: their status and reason say which
  // guard stopped them, with NaN numbers; every other point with a regime has a holdup.
  Fluids down;
  down.inclination_deg = 80;
  int without = 0;
  for (int i = 0; i < 30; ++i) {
    for (int j = 0; j < 30; ++j) {
      const double g = 0.003 * std::pow(1e4, i / 29.0), l = 1e-3 * std::pow(1e3, j / 29.0);
      const Classification c = classify(down, Model::Barnea1987, g, l, Hydraulics::Refined);
      if (c.hydraulics.status == HydraulicsStatus::Ok) continue;
      EXPECT_EQ(c.regime, Regime::Intermittent);
      EXPECT_NE(std::string(hydraulics_status_reason(c.hydraulics.status)).find("slug unit"), std::string::npos);
      EXPECT_TRUE(std::isnan(c.hydraulics.holdup) && std::isnan(c.hydraulics.dpdx));
      ++without;
    }
  }
  EXPECT_GT(without, 0);
}

TEST(HydraulicsPublic, AnOptionThatIsNotOneIsRefusedByName) {
  const auto bad = static_cast<Hydraulics>(7);
  try {
    classify(Fluids{}, Model::TaitelDukler1976, 1, 1, bad);
    FAIL() << "no InputError";
  } catch (const InputError& e) {
    EXPECT_EQ(e.field(), "hydraulics");
  }
  EXPECT_THROW(Classifier(Fluids{}, Model::Barnea1987, bad), InputError);
  const Fluids fluids[] = {Fluids{}};
  const double jg[] = {1}, jl[] = {1};
  Classification out[1];
  EXPECT_THROW(classify(fluids, Model::Barnea1987, jg, jl, out, 1, bad), InputError);
}

}  // namespace
}  // namespace regmap::test
