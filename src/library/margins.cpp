// The margins of an operating point to the nearest transition: along each velocity, the
// factor that reaches the nearest point of another regime, found by a fine logarithmic
// scan outward from the point and a bisection of the step where the regime first changes.
// Works through the classification of a case set up once (as the batch classification
// does), so it holds for every model a Classifier takes.
#include <cmath>
#include <stdexcept>
#include <string>

#include "library/case_on_thread.h"
#include "library/input_checks.h"
#include "library/thread_pool.h"
#include "library/thread_record.h"
#include "regmap24/regmap24.h"

namespace regmap {

namespace {

// Points handed to a thread of the pool at a time: a point deep inside its region costs
// thousands of classifications, so small blocks keep the threads evenly loaded.
constexpr std::size_t kMarginBlockPoints = 4;

// ln 10 / kMarginStepsPerDecade: one scan step in natural-log units.
const double kLogStep = std::log(10.0) / kMarginStepsPerDecade;
constexpr int kScanSteps = static_cast<int>(kMarginDecades * kMarginStepsPerDecade);

// The regime at the velocities (jg, jl) scaled along one axis by exp(log_factor).
struct Line {
  const CaseOnThread& on_thread;
  double jg, jl;
  bool along_jl;
  Regime at(double log_factor) const noexcept {
    const double f = std::exp(log_factor);
    return along_jl ? on_thread.classify(jg, jl * f).regime : on_thread.classify(jg * f, jl).regime;
  }
  double velocity() const noexcept { return along_jl ? jl : jg; }
};

// The margin in one direction: the factor, the regime beyond it and the velocity there.
struct Beyond {
  double factor = Margins::kNaN;
  Regime regime = Regime::None;
  double at = Margins::kNaN;
};

// The factor exp(sign x) of the nearest point of another regime than `own` on the line,
// x in (0, kMarginDecades ln 10]; NaN when none within the range. The scan steps outward
// and stops at the first point of another regime; the step [lo, hi] that holds the change
// is halved in log space (lo keeps the point's regime, hi another) to kMarginLogTolerance,
// and exp(sign hi) is returned: a point of another regime no farther than that from the
// boundary, with the regime found there (the last other regime the bisection met).
Beyond margin_along(const Line& line, Regime own, double sign) noexcept {
  Beyond b;
  for (int k = 1; k <= kScanSteps; ++k) {
    const double hi_step = k * kLogStep;
    Regime beyond = line.at(sign * hi_step);
    if (beyond == own) continue;
    double lo = (k - 1) * kLogStep, hi = hi_step;
    while (hi - lo > kMarginLogTolerance) {
      const double mid = 0.5 * (lo + hi);
      const Regime r = line.at(sign * mid);
      if (r == own) {
        lo = mid;
      } else {
        hi = mid;
        beyond = r;
      }
    }
    b.factor = std::exp(sign * hi);
    b.regime = beyond;
    b.at = line.velocity() * b.factor;
    return b;
  }
  return b;
}

// The margins of (jg, jl) on a case set up on the calling thread.
Margins margins_on(const CaseOnThread& on_thread, double jg, double jl) noexcept {
  Margins m;
  const Regime own = on_thread.classify(jg, jl).regime;
  if (own == Regime::None) return m;  // no regime: no margins (a refused velocity too)
  const Line liquid{on_thread, jg, jl, true};
  const Line gas{on_thread, jg, jl, false};
  const Beyond jl_up = margin_along(liquid, own, 1.0);
  const Beyond jl_down = margin_along(liquid, own, -1.0);
  const Beyond jg_up = margin_along(gas, own, 1.0);
  const Beyond jg_down = margin_along(gas, own, -1.0);
  m.jl_up = jl_up.factor;
  m.jl_down = jl_down.factor;
  m.jg_up = jg_up.factor;
  m.jg_down = jg_down.factor;
  m.jl_up_regime = jl_up.regime;
  m.jl_down_regime = jl_down.regime;
  m.jg_up_regime = jg_up.regime;
  m.jg_down_regime = jg_down.regime;
  m.jl_up_at = jl_up.at;
  m.jl_down_at = jl_down.at;
  m.jg_up_at = jg_up.at;
  m.jg_down_at = jg_down.at;
  return m;
}

}  // namespace

Margins margins(const Classifier& classifier, double jg, double jl) noexcept {
  const ThreadRecord record;
  CaseOnThread on_thread(classifier.model());
  on_thread.set_up(classifier.fluids());
  return margins_on(on_thread, jg, jl);
}

Margins margins(const Fluids& fluids, Model model, double jg, double jl) {
  return margins(Classifier(fluids, model), jg, jl);
}

void margins(const Classifier& classifier, std::span<const double> jg, std::span<const double> jl,
             std::span<Margins> out, unsigned threads) {
  require_same_length("margins", jg.size(), jl.size(), out.size());
  ThreadPool::shared().run(jg.size(), threads, kMarginBlockPoints,
                           [&classifier, jg, jl, out](std::size_t begin, std::size_t end) {
                             const ThreadRecord record;
                             CaseOnThread on_thread(classifier.model());
                             on_thread.set_up(classifier.fluids());
                             for (std::size_t i = begin; i < end; ++i) {
                               out[i] = margins_on(on_thread, jg[i], jl[i]);
                             }
                           });
}

void margins(std::span<const Fluids> fluids, Model model, std::span<const double> jg,
             std::span<const double> jl, std::span<Margins> out, unsigned threads) {
  require_model(model);
  require_same_length("margins", jg.size(), jl.size(), out.size());
  if (fluids.size() != jg.size()) {
    throw std::invalid_argument("margins: fluids and jg must have one length (" +
                                std::to_string(fluids.size()) + ", " + std::to_string(jg.size()) + ")");
  }
  ThreadPool::shared().run(
      jg.size(), threads, kMarginBlockPoints, [fluids, model, jg, jl, out](std::size_t begin, std::size_t end) {
        const ThreadRecord record;
        CaseOnThread on_thread(model);
        const Fluids* current = nullptr;  // the fluids of the point before
        bool usable = false;              // and whether the case is set up for them
        for (std::size_t i = begin; i < end; ++i) {
          if (current == nullptr || !same_fluids(*current, fluids[i])) {
            current = &fluids[i];
            // Refused fluids: the point has no regime, hence no margins. Checked without
            // an exception, so a refused point allocates nothing either.
            const char* field = nullptr;
            const char* reason = nullptr;
            usable = !first_refusal(*current, model, field, reason);
            if (usable) on_thread.set_up(*current);
          }
          out[i] = usable ? margins_on(on_thread, jg[i], jl[i]) : Margins{};
        }
      });
}

}  // namespace regmap
