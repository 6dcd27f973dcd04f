// Classification of the operating points of a 1000 x 1000 logarithmic grid of the default
// case (JG 0.01-300 m/s, JL 0.003-30 m/s), one call of regmap::classify per point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "regmap24/regmap24.h"

namespace {

void BM_ClassifyGrid(benchmark::State& state) {
  constexpr int kN = 1000;
  std::vector<double> jg(kN), jl(kN);
  for (int i = 0; i < kN; ++i) {
    jg[i] = 0.01 * std::pow(30000.0, i / double(kN - 1));
    jl[i] = 0.003 * std::pow(10000.0, i / double(kN - 1));
  }
  const regmap::Fluids fluids;
  for (auto _ : state) {
    int regimes[5] = {};
    for (int j = 0; j < kN; ++j) {
      for (int i = 0; i < kN; ++i) {
        const regmap::Classification c = regmap::classify(fluids, jg[i], jl[j]);
        ++regimes[static_cast<int>(c.regime)];
      }
    }
    benchmark::DoNotOptimize(regimes);
  }
  state.SetItemsProcessed(state.iterations() * kN * kN);
}
BENCHMARK(BM_ClassifyGrid)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
