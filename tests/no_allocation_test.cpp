// Map tracing and the model it drives allocate no memory: every value lives in the flow
// model state, the root finder's storage or the tracer's own fixed buffers. The global
// operator new of this test program counts its calls so the trace can be watched.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "driver/console.h"
#include "driver/output_file.h"
#include "driver/program_flow.h"
#include "library/hydraulics_point.h"
#include "regmap24/regmap24.h"
#include "support/test_support.h"
#include "transitions/map_tracing.h"
#include "unified/unified_model.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace regmap::test {
namespace {

long allocations_during_trace(const double fluid[6], const double map[6]) {
  set_up_model(fluid);
  const MapWindow window = map_window(map);
  NullSink sink;
  Console console(sink);
  NullLineWriter curve;
  TriplePoints triple;
  const long before = allocations.load();
  const TraceSummary summary = trace_map(window, triple, console, curve);
  const long after = allocations.load();
  EXPECT_GT(summary.solves, 0);
  return after - before;
}

TEST(NoAllocation, MapTracingAllocatesNothing) {
  // The default map, a steep downward slope whose BD has no value (skipped curve D) and an
  // upward slope whose AC has a negative JL (skipped curve C): the reporting paths too.
  for (const double slope : {0.0, 80.0, -5.0}) {
    double fluid[6];
    for (int i = 0; i < 6; ++i) fluid[i] = kFluidDefaults[i];
    fluid[5] = slope;
    EXPECT_EQ(allocations_during_trace(fluid, kMapDefaults), 0) << "slope " << slope;
  }
}

// The classification of points of every regime, of points without an equilibrium and of
// the three-root case uphill; the scan table is built by the first call, before counting.
TEST(NoAllocation, ClassificationAllocatesNothing) {
  classify(Fluids{}, Model::TaitelDukler1976, 1, 1);
  long during = 0;
  for (const double slope : {0.0, 10.0, -10.0}) {
    Fluids fluids;
    fluids.inclination_deg = slope;
    for (int i = 0; i <= 20; ++i) {
      for (int j = 0; j <= 20; ++j) {
        const double jg = 0.005 * std::pow(1e5, i / 20.0), jl = 1e-9 * std::pow(1e10, j / 20.0);
        const long before = allocations.load();
        classify(fluids, Model::TaitelDukler1976, jg, jl);
        during += allocations.load() - before;
      }
    }
  }
  EXPECT_EQ(during, 0);
}

// The unified model at points of every regime and every kind of slope, vertical pipes
// included; the set-up (which may throw) is outside the count, as is the first call,
// which builds the 1976 classification's scan table and the film solver's constants.
TEST(NoAllocation, UnifiedClassificationAllocatesNothing) {
  unified::classify_point(unified::set_up(unified::Case{}), 1, 1);
  long during = 0;
  for (const double slope : {0.0, 10.0, -10.0, 90.0, -90.0}) {
    unified::Case c;
    c.inclination_deg = slope;
    c.diameter_m = 0.1;
    const unified::Conditions k = unified::set_up(c);
    for (int i = 0; i <= 20; ++i) {
      for (int j = 0; j <= 20; ++j) {
        const double jg = 0.005 * std::pow(1e5, i / 20.0), jl = 1e-4 * std::pow(1e6, j / 20.0);
        const long before = allocations.load();
        unified::classify_point(k, jg, jl);
        during += allocations.load() - before;
      }
    }
  }
  EXPECT_EQ(during, 0);
}

// A point's classification with its holdup and gradient, both models, every regime and
// kind of slope (the slug unit's film zone solve among them); the first call builds the
// scan tables.
TEST(NoAllocation, HydraulicsAllocatesNothing) {
  classify_with_hydraulics(Fluids{}, Model::Barnea1987, 1, 1);
  classify_with_hydraulics(Fluids{}, Model::TaitelDukler1976, 1, 0.1);
  long during = 0;
  for (const Model model : {Model::TaitelDukler1976, Model::Barnea1987}) {
    for (const double slope : {0.0, 10.0, -10.0, 89.0, -89.0}) {
      Fluids fluids;
      fluids.inclination_deg = slope;
      fluids.diameter_m = 0.1;
      for (int i = 0; i <= 20; ++i) {
        for (int j = 0; j <= 20; ++j) {
          const double jg = 0.005 * std::pow(1e5, i / 20.0), jl = 1e-4 * std::pow(1e6, j / 20.0);
          const long before = allocations.load();
          classify_with_hydraulics(fluids, model, jg, jl);
          during += allocations.load() - before;
        }
      }
    }
  }
  EXPECT_EQ(during, 0);
}

// A Classifier's point call and its batch on the calling thread allocate nothing, for
// either model, and neither does the batch of points with fluids of their own (vertical
// pipes and refused fluids among them); the pool of the process is started by the first
// batch, before counting.
TEST(NoAllocation, ClassifierAllocatesNothing) {
  for (const Model model : {Model::TaitelDukler1976, Model::Barnea1987}) {
    Fluids fluids;
    fluids.inclination_deg = -3;
    fluids.diameter_m = 0.1;
    const Classifier classifier(fluids, model);
    double jg[64], jl[64];
    Classification out[64];
    Fluids own[64];
    for (int i = 0; i < 64; ++i) {
      jg[i] = 0.005 * std::pow(1e5, i / 63.0);
      jl[i] = i % 7 == 0 ? -1.0 : 1e-3 * std::pow(1e4, (63 - i) / 63.0);  // some refused
      own[i] = fluids;
      own[i].inclination_deg = model == Model::Barnea1987 ? -90.0 + 3 * (i / 8) : 10.0 * (i / 16);
      if (i % 9 == 4) own[i].surface_tension = 0;  // refused fluids
    }
    classifier.classify(jg, jl, out, 1);
    classify(own, model, jg, jl, out, 1);
    const long before = allocations.load();
    for (int i = 0; i < 64; ++i) out[i] = classifier.classify(jg[i], jl[i]);
    classifier.classify(jg, jl, out, 1);
    classify(own, model, jg, jl, out, 1);
    EXPECT_EQ(allocations.load() - before, 0) << static_cast<int>(model);

    // The margins, single and in batches (refused points and refused fluids included).
    Margins margin_out[64];
    margins(classifier, jg, jl, margin_out, 1);
    margins(own, model, jg, jl, margin_out, 1);
    const long before_margins = allocations.load();
    for (int i = 0; i < 64; i += 9) margin_out[i] = margins(classifier, jg[i], jl[i]);
    margins(classifier, jg, jl, margin_out, 1);
    margins(own, model, jg, jl, margin_out, 1);
    EXPECT_EQ(allocations.load() - before_margins, 0) << static_cast<int>(model);

    // With the hydraulics, both closure sets: the classifier's point and batch calls and
    // the batch of points with fluids of their own.
    for (const Hydraulics hydraulics : {Hydraulics::Refined, Hydraulics::Sheet}) {
      const Classifier with(fluids, model, hydraulics);
      with.classify(jg, jl, out, 1);
      classify(own, model, jg, jl, out, 1, hydraulics);
      const long before_hydraulics = allocations.load();
      for (int i = 0; i < 64; ++i) out[i] = with.classify(jg[i], jl[i]);
      with.classify(jg, jl, out, 1);
      classify(own, model, jg, jl, out, 1, hydraulics);
      EXPECT_EQ(allocations.load() - before_hydraulics, 0) << static_cast<int>(model);
    }
  }
}

TEST(NoAllocation, TheCounterSeesAnAllocation) {
  static int* volatile kept;  // volatile: the allocation cannot be elided
  const long before = allocations.load();
  kept = new int(7);
  EXPECT_EQ(allocations.load() - before, 1);
  delete kept;
}

}  // namespace
}  // namespace regmap::test
