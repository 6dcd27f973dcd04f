// The classification entry points of the library: the input checks, the set-up of one
// case for the model (for the 1976 model the thread's flow model record, exactly as the
// program's set-up writes it with the diameter in m; for the unified model its conditions,
// which hold that record too), and the classification of points on it, one at a time or in
// batches shared among the threads of the library's pool. Each thread works on its own
// record, fresh for each piece of work and fresh again after it.
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "library/case_on_thread.h"
#include "library/classification_setup.h"
#include "library/hydraulics_point.h"
#include "library/input_checks.h"
#include "library/thread_pool.h"
#include "library/thread_record.h"
#include "model/flow_state.h"
#include "model/setup.h"
#include "regmap24/regmap24.h"
#include "transitions/classification.h"
#include "unified/unified_model.h"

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

// The unified model's result in the public record: the stratified step's 1976 quantities
// in the stratified part (NaN where the step did not run), the unified regime, the deciding
// step and the quantities of every step in the unified part.
Classification unified_classification(const unified::UnifiedResult& r) noexcept {
  Classification c;
  if (r.status != unified::UnifiedStatus::Ok) {
    c.status = ClassificationStatus::Overflow;
    return c;
  }
  if (r.stratified.evaluated) c.stratified = r.stratified.taitel_dukler.stratified;
  c.status = ClassificationStatus::Ok;
  c.regime = r.regime;
  c.decided_by = r.decided_by;
  c.unified.lambda_G = r.dispersed.gas_fraction;
  c.unified.d_max = r.dispersed.d_max;
  c.unified.d_CD = r.dispersed.d_cd;
  c.unified.d_CB = r.dispersed.d_cb;
  if (r.stratified.downward_evaluated) {
    c.unified.u_L = r.stratified.downward.liquid_velocity;
    c.unified.u_L2_threshold = r.stratified.downward.annular_threshold;
    c.unified.Fr_L = r.stratified.downward.froude;
  }
  c.unified.film_H = r.film.H;
  c.unified.film_X2 = r.film.X2;
  c.unified.film_Y = r.film.Y + 0.0;  // + 0.0: a horizontal pipe gives +0, not -0 (sin of -0)
  c.unified.film_Y_threshold = r.film.instability_threshold;
  if (r.bubble.upward) {
    c.unified.bubble_D_min = r.bubble.minimum_diameter;
    c.unified.angle_group = r.bubble.angle_group;
    c.unified.angle_limit = r.bubble.angle_limit;
    c.unified.bubble_jl_limit = r.bubble.liquid_limit;
  }
  return c;
}


// One case on the calling thread: the classification alone, or with the hydraulics of its
// regime, so that a plain classification runs exactly the code it ran before.
class PointsOnThread {
 public:
  PointsOnThread(Model model, Hydraulics hydraulics) noexcept
      : plain_(model), with_(model, closures_of(hydraulics)), asked_(hydraulics != Hydraulics::Off) {}
  void set_up(const Fluids& fluids) noexcept {
    if (asked_) {
      with_.set_up(fluids);
    } else {
      plain_.set_up(fluids);
    }
  }
  Classification classify(double jg, double jl) const noexcept {
    return asked_ ? with_.classify(jg, jl) : plain_.classify(jg, jl);
  }
  // A point whose input was refused: no regime, and where asked, no holdup.
  Classification refused_point(const char* field, const char* reason) const noexcept {
    Classification c = refused(field, reason);
    if (asked_) c.hydraulics.status = HydraulicsStatus::NoRegime;
    return c;
  }

 private:
  CaseOnThread plain_;
  HydraulicsOnThread with_;
  bool asked_;
};

}  // namespace

void CaseOnThread::set_up(const Fluids& fluids) noexcept {
  if (model_ == Model::Barnea1987) {
    conditions_ = unified::set_up(fluids);
  } else {
    set_up_record(fluids);
  }
}

Classification CaseOnThread::classify(double jg, double jl) const noexcept {
  if (const char* reason = velocity_refusal(jg)) return refused("jg", reason);
  if (const char* reason = velocity_refusal(jl)) return refused("jl", reason);
  if (model_ == Model::Barnea1987) {
    return unified_classification(unified::classify_point(conditions_, jg, jl));
  }
  return classify_point(jg, jl);
}

bool same_fluids(const Fluids& a, const Fluids& b) noexcept {
  return std::memcmp(&a, &b, sizeof(Fluids)) == 0;
}

