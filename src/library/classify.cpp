// The classification entry points of the library: the input checks, the set-up of the
// thread's flow model record from the fluids exactly as the program's set-up does it (with
// the diameter in m), and the classification of points on it, one at a time or in batches
// shared among the threads of the library's pool. Each thread works on its own record,
// fresh for each piece of work and fresh again after it.
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "library/classification_setup.h"
#include "library/input_checks.h"
#include "library/thread_pool.h"
#include "library/thread_record.h"
#include "model/flow_state.h"
#include "model/setup.h"
#include "regmap24/regmap24.h"
#include "transitions/classification.h"

namespace regmap {

namespace {

// Points handed to a thread of the pool at a time: some hundreds of microseconds of work,
// long beside the hand-out, short enough to share a batch of a few thousand points.
constexpr std::size_t kBlockPoints = 256;

Classification refused(const char* field, const char* reason) noexcept {
  Classification c;
  c.status = ClassificationStatus::Refused;
  c.refused_field = field;
  c.refused_reason = reason;
  return c;
}

// The fluid, pipe and gravity fields of the thread's record for `fluids` (already checked).
void set_up_record(const Fluids& fluids) noexcept {
  double PFLU[6];
  fluid_values(fluids, PFLU);
  fm = FlowModelState{};
  fm.PI = 4 * std::atan(1.0);
  set_up_fluid(PFLU, DiameterUnit::Metre);
  set_up_gravity_and_laws();
}

// One point on the thread's record, set up for the fluids of `model`.
Classification classify_on_record(Model model, double jg, double jl) noexcept {
  if (const char* reason = velocity_refusal(jg)) return refused("jg", reason);
  if (const char* reason = velocity_refusal(jl)) return refused("jl", reason);
  switch (model) {
    case Model::TaitelDukler1976:
      return classify_point(jg, jl);
  }
  return refused("model", "unknown model");
}

void require_model(Model model) {
  switch (model) {
    case Model::TaitelDukler1976:
      return;
  }
  throw InputError("model", "unknown model");
}

void require_same_length(std::size_t a, std::size_t b, std::size_t c) {
  if (a != b || a != c) {
    throw std::invalid_argument("classify: jg, jl and out must have one length (" +
                                std::to_string(a) + ", " + std::to_string(b) + ", " +
                                std::to_string(c) + ")");
  }
}

bool same_fluids(const Fluids& a, const Fluids& b) noexcept {
  // Bit for bit: a NaN field is refused anyway, and -0 and 0 set up the same record.
  return std::memcmp(&a, &b, sizeof(Fluids)) == 0;
}

}  // namespace

const char* regime_code(Regime regime) noexcept {
  switch (regime) {
    case Regime::StratifiedSmooth: return "SS";
    case Regime::StratifiedWavy: return "SW";
    case Regime::Intermittent: return "I";
    case Regime::Annular: return "A";
    case Regime::DispersedBubble: return "DB";
    case Regime::None: return "NONE";
  }
  return "?";
}

void set_up_classification(const Fluids& fluids) {
  require_usable(fluids);
  set_up_record(fluids);
}

Classification classify(const Fluids& fluids, double jg, double jl, Model model) {
  require_model(model);
  if (const char* reason = velocity_refusal(jg)) throw InputError("jg", reason);
  if (const char* reason = velocity_refusal(jl)) throw InputError("jl", reason);
  require_usable(fluids);
  const ThreadRecord record;
  set_up_record(fluids);
  return classify_on_record(model, jg, jl);
}

Classifier::Classifier(const Fluids& fluids, Model model) : fluids_(fluids), model_(model) {
  require_model(model);
  require_usable(fluids);
}

Classification Classifier::classify(double jg, double jl) const noexcept {
  const ThreadRecord record;
  set_up_record(fluids_);
  return classify_on_record(model_, jg, jl);
}

void Classifier::classify(std::span<const double> jg, std::span<const double> jl,
                          std::span<Classification> out, unsigned threads) const {
  require_same_length(jg.size(), jl.size(), out.size());
  ThreadPool::shared().run(jg.size(), threads, kBlockPoints,
                           [this, jg, jl, out](std::size_t begin, std::size_t end) {
                             const ThreadRecord record;
                             set_up_record(fluids_);
                             for (std::size_t i = begin; i < end; ++i) {
                               out[i] = classify_on_record(model_, jg[i], jl[i]);
                             }
                           });
}

void classify(std::span<const Fluids> fluids, Model model, std::span<const double> jg,
              std::span<const double> jl, std::span<Classification> out, unsigned threads) {
  require_model(model);
  require_same_length(jg.size(), jl.size(), out.size());
  if (fluids.size() != jg.size()) {
    throw std::invalid_argument("classify: fluids and jg must have one length (" +
                                std::to_string(fluids.size()) + ", " +
                                std::to_string(jg.size()) + ")");
  }
  ThreadPool::shared().run(
      jg.size(), threads, kBlockPoints,
      [fluids, model, jg, jl, out](std::size_t begin, std::size_t end) {
        const ThreadRecord record;
        const Fluids* current = nullptr;  // the fluids the record is set up for
        const char* field = nullptr;      // their refusal, when refused
        const char* reason = nullptr;
        for (std::size_t i = begin; i < end; ++i) {
          if (current == nullptr || !same_fluids(*current, fluids[i])) {
            current = &fluids[i];
            field = reason = nullptr;
            if (!first_refusal(*current, field, reason)) set_up_record(*current);
          }
          out[i] = field != nullptr ? refused(field, reason) : classify_on_record(model, jg[i], jl[i]);
        }
      });
}

}  // namespace regmap
