// Classification of the operating points of a 1000 x 1000 logarithmic grid of the default
// case (JG 0.01-300 m/s, JL 0.003-30 m/s): one call of regmap::classify per point, and the
// batch classification of a regmap::Classifier on one thread and on one per processor.
// Points without a regime (Regime::None) are counted apart from the five regimes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "regmap24/regmap24.h"

namespace {

constexpr int kN = 1000;

struct Grid {
  std::vector<double> jg, jl;  // every point of the grid, JG rising within each JL row
  Grid() {
    std::vector<double> g(kN), l(kN);
    for (int i = 0; i < kN; ++i) {
      g[i] = 0.01 * std::pow(30000.0, i / double(kN - 1));
      l[i] = 0.003 * std::pow(10000.0, i / double(kN - 1));
    }
    for (int j = 0; j < kN; ++j) {
      for (int i = 0; i < kN; ++i) {
        jg.push_back(g[i]);
        jl.push_back(l[j]);
      }
    }
  }
};

// Counts of the five regimes, then of the points without one.
void count(const regmap::Classification& c, long counts[6]) {
  ++counts[static_cast<int>(c.regime)];
}

void report(benchmark::State& state, const long counts[6]) {
  state.counters["no_regime"] = static_cast<double>(counts[static_cast<int>(regmap::Regime::None)]);
  state.counters["SS"] = static_cast<double>(counts[0]);
}

void BM_ClassifyGrid(benchmark::State& state) {
  const Grid grid;
  const regmap::Fluids fluids;
  long counts[6] = {};
  for (auto _ : state) {
    for (long& n : counts) n = 0;  // the counts of one pass over the grid
    for (std::size_t k = 0; k < grid.jg.size(); ++k) {
      count(regmap::classify(fluids, grid.jg[k], grid.jl[k]), counts);
    }
    benchmark::DoNotOptimize(counts);
  }
  report(state, counts);
  state.SetItemsProcessed(state.iterations() * kN * kN);
}
BENCHMARK(BM_ClassifyGrid)->Unit(benchmark::kMillisecond)->MinTime(2);

// The batch call; the argument is the number of threads (0: one per processor).
void BM_ClassifierBatch(benchmark::State& state) {
  const Grid grid;
  const regmap::Classifier classifier{regmap::Fluids{}};
  std::vector<regmap::Classification> out(grid.jg.size());
  long counts[6] = {};
  for (auto _ : state) {
    for (long& n : counts) n = 0;
    classifier.classify(grid.jg, grid.jl, out, static_cast<unsigned>(state.range(0)));
    for (const regmap::Classification& c : out) count(c, counts);
    benchmark::DoNotOptimize(counts);
  }
  report(state, counts);
  state.SetItemsProcessed(state.iterations() * kN * kN);
}
BENCHMARK(BM_ClassifierBatch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

}  // namespace
