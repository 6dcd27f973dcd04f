// The cost of lines of operating points: regmap24-classify's rows mode (the row reader,
// the batch classification and the CSV writer, on one thread, output to /dev/null) over
// 100,000 rows of jg,jl alone (the default fluids as options), of the same rows with five
// fluid columns holding the same fluids, and with a gas density that changes on every row
// (a set-up and a check per row, as along a pipeline profile); and the margins to
// the nearest transition per point, for both models, on a 12 x 12 grid of the map.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "command/row_input.h"
#include "regmap24/regmap24.h"

namespace {

constexpr int kRows = 100000;

// A memory file of the rows: jg and jl over a grid of the map, then the fluid columns.
int rows_file(int fluid_columns) {
  std::string text = fluid_columns == 0 ? "jg,jl\n" : "jg,jl,inclination,diameter,gas_density,liquid_density,gas_viscosity\n";
  char line[256];
  for (int k = 0; k < kRows; ++k) {
    const double jg = 0.01 * std::pow(10.0, (k % 317) / 79.0), jl = 0.003 * std::pow(10.0, (k % 293) / 73.0);
    if (fluid_columns == 0) {
      std::snprintf(line, sizeof line, "%.6g,%.6g\n", jg, jl);
    } else if (fluid_columns == 1) {
      std::snprintf(line, sizeof line, "%.6g,%.6g,0,0.05,1.2,1000,1.812e-5\n", jg, jl);
    } else {
      // The gas density changes on every row by less than 1 %: a set-up and a check of
      // the fluids per row, at about the classification work of the other two.
      std::snprintf(line, sizeof line, "%.6g,%.6g,0,0.05,%.5g,1000,1.812e-5\n", jg, jl, 1.2 + (k % 2) * 0.001);
    }
    text += line;
  }
  const int fd = memfd_create("rows", 0);
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
  return fd;
}

// Argument: 0 jg,jl alone; 1 fluid columns that stay the same; 2 fluid columns changing on
// every row.
void BM_CommandRows(benchmark::State& state) {
  const int fd = rows_file(static_cast<int>(state.range(0)));
  const int null = open("/dev/null", O_WRONLY);
  const regmap::Classifier classifier{regmap::Fluids{}, regmap::Model::TaitelDukler1976};
  for (auto _ : state) {
    lseek(fd, 0, SEEK_SET);
    regmap::OutputBuffer out(null);
    regmap::RowInput rows(fd, classifier);
    regmap::classify_rows(classifier, rows, out, 1, false);
    out.flush();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  close(null);
  close(fd);
}
BENCHMARK(BM_CommandRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2);

// Argument: 0 the 1976 model, 1 the unified model; horizontal.
void BM_MarginsPerPoint(benchmark::State& state) {
  const regmap::Classifier classifier(regmap::Fluids{},
                                      state.range(0) == 0 ? regmap::Model::TaitelDukler1976 : regmap::Model::Barnea1987);
  std::vector<double> jg, jl;
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      jg.push_back(0.01 * std::pow(10.0, i * 4.5 / 11));
      jl.push_back(0.003 * std::pow(10.0, j * 4.0 / 11));
    }
  }
  std::vector<regmap::Margins> out(jg.size());
  for (auto _ : state) {
    regmap::margins(classifier, jg, jl, out, 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(jg.size()));
}
BENCHMARK(BM_MarginsPerPoint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
