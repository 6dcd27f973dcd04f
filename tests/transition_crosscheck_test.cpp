// Every point of every reference run lies on its transition, checked without the tracer:
// from the written JG and JL alone the interface angle is found again from the momentum
// balance, and the criterion of the point's curve must vanish there within what the seven
// written digits and the tolerance of the tracer's angle solve allow (support/
// transition_check.h). So a stored run is not only what the program wrote once: a fault
// in a group, a conversion or a curve's steps that had been recorded would show here.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/curve_file.h"
#include "support/reference_runs.h"
#include "support/transition_check.h"

namespace regmap::test {
namespace {

class TransitionCrossCheck : public ::testing::TestWithParam<const char*> {};

TEST_P(TransitionCrossCheck, EveryWrittenPointSatisfiesItsCriterion) {
  const ReferenceRun run = load_reference_run(GetParam());
  const MenuValues menus = menu_values_from_replies(run.replies);
  const CurveFile file = parse_curve_file(run.curve);
  ASSERT_TRUE(file.faults.empty()) << file.faults.front();
  std::string fault;
  const std::vector<WrittenPoint> points = traced_points(run.console, file, fault);
  ASSERT_EQ(fault, "");
  ASSERT_FALSE(points.empty());

  int checked = 0;
  int without_root = 0;
  for (const WrittenPoint& p : points) {
    // A point of A, D or C where the curve's criterion has no sign change on the angle
    // interval stands where the tracer's solve left it, at an end of the interval, and is
    // not on its transition: it is counted instead, and the count held to the run's.
    if (p.kind == PointKind::A || p.kind == PointKind::D || p.kind == PointKind::C) {
      set_up_check_model(menus.fluid, p.gas_turbulent, p.liquid_turbulent);
      const Criterion c = p.kind == PointKind::A   ? Criterion::A
                          : p.kind == PointKind::D ? Criterion::D
                                                   : Criterion::C;
      if (!criterion_changes_sign(c, p.kind == PointKind::C ? p.JL : p.JG)) {
        ++without_root;
        continue;
      }
    }
    std::string why;
    const std::vector<CriterionCheck> checks = check_point(menus.fluid, p, why);
    EXPECT_FALSE(checks.empty()) << point_kind_name(p.kind) << " [" << p.text << "]: " << why;
    for (const CriterionCheck& k : checks) {
      EXPECT_TRUE(k.passed()) << point_kind_name(p.kind) << " block " << p.block << " line "
                              << p.line << " [" << p.text << "] " << (p.gas_turbulent ? 'T' : 'L')
                              << (p.liquid_turbulent ? 'T' : 'L') << ": criterion "
                              << criterion_name(k.criterion) << " = " << k.residual
                              << " at angle " << k.angle << ", allowed " << k.bound;
      ++checked;
    }
  }
  EXPECT_GE(checked, static_cast<int>(points.size()) - without_root);
  // Only the wide window has such points: 37 on the upper branch of A, 66 on C.
  const std::string name = GetParam();
  EXPECT_EQ(without_root, name == "wide_window_A_without_root" ? 37 + 66 : 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, TransitionCrossCheck, ::testing::ValuesIn(kReferenceRunNames),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// The check is sharp: a point of the default run moved off its curve by 3e-5 of the
// velocity that the curve computes (a few units of its fifth written digit) fails, on
// every curve and at every triple point; the point as written passes. Smaller moves can
// lie within what the tracer's own angle tolerance allows where the curve's velocity
// changes fast with the angle (on the lower branch of A, 1e-5 of JL does).
TEST(TransitionCrossCheckSharpness, APointMovedInItsFifthDigitFails) {
  const ReferenceRun run = load_reference_run("default");
  const MenuValues menus = menu_values_from_replies(run.replies);
  std::string fault;
  const std::vector<WrittenPoint> points =
      traced_points(run.console, parse_curve_file(run.curve), fault);
  ASSERT_EQ(fault, "");
  for (PointKind kind : {PointKind::AB, PointKind::B, PointKind::A, PointKind::BD,
                         PointKind::D, PointKind::AC, PointKind::C}) {
    SCOPED_TRACE(point_kind_name(kind));
    // A point in the middle of its curve.
    std::vector<WrittenPoint> of_kind;
    for (const WrittenPoint& p : points) {
      if (p.kind == kind) of_kind.push_back(p);
    }
    ASSERT_FALSE(of_kind.empty());
    const WrittenPoint p = of_kind[of_kind.size() / 2];
    auto all_pass = [&](const WrittenPoint& q) {
      std::string why;
      const std::vector<CriterionCheck> checks = check_point(menus.fluid, q, why);
      bool ok = !checks.empty();
      for (const CriterionCheck& k : checks) ok = ok && k.passed();
      return ok;
    };
    EXPECT_TRUE(all_pass(p)) << p.text;
    for (double factor : {1 - 3e-5, 1 + 3e-5}) {
      WrittenPoint moved = p;
      // C is stepped in JL and computes JG; the other curves are stepped in JG (or set
      // at PI/2) and compute JL.
      if (kind == PointKind::C) {
        moved.JG *= factor;
      } else {
        moved.JL *= factor;
      }
      EXPECT_FALSE(all_pass(moved)) << p.text << " moved by " << factor;
    }
  }
}

}  // namespace
}  // namespace regmap::test