const char* regime_code(Regime regime) noexcept {
  switch (regime) {
    case Regime::StratifiedSmooth: return "SS";
    case Regime::StratifiedWavy: return "SW";
    case Regime::Intermittent: return "I";
    case Regime::Annular: return "A";
    case Regime::DispersedBubble: return "DB";
    case Regime::Bubble: return "B";
    case Regime::None: return "NONE";
  }
  return "?";
}

const char* status_name(ClassificationStatus status) noexcept {
  switch (status) {
    case ClassificationStatus::Ok: return "ok";
    case ClassificationStatus::NoEquilibrium: return "no_equilibrium";
    case ClassificationStatus::Overflow: return "overflow";
    case ClassificationStatus::Refused: return "refused";
  }
  return "?";
}

const char* decision_step_name(DecisionStep step) noexcept {
  switch (step) {
    case DecisionStep::None: return "none";
    case DecisionStep::DispersedBubble: return "dispersed_bubble";
    case DecisionStep::Stratified: return "stratified";
    case DecisionStep::DownwardAnnular: return "downward_annular";
    case DecisionStep::Film: return "film";
    case DecisionStep::BubbleFlow: return "bubble_flow";
    case DecisionStep::Otherwise: return "otherwise";
  }
  return "?";
}

void set_up_classification(const Fluids& fluids) {
  require_usable(fluids, Model::TaitelDukler1976);
  set_up_record(fluids);
}

Classification classify(const Fluids& fluids, Model model, double jg, double jl,
                        Hydraulics hydraulics) {
  require_model(model);
  require_hydraulics(hydraulics);
  if (const char* reason = velocity_refusal(jg)) throw InputError("jg", reason);
  if (const char* reason = velocity_refusal(jl)) throw InputError("jl", reason);
  require_usable(fluids, model);
  const ThreadRecord record;
  PointsOnThread on_thread(model, hydraulics);
  on_thread.set_up(fluids);
  return on_thread.classify(jg, jl);
}

Classifier::Classifier(const Fluids& fluids, Model model, Hydraulics hydraulics)
    : fluids_(fluids), model_(model), hydraulics_(hydraulics) {
  require_hydraulics(hydraulics);
  require_usable(fluids, model);
}

Classification Classifier::classify(double jg, double jl) const noexcept {
  const ThreadRecord record;
  PointsOnThread on_thread(model_, hydraulics_);
  on_thread.set_up(fluids_);
  return on_thread.classify(jg, jl);
}

void Classifier::classify(std::span<const double> jg, std::span<const double> jl,
                          std::span<Classification> out, unsigned threads) const {
  require_same_length("classify", jg.size(), jl.size(), out.size());
  ThreadPool::shared().run(jg.size(), threads, kBlockPoints,
                           [this, jg, jl, out](std::size_t begin, std::size_t end) {
                             const ThreadRecord record;
                             PointsOnThread on_thread(model_, hydraulics_);
                             on_thread.set_up(fluids_);
                             for (std::size_t i = begin; i < end; ++i) {
                               out[i] = on_thread.classify(jg[i], jl[i]);
                             }
                           });
}

void classify(std::span<const Fluids> fluids, Model model, std::span<const double> jg,
              std::span<const double> jl, std::span<Classification> out, unsigned threads,
              Hydraulics hydraulics) {
  require_model(model);
  require_hydraulics(hydraulics);
  require_same_length("classify", jg.size(), jl.size(), out.size());
  if (fluids.size() != jg.size()) {
    throw std::invalid_argument("classify: fluids and jg must have one length (" +
                                std::to_string(fluids.size()) + ", " +
                                std::to_string(jg.size()) + ")");
  }
  ThreadPool::shared().run(
      jg.size(), threads, kBlockPoints,
      [fluids, model, jg, jl, out, hydraulics](std::size_t begin, std::size_t end) {
        const ThreadRecord record;
        PointsOnThread on_thread(model, hydraulics);
        const Fluids* current = nullptr;  // the fluids the record is set up for
        const char* field = nullptr;      // their refusal, when refused
        const char* reason = nullptr;
        for (std::size_t i = begin; i < end; ++i) {
          if (current == nullptr || !same_fluids(*current, fluids[i])) {
            current = &fluids[i];
            field = reason = nullptr;
            if (!first_refusal(*current, model, field, reason)) on_thread.set_up(*current);
          }
          out[i] = field != nullptr ? on_thread.refused_point(field, reason) : on_thread.classify(jg[i], jl[i]);
        }
      });
}

}  // namespace regmap
