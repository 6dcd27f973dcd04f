// Comparison of reals to a relative tolerance, for the tests that check model values
// against hand calculations.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

namespace regmap::test {

// |actual - expected| <= tolerance |expected|; `what` names the value in the failure.
inline void expect_relative(double actual, double expected, double tolerance,
                            const char* what = "") {
  EXPECT_NEAR(actual, expected, tolerance * std::abs(expected)) << what;
}

}  // namespace regmap::test
