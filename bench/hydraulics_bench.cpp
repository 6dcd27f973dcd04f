// The cost of the holdup and the pressure gradient beside the classification alone, point
// by point on a case set up once on the calling thread (as the batch calls work): a 300 x
// 300 logarithmic grid of the default case (JG 0.01-300 m/s, JL 0.003-30 m/s), each model,
// horizontal, 10 degrees upward and 10 degrees downward. BM_Classification is the
// classification alone (CaseOnThread::classify), BM_ClassificationWithHydraulics the same
// with the closure of the regime found (HydraulicsOnThread::evaluate); the target is at
// most 1.5 times the classification's time per point. Arguments: the model (0 the 1976
// model, 1 the unified model) and the inclination in degrees (positive downward).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "library/case_on_thread.h"
#include "library/hydraulics_point.h"
#include "library/thread_record.h"
#include "regmap24/regmap24.h"

namespace {

constexpr int kN = 300;

struct Axes {
  std::vector<double> g, l;
  Axes() : g(kN), l(kN) {
    for (int i = 0; i < kN; ++i) {
      g[i] = 0.01 * std::pow(30000.0, i / double(kN - 1));
      l[i] = 0.003 * std::pow(10000.0, i / double(kN - 1));
    }
  }
};

regmap::Model model_of(const benchmark::State& state) {
  return state.range(0) == 0 ? regmap::Model::TaitelDukler1976 : regmap::Model::Barnea1987;
}

regmap::Fluids fluids_of(const benchmark::State& state) {
  regmap::Fluids f;
  f.inclination_deg = static_cast<double>(state.range(1));
  return f;
}

void BM_Classification(benchmark::State& state) {
  const Axes axes;
  const regmap::ThreadRecord record;
  regmap::CaseOnThread on_thread(model_of(state));
  on_thread.set_up(fluids_of(state));
  double sum = 0;
  for (auto _ : state) {
    for (int j = 0; j < kN; ++j) {
      for (int i = 0; i < kN; ++i) sum += on_thread.classify(axes.g[i], axes.l[j]).stratified.hl_over_d;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kN * kN);
  state.SetLabel(model_of(state) == regmap::Model::Barnea1987 ? "barnea1987" : "td1976");
}

void BM_ClassificationWithHydraulics(benchmark::State& state) {
  const Axes axes;
  const regmap::ThreadRecord record;
  regmap::HydraulicsOnThread on_thread(model_of(state));
  on_thread.set_up(fluids_of(state));
  double sum = 0;
  long no_holdup = 0;
  for (auto _ : state) {
    no_holdup = 0;
    for (int j = 0; j < kN; ++j) {
      for (int i = 0; i < kN; ++i) {
        const regmap::PointHydraulics r = on_thread.evaluate(axes.g[i], axes.l[j]);
        sum += r.classification.stratified.hl_over_d + r.hydraulics.dpdx;
        no_holdup += r.hydraulics.status != regmap::hydraulics::Status::Ok;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["no_holdup"] = static_cast<double>(no_holdup);
  state.SetItemsProcessed(state.iterations() * kN * kN);
  state.SetLabel(model_of(state) == regmap::Model::Barnea1987 ? "barnea1987" : "td1976");
}

#define REGMAP_HYDRAULICS_ARGS                                                             \
  ->Args({0, 0})->Args({1, 0})->Args({0, -10})->Args({1, -10})->Args({0, 10})->Args({1, 10}) \
      ->Unit(benchmark::kMillisecond)                                                       \
      ->MinTime(1)
BENCHMARK(BM_Classification) REGMAP_HYDRAULICS_ARGS;
BENCHMARK(BM_ClassificationWithHydraulics) REGMAP_HYDRAULICS_ARGS;

// The public batch call on one thread (Classifier::classify over a row of the grid at a
// time) without the hydraulics, with the refined (the default) and with the sheet's
// closures: what a user of the library pays for the option, horizontal, 10 degrees upward
// and 10 degrees downward. Arguments: model, inclination, then 0 off, 1 refined, 2 sheet.
void BM_ClassifierBatch(benchmark::State& state) {
  const Axes axes;
  const regmap::Hydraulics option = state.range(2) == 0   ? regmap::Hydraulics::Off
                                    : state.range(2) == 1 ? regmap::Hydraulics::Refined
                                                          : regmap::Hydraulics::Sheet;
  const regmap::Classifier classifier(fluids_of(state), model_of(state), option);
  std::vector<double> jl(kN);
  std::vector<regmap::Classification> out(kN);
  double sum = 0;
  for (auto _ : state) {
    for (int j = 0; j < kN; ++j) {
      std::fill(jl.begin(), jl.end(), axes.l[j]);
      classifier.classify(axes.g, jl, out, 1);
      sum += out[static_cast<std::size_t>(j)].hydraulics.dpdx;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kN * kN);
  state.SetLabel(std::string(model_of(state) == regmap::Model::Barnea1987 ? "barnea1987 " : "td1976 ") +
                 regmap::hydraulics_name(option));
}
BENCHMARK(BM_ClassifierBatch)
    ->ArgsProduct({{0, 1}, {0, -10, 10}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);

}  // namespace

// The ratio itself, which a machine whose speed drifts over a run upsets less: each
// iteration times one pass of the batch call over the grid without the hydraulics and one
// with them, one straight after the other, and the counter "ratio" is the median of the
// iterations' ratios (the target: at most 1.5). Arguments: model, inclination, then 1
// refined or 2 sheet.
void BM_HydraulicsRatio(benchmark::State& state) {
  const Axes axes;
  const regmap::Hydraulics option = state.range(2) == 1 ? regmap::Hydraulics::Refined : regmap::Hydraulics::Sheet;
  const regmap::Classifier off(fluids_of(state), model_of(state), regmap::Hydraulics::Off);
  const regmap::Classifier on(fluids_of(state), model_of(state), option);
  std::vector<double> jl(kN);
  std::vector<regmap::Classification> out(kN);
  double sum = 0;
  const auto pass = [&](const regmap::Classifier& classifier) {
    const auto start = std::chrono::steady_clock::now();
    for (int j = 0; j < kN; ++j) {
      std::fill(jl.begin(), jl.end(), axes.l[j]);
      classifier.classify(axes.g, jl, out, 1);
      sum += out[static_cast<std::size_t>(j)].hydraulics.dpdx;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<double> ratios;
  for (auto _ : state) {
    const double t_off = pass(off);
    const double t_on = pass(on);
    ratios.push_back(t_on / t_off);
    benchmark::DoNotOptimize(sum);
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.SetLabel(std::string(model_of(state) == regmap::Model::Barnea1987 ? "barnea1987 " : "td1976 ") +
                 regmap::hydraulics_name(option));
}
BENCHMARK(BM_HydraulicsRatio)
    ->ArgsProduct({{0, 1}, {0, -10, 10}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);
