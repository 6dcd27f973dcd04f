// regmap::classify: the input checks, the set-up of the thread's flow model record from the
// fluids exactly as the program's set-up does it (with the diameter in m), and the
// classification of the point on it; the record is fresh for the call and after it.
#include <cmath>
#include <stdexcept>
#include <string>

#include "library/classification_setup.h"
#include "library/input_checks.h"
#include "library/thread_record.h"
#include "model/flow_state.h"
#include "model/setup.h"
#include "regmap24/regmap24.h"
#include "transitions/classification.h"

namespace regmap {

namespace {

void require_velocity(double v, const char* name) {
  if (!std::isfinite(v)) throw std::invalid_argument(std::string(name) + ": not a finite number");
  if (!(v > 0)) throw std::invalid_argument(std::string(name) + ": must be above 0");
}

}  // namespace

const char* regime_code(Regime regime) noexcept {
  switch (regime) {
    case Regime::StratifiedSmooth: return "SS";
    case Regime::StratifiedWavy: return "SW";
    case Regime::Intermittent: return "I";
    case Regime::Annular: return "A";
    case Regime::DispersedBubble: return "DB";
  }
  return "?";
}

void set_up_classification(const Fluids& fluids) {
  require_usable(fluids);
  double PFLU[6];
  fluid_values(fluids, PFLU);
  fm = FlowModelState{};
  fm.PI = 4 * std::atan(1.0);
  set_up_fluid(PFLU, DiameterUnit::Metre);
  set_up_gravity_and_laws();
}

Classification classify(const Fluids& fluids, double jg, double jl) {
  require_velocity(jg, "jg");
  require_velocity(jl, "jl");
  const ThreadRecord record;
  set_up_classification(fluids);
  return classify_point(jg, jl);
}

}  // namespace regmap
