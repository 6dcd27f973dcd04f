// trace() on several threads at once: eight different maps (slopes, diameters, fluids,
// windows) traced together, round after round, give exactly the maps traced one after
// the other. Uses the public header only; built on its own for ThreadSanitizer.
#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include "regmap24/regmap24.h"

namespace regmap {
namespace {

struct Case {
  Fluids fluids;
  Window window;
};

std::vector<Case> eight_maps() {
  std::vector<Case> cases(8);
  const double slopes[8] = {0, 10, -1, 80, 3, -0.2, 45, 0};
  const double diameters[8] = {0.05, 0.05, 0.1, 0.025, 0.3, 0.05, 0.012, 0.05};
  for (int i = 0; i < 8; ++i) {
    cases[i].fluids.inclination_deg = slopes[i];
    cases[i].fluids.diameter_m = diameters[i];
  }
  cases[4].fluids.liquid_viscosity = 0.05;  // laminar liquid
  cases[7].fluids.gas_density = 20;         // a dense gas
  cases[7].window.points_per_decade_gas = 40;
  cases[7].window.points_per_decade_liquid = 7;
  cases[1].window.jg_min = 0.05;
  cases[1].window.jg_max = 50;
  return cases;
}

bool same_point(const MapPoint& a, const MapPoint& b) {
  return a.jg == b.jg && a.jl == b.jl && a.gas_law == b.gas_law &&
         a.liquid_law == b.liquid_law && a.regime_capped == b.regime_capped;
}

bool same_triple(const TriplePoint& a, const TriplePoint& b) {
  return a.has_value == b.has_value && (!a.has_value || same_point(a.point, b.point));
}

bool same_curve(const Curve& a, const Curve& b) {
  if (a.end != b.end || a.reason != b.reason || a.points.size() != b.points.size()) return false;
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    if (!same_point(a.points[i], b.points[i])) return false;
  }
  return true;
}

bool same_map(const Map& a, const Map& b) {
  return same_triple(a.AB, b.AB) && same_triple(a.BD, b.BD) && same_triple(a.AC, b.AC) &&
         same_curve(a.B, b.B) && same_curve(a.A_lower, b.A_lower) &&
         same_curve(a.A_upper, b.A_upper) && same_curve(a.D, b.D) && same_curve(a.C, b.C);
}

std::size_t total_points(const Map& m) {
  return m.B.points.size() + m.A_lower.points.size() + m.A_upper.points.size() +
         m.D.points.size() + m.C.points.size();
}

TEST(LibraryThreads, EightMapsAtOnceEqualTheSequentialMaps) {
  const std::vector<Case> cases = eight_maps();
  std::vector<Map> sequential;
  for (const Case& c : cases) sequential.push_back(trace(c.fluids, c.window));
  // The eight maps differ from each other, so a thread that saw another's record would
  // not get its own map.
  for (int i = 0; i < 8; ++i) {
    EXPECT_GT(total_points(sequential[i]), 0u) << i;
    for (int j = 0; j < i; ++j) EXPECT_FALSE(same_map(sequential[i], sequential[j])) << i << j;
  }

  constexpr int kRounds = 4;
  const int threads = static_cast<int>(cases.size());
  std::vector<std::vector<Map>> results(threads, std::vector<Map>(kRounds));
  // All threads start each round together, and each round traces in a different order of
  // starting work so that the traces overlap differently.
  std::barrier start(threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        start.arrive_and_wait();
        const Case& c = cases[(t + round) % threads];
        results[t][round] = trace(c.fluids, c.window);
      }
    });
  }
  for (std::thread& th : pool) th.join();

  for (int t = 0; t < threads; ++t) {
    for (int round = 0; round < kRounds; ++round) {
      EXPECT_TRUE(same_map(results[t][round], sequential[(t + round) % threads]))
          << "thread " << t << ", round " << round;
    }
  }
}

}  // namespace
}  // namespace regmap
