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
  for (const WrittenPoint& p : points) {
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
  EXPECT_GE(checked, static_cast<int>(points.size()));
}

INSTANTIATE_TEST_SUITE_P(Runs, TransitionCrossCheck, ::testing::ValuesIn(kReferenceRunNames),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace regmap::test
