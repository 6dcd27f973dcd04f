// Classification of the operating points of a 1000 x 1000 logarithmic grid of the default
// case (JG 0.01-300 m/s, JL 0.003-30 m/s): one call of regmap::classify per point, and the
// batch classification of a regmap::Classifier on one thread and on one per processor.
// Points without a regime (Regime::None) are counted apart from the five regimes.
// BM_ClassifierPerPoint compares the two models point by point on the calling thread
// (Classifier::classify(jg, jl)) on a 300 x 300 grid of the same window, horizontal and
// 10 degrees upward: the unified model should cost at most twice the 1976 model.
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
void count(const regmap::Classification& c, long counts[7]) {
  ++counts[static_cast<int>(c.regime)];
}

void report(benchmark::State& state, const long counts[7]) {
  state.counters["no_regime"] = static_cast<double>(counts[static_cast<int>(regmap::Regime::None)]);
  state.counters["SS"] = static_cast<double>(counts[0]);
}

void BM_ClassifyGrid(benchmark::State& state) {
  const Grid grid;
  const regmap::Fluids fluids;
  long counts[7] = {};
  for (auto _ : state) {
    for (long& n : counts) n = 0;  // the counts of one pass over the grid
    for (std::size_t k = 0; k < grid.jg.size(); ++k) {
      count(regmap::classify(fluids, regmap::Model::TaitelDukler1976, grid.jg[k], grid.jl[k]), counts);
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
  const regmap::Classifier classifier{regmap::Fluids{}, regmap::Model::TaitelDukler1976};
  std::vector<regmap::Classification> out(grid.jg.size());
  long counts[7] = {};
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

// One point at a time through a Classifier of each model; arguments: the model (0 the
// 1976 model, 1 the unified model) and the inclination in degrees (positive downward).
void BM_ClassifierPerPoint(benchmark::State& state) {
  constexpr int n = 300;
  std::vector<double> g(n), l(n);
  for (int i = 0; i < n; ++i) {
    g[i] = 0.01 * std::pow(30000.0, i / double(n - 1));
    l[i] = 0.003 * std::pow(10000.0, i / double(n - 1));
  }
  regmap::Fluids fluids;
  fluids.inclination_deg = static_cast<double>(state.range(1));
  const regmap::Model model =
      state.range(0) == 0 ? regmap::Model::TaitelDukler1976 : regmap::Model::Barnea1987;
  const regmap::Classifier classifier(fluids, model);
  long counts[7] = {};
  for (auto _ : state) {
    for (long& k : counts) k = 0;
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) count(classifier.classify(g[i], l[j]), counts);
    }
    benchmark::DoNotOptimize(counts);
  }
  report(state, counts);
  state.SetItemsProcessed(state.iterations() * n * n);
  state.SetLabel(model == regmap::Model::Barnea1987 ? "barnea1987" : "td1976");
}
BENCHMARK(BM_ClassifierPerPoint)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, -10})
    ->Args({1, -10})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);

}  // namespace
